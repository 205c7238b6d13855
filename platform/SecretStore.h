#pragma once
// What the credential store's module does. The module (libcentro-secret.so, LibsecretStore.cpp)
// is the only code that links libsecret, so that the application loads libsecret and all it
// pulls in only when it first reads or stores a password.

#include <optional>
#include <string>
#include <string_view>

class SecretStore {
public:
    virtual ~SecretStore() = default;
    // As CredentialStore's operations, for the item of `profile`.
    virtual bool storePassword(const std::string& profile, std::string_view password) = 0;
    virtual std::optional<std::string> readPassword(const std::string& profile) = 0;
    virtual bool removePassword(const std::string& profile) = 0;
};

// The module's entry point.
extern "C" [[gnu::visibility("default")]] SecretStore* centroCreateSecretStore();
