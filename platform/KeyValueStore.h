// SPDX-License-Identifier: Apache-2.0
#pragma once
// The application's persistent key-value store (what the phone platform calls user defaults).
//
// One file, "defaults" in the folder centro/ of $XDG_CONFIG_HOME (or of $HOME/.config when that
// is not set). It is a GLib key file with the group [defaults]; each key holds the base64 text of
// its value's bytes. Every write replaces the whole file atomically (temporary file, fsync,
// rename), readable by the user only.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class KeyValueStore {
public:
    // The store at the standard location, as the environment names it now.
    static KeyValueStore standard();
    explicit KeyValueStore(std::filesystem::path file);

    const std::filesystem::path& file() const { return path; }

    // The bytes under `key`; nothing when the file or the key is missing or unreadable.
    std::optional<std::string> value(std::string_view key) const;

    // Stores `bytes` under `key` (a plain name: letters, digits, '.', '-', '_'), replacing any
    // earlier value, and writes the file through at once. False when it could not be written.
    bool setValue(std::string_view key, std::string_view bytes) const;

private:
    std::filesystem::path path;
};
