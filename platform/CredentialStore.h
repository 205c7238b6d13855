// SPDX-License-Identifier: Apache-2.0
#pragma once
// The protected credential store: the desktop's Secret Service, through libsecret, which is
// loaded from the module libcentro-secret.so (SecretStore.h) when a secret is first read or
// stored.
//
// The stored session keeps two items there, one each: the password (schema
// "org.centro.Centro.Password") and the session token the backend issued at sign-in (schema
// "org.centro.Centro.SessionToken"). Either is one item of this application for each
// configuration folder, so two profiles, or two test runs with their own folders, keep apart.
// Two items rather than one holding both: the token is read without the password (the screens
// after the login never need the password), and items stored before sessions existed are still
// found. Without a reachable session bus or Secret Service, storing fails quietly and reading
// gives nothing; no session bus is ever started for it.

#include "platform/SecretStore.h"

#include <optional>
#include <string>
#include <string_view>

class CredentialStore {
public:
    using Item = SessionSecret;

    // The items belonging to the standard key-value store's folder.
    static CredentialStore standard();
    // The items belonging to `profile` (any text that names one stored session).
    explicit CredentialStore(std::string profile);

    const std::string& profileName() const { return profile; }

    // Replaces the item's secret. False when no Secret Service took it.
    bool store(Item item, std::string_view secret) const;
    // The item's secret; nothing when there is no item or no Secret Service.
    std::optional<std::string> read(Item item) const;
    // Removes the item; false when there was none to remove or no Secret Service.
    bool remove(Item item) const;

private:
    std::string profile;
};
