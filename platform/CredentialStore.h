#pragma once
// The protected credential store: the desktop's Secret Service, through libsecret, which is
// loaded from the module libcentro-secret.so (SecretStore.h) when a password is first read or
// stored.
//
// The stored session's password is one item of this application (schema
// "org.centro.Centro.Password") for each configuration folder, so two profiles, or two test runs
// with their own folders, keep apart. Without a reachable session bus or Secret Service, storing
// fails quietly and reading gives nothing; no session bus is ever started for it.

#include <optional>
#include <string>
#include <string_view>

class CredentialStore {
public:
    // The item belonging to the standard key-value store's folder.
    static CredentialStore standard();
    // The item belonging to `profile` (any text that names one stored session).
    explicit CredentialStore(std::string profile);

    // Replaces the item's password. False when no Secret Service took it.
    bool storePassword(std::string_view password) const;
    // The item's password; nothing when there is no item or no Secret Service.
    std::optional<std::string> readPassword() const;
    // Removes the item; false when there was none to remove or no Secret Service.
    bool removePassword() const;

private:
    std::string profile;
};
