// SPDX-License-Identifier: Apache-2.0
#include "platform/KeyValueStore.h"

#include <glib.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr const char* group = "defaults";

struct KeyFileDeleter {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using KeyFile = std::unique_ptr<GKeyFile, KeyFileDeleter>;

struct GFreeDeleter {
    void operator()(void* memory) const { g_free(memory); }
};
template <class T>
using GOwned = std::unique_ptr<T, GFreeDeleter>;

// Tests ASCII only, whatever the locale. Characters with a meaning in a key file, such as '=', '['
// or a line break, are refused, and so is an empty key: "a=b" fails, "a.b-1" passes.
bool isPlainKey(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key) {
        if (!g_ascii_isalnum(c) && c != '.' && c != '-' && c != '_') return false;
    }
    return true;
}

// Gives nullptr for a missing, an unreadable and a malformed file alike; callers cannot tell these
// apart.
KeyFile load(const std::filesystem::path& path) {
    KeyFile file(g_key_file_new());
    if (!g_key_file_load_from_file(file.get(), path.c_str(), G_KEY_FILE_NONE, nullptr))
        return nullptr;
    return file;
}

}  // namespace

KeyValueStore KeyValueStore::standard() {
    std::filesystem::path base;
    // Only an absolute path counts: with XDG_CONFIG_HOME set to "conf" the choice falls through to
    // HOME.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') {
        base = config;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".config";
    } else {
        base = std::filesystem::path(g_get_home_dir()) / ".config";
    }
    return KeyValueStore(base / "centro" / "defaults");
}

KeyValueStore::KeyValueStore(std::filesystem::path file) : path(std::move(file)) {}

std::optional<std::string> KeyValueStore::value(std::string_view key) const {
    if (!isPlainKey(key)) return std::nullopt;
    KeyFile file = load(path);
    if (!file) return std::nullopt;
    const std::string name(key);
    GOwned<gchar> text(g_key_file_get_value(file.get(), group, name.c_str(), nullptr));
    if (!text) return std::nullopt;
    gsize length = 0;
    GOwned<guchar> bytes(g_base64_decode(text.get(), &length));
    // Built with the decoded length, since the value may hold zero bytes.
    return std::string(reinterpret_cast<const char*>(bytes.get()), length);
}

bool KeyValueStore::setValue(std::string_view key, std::string_view bytes) const {
    if (!isPlainKey(key)) return false;
    // The other keys are loaded first because the write below replaces the whole file.
    KeyFile file = load(path);
    if (!file) file.reset(g_key_file_new());  // a missing or unreadable file starts afresh
    const std::string name(key);
    // Base64 keeps any bytes, line breaks and zeros included, on one line of the key file: "ab" is
    // stored as "YWI=".
    GOwned<gchar> text(
        g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size()));
    g_key_file_set_value(file.get(), group, name.c_str(), text.get());
    gsize length = 0;
    GOwned<gchar> contents(g_key_file_to_data(file.get(), &length, nullptr));
    std::error_code ignored;
    // An error here needs no handling: without the folder the write below fails and gives false.
    std::filesystem::create_directories(path.parent_path(), ignored);
    return g_file_set_contents_full(
        path.c_str(), contents.get(), static_cast<gssize>(length),
        static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT |
                                           G_FILE_SET_CONTENTS_DURABLE),
        0600, nullptr);
}
