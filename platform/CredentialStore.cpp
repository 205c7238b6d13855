// SPDX-License-Identifier: Apache-2.0
#include "platform/CredentialStore.h"

#include "platform/KeyValueStore.h"
#include "platform/PlatformModule.h"
#include "platform/SecretStore.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// GLib would try to start a session bus of its own (through X11 autolaunch) when none is named;
// that can hang or leave a daemon behind, so without a bus address the store is simply absent.
bool sessionBusNamed() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    return runtime && *runtime &&
           std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", ignored);
}

// The Secret Service, loaded with its module on first use; nothing without a session bus.
SecretStore* secretStore() {
    if (!sessionBusNamed()) return nullptr;
    static const std::unique_ptr<SecretStore> store = [] {
        auto* create = platformModuleFunction<decltype(centroCreateSecretStore)>(
            "libcentro-secret.so", "centroCreateSecretStore");
        return std::unique_ptr<SecretStore>(create ? create() : nullptr);
    }();
    return store.get();
}

}  // namespace

CredentialStore CredentialStore::standard() {
    return CredentialStore(KeyValueStore::standard().file().parent_path().string());
}

CredentialStore::CredentialStore(std::string profile) : profile(std::move(profile)) {}

bool CredentialStore::store(Item item, std::string_view secret) const {
    SecretStore* store = secretStore();
    return store && store->store(profile, item, secret);
}

std::optional<std::string> CredentialStore::read(Item item) const {
    SecretStore* store = secretStore();
    if (!store) return std::nullopt;
    return store->read(profile, item);
}

bool CredentialStore::remove(Item item) const {
    SecretStore* store = secretStore();
    return store && store->remove(profile, item);
}
