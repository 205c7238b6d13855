#include "platform/CredentialStore.h"

#include "platform/KeyValueStore.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <filesystem>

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

}  // namespace

CredentialStore CredentialStore::standard() {
    return CredentialStore(KeyValueStore::standard().file().parent_path().string());
}

CredentialStore::CredentialStore(std::string profile) : profile(std::move(profile)) {}

bool CredentialStore::storePassword(std::string_view password) const {
    if (!sessionBusNamed()) return false;
    SecretValue* value =
        secret_value_new(password.data(), static_cast<gssize>(password.size()), "text/plain");
    GError* error = nullptr;
    const gboolean stored = secret_password_store_binary_sync(
        passwordSchema(), SECRET_COLLECTION_DEFAULT, "Centro", value, nullptr, &error, "profile",
        profile.c_str(), nullptr);
    secret_value_unref(value);
    if (error) g_error_free(error);
    return stored;
}

std::optional<std::string> CredentialStore::readPassword() const {
    if (!sessionBusNamed()) return std::nullopt;
    GError* error = nullptr;
    SecretValue* value = secret_password_lookup_binary_sync(passwordSchema(), nullptr, &error,
                                                            "profile", profile.c_str(), nullptr);
    if (error) g_error_free(error);
    if (!value) return std::nullopt;
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    std::string password(bytes, length);
    secret_value_unref(value);
    return password;
}

bool CredentialStore::removePassword() const {
    if (!sessionBusNamed()) return false;
    GError* error = nullptr;
    const gboolean removed = secret_password_clear_sync(passwordSchema(), nullptr, &error,
                                                        "profile", profile.c_str(), nullptr);
    if (error) g_error_free(error);
    return removed;
}
