#pragma once
// The stored session: the last successful sign-in, kept on this machine. The user id and e-mail
// address live under the key "credentials" of the key-value store (as Credentials' archive); the
// password lives in the protected credential store, never in the key-value file.

#include "model/Credentials.h"

class StoredSession {
public:
    // The stored user, with the password from the credential store (or, for an older archive that
    // still holds one, from the archive; otherwise empty). An empty pointer when there is no
    // session: nothing stored, a value that cannot be decoded, or an empty e-mail address.
    static CredentialsRef read();

    // The stored user's id and e-mail address alone, for the screens that only need to know who
    // is signed in: the credential store is not asked, so the password stays empty.
    static CredentialsRef readUser();

    // Whether anything is stored under the session's key, decodable or not.
    static bool isStored();

    // Replaces the session: id and e-mail address written through to the key-value file at once,
    // then the password into the credential store. Failures are silent; a password the
    // credential store did not take is simply not kept.
    static void write(const Credentials& credentials);
};
