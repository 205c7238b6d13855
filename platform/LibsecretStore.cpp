// SPDX-License-Identifier: Apache-2.0
#include "platform/SecretStore.h"

#include <libsecret/secret.h>

namespace {

// The schema keeps the pointer to its name, so the name must outlive it; both callers pass
// literals. The null attribute name ends the list. With SECRET_SCHEMA_NONE the schema's name takes
// part in matching, which keeps a profile's password and session token apart although both carry
// the same attribute.
SecretSchema schemaNamed(const char* name) {
    return {name,
            SECRET_SCHEMA_NONE,
            {
                {"profile", SECRET_SCHEMA_ATTRIBUTE_STRING},
                {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
            },
            0,
            nullptr,
            nullptr,
            nullptr,
            nullptr,
            nullptr,
            nullptr,
            nullptr};
}

const SecretSchema* schemaOf(SessionSecret item) {
    // Static, so that the pointers handed out stay valid after the return.
    static const SecretSchema password = schemaNamed("org.centro.Centro.Password");
    static const SecretSchema sessionToken = schemaNamed("org.centro.Centro.SessionToken");
    return item == SessionSecret::password ? &password : &sessionToken;
}

const char* labelOf(SessionSecret item) {
    return item == SessionSecret::password ? "Centro" : "Centro session";
}

// The desktop's Secret Service through libsecret.
class LibsecretStore final : public SecretStore {
public:
    bool store(const std::string& profile, SessionSecret item, std::string_view secret) override {
        SecretValue* value =
            secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain");
        GError* error = nullptr;
        // Blocks until the Secret Service answers. An item with the same schema and profile is
        // updated, not doubled. The last nullptr ends the attribute list.
        const gboolean stored = secret_password_store_binary_sync(
            schemaOf(item), SECRET_COLLECTION_DEFAULT, labelOf(item), value, nullptr, &error,
            "profile", profile.c_str(), nullptr);
        secret_value_unref(value);
        if (error) g_error_free(error);
        return stored;
    }

    std::optional<std::string> read(const std::string& profile, SessionSecret item) override {
        GError* error = nullptr;
        SecretValue* value = secret_password_lookup_binary_sync(
            schemaOf(item), nullptr, &error, "profile", profile.c_str(), nullptr);
        if (error) g_error_free(error);
        // No matching item and a failed lookup both end here, as nothing.
        if (!value) return std::nullopt;
        gsize length = 0;
        const gchar* bytes = secret_value_get(value, &length);
        // Copied before the unref, because the bytes belong to the value.
        std::string secret(bytes, length);
        secret_value_unref(value);
        return secret;
    }

    bool remove(const std::string& profile, SessionSecret item) override {
        GError* error = nullptr;
        // Also false, without an error, when no item matched.
        const gboolean removed = secret_password_clear_sync(schemaOf(item), nullptr, &error,
                                                            "profile", profile.c_str(), nullptr);
        if (error) g_error_free(error);
        return removed;
    }
};

}  // namespace

// The caller owns the store and deletes it through SecretStore's virtual destructor.
extern "C" SecretStore* centroCreateSecretStore() { return new LibsecretStore; }
