// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the credential store's module does. The module (libcentro-secret.so, LibsecretStore.cpp)
// is the only code that links libsecret, so that the application loads libsecret and all it
// pulls in only when it first reads or stores a secret.

#include <optional>
#include <string>
#include <string_view>

// The secrets of a stored session, one item each.
enum class SessionSecret { password, sessionToken };

class SecretStore {
public:
    virtual ~SecretStore() = default;
    // As CredentialStore's operations, for the item of `profile`.
    virtual bool store(const std::string& profile, SessionSecret item, std::string_view secret) = 0;
    virtual std::optional<std::string> read(const std::string& profile, SessionSecret item) = 0;
    virtual bool remove(const std::string& profile, SessionSecret item) = 0;
};

// The module's entry point.
extern "C" [[gnu::visibility("default")]] SecretStore* centroCreateSecretStore();
