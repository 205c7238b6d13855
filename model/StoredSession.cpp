// SPDX-License-Identifier: Apache-2.0
#include "model/StoredSession.h"

#include "platform/CredentialStore.h"
#include "platform/KeyValueStore.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

namespace {

constexpr std::string_view sessionKey = "credentials";
using Item = CredentialStore::Item;

// The environment a configuration folder's name is made of (KeyValueStore::standard), as it
// was when the name was last made: while it stays the same, so does the name, and an exchange
// asking for the token need not make the name again.
class ProfileSource {
public:
    static ProfileSource now() { return ProfileSource(config(), home()); }
    bool isNow() const { return same(config_, config()) && same(home_, home()); }

private:
    ProfileSource(const char* config, const char* home) {
        if (config) config_ = config;
        if (home) home_ = home;
    }
    static const char* config() { return std::getenv("XDG_CONFIG_HOME"); }
    static const char* home() { return std::getenv("HOME"); }
    static bool same(const std::optional<std::string>& kept, const char* value) {
        return kept ? value && std::strcmp(kept->c_str(), value) == 0 : !value;
    }

    std::optional<std::string> config_, home_;
};

// The token of one configuration folder's session, once read or written in this run.
struct RememberedToken {
    std::mutex mutex;
    std::string profile;
    std::optional<ProfileSource> profileSource;  // what `profile` was made of
    std::optional<std::string> token;
};

RememberedToken& remembered() {
    static RememberedToken memory;
    return memory;
}

void remember(const CredentialStore& store, std::string token) {
    RememberedToken& memory = remembered();
    const std::lock_guard lock(memory.mutex);
    memory.profile = store.profileName();
    memory.profileSource.reset();  // the next token() checks the name once
    memory.token = std::move(token);
}

// An archive written before the password moved to the credential store: the password goes
// there (unless the store already holds one, which wins) and the archive is written again at
// once without it. `credentials` ends up with the password the session now has.
void rewriteWithoutPassword(Credentials& credentials) {
    const CredentialStore store = CredentialStore::standard();
    if (std::optional<std::string> kept = store.read(Item::password)) {
        credentials.password = std::move(*kept);
    } else {
        store.store(Item::password, credentials.password);
    }
    KeyValueStore::standard().setValue(sessionKey, credentials.encodeArchive());
}

// The decoded session; `passwordSettled` tells whether its password has been taken already.
CredentialsRef decodeStored(bool& passwordSettled) {
    const std::optional<std::string> archive = KeyValueStore::standard().value(sessionKey);
    if (!archive) return nullptr;
    bool heldPassword = false;
    CredentialsRef credentials = Credentials::decodeArchive(*archive, &heldPassword);
    if (!credentials) return nullptr;
    if (heldPassword) rewriteWithoutPassword(*credentials);
    passwordSettled = heldPassword;
    if (credentials->email.empty()) return nullptr;
    return credentials;
}

}  // namespace

CredentialsRef StoredSession::readUser() {
    bool passwordSettled = false;
    CredentialsRef credentials = decodeStored(passwordSettled);
    if (credentials) credentials->password.clear();
    return credentials;
}

bool StoredSession::isStored() { return KeyValueStore::standard().value(sessionKey).has_value(); }

CredentialsRef StoredSession::read() {
    bool passwordSettled = false;
    CredentialsRef credentials = decodeStored(passwordSettled);
    if (!credentials) return nullptr;
    if (!passwordSettled) {
        credentials->password =
            CredentialStore::standard().read(Item::password).value_or(std::string());
    }
    credentials->token = token();
    return credentials;
}

void StoredSession::write(const Credentials& credentials) {
    KeyValueStore::standard().setValue(sessionKey, credentials.encodeArchive());
    const CredentialStore store = CredentialStore::standard();
    store.store(Item::password, credentials.password);
    if (credentials.token.empty()) {
        store.remove(Item::sessionToken);
    } else {
        store.store(Item::sessionToken, credentials.token);
    }
    remember(store, credentials.token);
}

std::string StoredSession::token() {
    RememberedToken& memory = remembered();
    const std::lock_guard lock(memory.mutex);
    if (memory.token && memory.profileSource && memory.profileSource->isNow()) return *memory.token;
    ProfileSource source = ProfileSource::now();  // before the name made of it
    const CredentialStore store = CredentialStore::standard();
    if (!memory.token || memory.profile != store.profileName()) {
        memory.profile = store.profileName();
        memory.token = store.read(Item::sessionToken).value_or(std::string());
    }
    memory.profileSource = std::move(source);
    return *memory.token;
}

void StoredSession::forgetToken() {
    const CredentialStore store = CredentialStore::standard();
    store.remove(Item::sessionToken);
    remember(store, {});
}
