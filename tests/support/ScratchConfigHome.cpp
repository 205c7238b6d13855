// SPDX-License-Identifier: Apache-2.0
#include "tests/support/ScratchConfigHome.h"

#include "platform/CredentialStore.h"
#include "platform/KeyValueStore.h"

#include <cstdlib>
#include <stdexcept>

// Points XDG_CONFIG_HOME at a fresh temporary folder while the object lives; the destructor
// removes the two stored credentials before it puts the variable back and deletes the folder.
ScratchConfigHome::ScratchConfigHome() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "centro-config.XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a scratch folder");
    root = pattern;
    // Copied at once, since setenv() may invalidate the pointer; an empty optional means the
    // variable was unset.
    if (const char* earlier = std::getenv("XDG_CONFIG_HOME")) previous = earlier;
    ::setenv("XDG_CONFIG_HOME", root.c_str(), 1);
}

ScratchConfigHome::~ScratchConfigHome() {
    const CredentialStore store = CredentialStore::standard();
    store.remove(CredentialStore::Item::password);
    store.remove(CredentialStore::Item::sessionToken);
    if (previous)
        ::setenv("XDG_CONFIG_HOME", previous->c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    // Given an error_code, remove_all() reports a failed deletion instead of throwing from a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

std::filesystem::path ScratchConfigHome::storeFile() const { return root / "centro" / "defaults"; }

bool sessionBusNamed() {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return bus && *bus;
}
