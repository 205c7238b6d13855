#include "platform/SecretStore.h"

#include <libsecret/secret.h>

namespace {

const SecretSchema* passwordSchema() {
    static const SecretSchema schema = {"org.centro.Centro.Password",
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
    return &schema;
}

// The desktop's Secret Service through libsecret.
class LibsecretStore final : public SecretStore {
public:
    bool storePassword(const std::string& profile, std::string_view password) override {
        SecretValue* value =
            secret_value_new(password.data(), static_cast<gssize>(password.size()), "text/plain");
        GError* error = nullptr;
        const gboolean stored = secret_password_store_binary_sync(
            passwordSchema(), SECRET_COLLECTION_DEFAULT, "Centro", value, nullptr, &error,
            "profile", profile.c_str(), nullptr);
        secret_value_unref(value);
        if (error) g_error_free(error);
        return stored;
    }

    std::optional<std::string> readPassword(const std::string& profile) override {
        GError* error = nullptr;
        SecretValue* value = secret_password_lookup_binary_sync(
            passwordSchema(), nullptr, &error, "profile", profile.c_str(), nullptr);
        if (error) g_error_free(error);
        if (!value) return std::nullopt;
        gsize length = 0;
        const gchar* bytes = secret_value_get(value, &length);
        std::string password(bytes, length);
        secret_value_unref(value);
        return password;
    }

    bool removePassword(const std::string& profile) override {
        GError* error = nullptr;
        const gboolean removed = secret_password_clear_sync(passwordSchema(), nullptr, &error,
                                                            "profile", profile.c_str(), nullptr);
        if (error) g_error_free(error);
        return removed;
    }
};

}  // namespace

extern "C" SecretStore* centroCreateSecretStore() { return new LibsecretStore; }
