// SPDX-License-Identifier: Apache-2.0
#pragma once
// Gives a test its own configuration folder: XDG_CONFIG_HOME points at a fresh temporary folder
// for the lifetime of this object, so the stored session (key-value file and Secret Service item)
// of one test is never another's. The folder, the item and the earlier setting are restored at
// the end.

#include <filesystem>
#include <optional>
#include <string>

class ScratchConfigHome {
public:
    ScratchConfigHome();
    ~ScratchConfigHome();
    ScratchConfigHome(const ScratchConfigHome&) = delete;
    ScratchConfigHome& operator=(const ScratchConfigHome&) = delete;

    const std::filesystem::path& folder() const { return root; }
    // The key-value store's file inside this folder.
    std::filesystem::path storeFile() const;

private:
    std::filesystem::path root;
    std::optional<std::string> previous;
};

// True when the environment names a session bus, so the Secret Service is expected to answer
// (scripts/test runs every test inside one).
bool sessionBusNamed();
