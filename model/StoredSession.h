// SPDX-License-Identifier: Apache-2.0
#pragma once
// The stored session: the last successful sign-in, kept on this machine. The user id and e-mail
// address live under the key "credentials" of the key-value store (as Credentials' archive); the
// password and the session token live in the protected credential store, never in the key-value
// file.

#include "model/Credentials.h"

#include <string>

class StoredSession {
public:
    // The stored user, with the password and the token from the credential store. An empty
    // pointer when there is no session: nothing stored, a value that cannot be decoded, or an
    // empty e-mail address.
    static CredentialsRef read();

    // The stored user's id and e-mail address alone, for the screens that only need to know who
    // is signed in: the credential store is not asked, so password and token stay empty.
    static CredentialsRef readUser();

    // Whether anything is stored under the session's key, decodable or not.
    static bool isStored();

    // Replaces the session: id and e-mail address written through to the key-value file at once,
    // then the password and the token into the credential store (a record without a token
    // removes the stored one). Failures are silent: what the credential store did not take is
    // not kept beyond this run of the application.
    static void write(const Credentials& credentials);

    // The stored session's token, empty when there is none. The credential store is asked once
    // per run (and configuration folder); the token is then kept in memory, so every request
    // can carry it without a round trip to the Secret Service.
    static std::string token();

    // Forgets the token, in memory and in the credential store, once the backend has ended the
    // session; the user, e-mail address and password stay.
    static void forgetToken();
};
