#include "model/StoredSession.h"

#include "platform/CredentialStore.h"
#include "platform/KeyValueStore.h"

namespace {
constexpr std::string_view sessionKey = "credentials";
}

CredentialsRef StoredSession::readUser() {
    const std::optional<std::string> archive = KeyValueStore::standard().value(sessionKey);
    if (!archive) return nullptr;
    CredentialsRef credentials = Credentials::decodeArchive(*archive);
    if (!credentials || credentials->email.empty()) return nullptr;
    credentials->password.clear();
    return credentials;
}

bool StoredSession::isStored() { return KeyValueStore::standard().value(sessionKey).has_value(); }

CredentialsRef StoredSession::read() {
    const std::optional<std::string> archive = KeyValueStore::standard().value(sessionKey);
    if (!archive) return nullptr;
    CredentialsRef credentials = Credentials::decodeArchive(*archive);
    if (!credentials || credentials->email.empty()) return nullptr;
    if (std::optional<std::string> password = CredentialStore::standard().readPassword())
        credentials->password = std::move(*password);
    return credentials;
}

void StoredSession::write(const Credentials& credentials) {
    KeyValueStore::standard().setValue(sessionKey, credentials.encodeArchive());
    CredentialStore::standard().storePassword(credentials.password);
}
