// SPDX-License-Identifier: Apache-2.0
#pragma once
// The idempotency keys of one form's saves, so that the application never makes a write twice.
// A screen keeps one SaveKeys while it lives and puts it in use around the service calls of a
// save (the manager's "Guardar", or a confirmed void, cancellation or removal):
//
//   const SaveKeys::InUse keyed(saveKeys);
//   if (ClientsService::createClient(client, user)) ...
//
// Each write the request frame then sends on this thread carries the Idempotency-Key it takes
// from here: the key of the last write of the same method and path when the body is the same too
// (the form is unchanged: a retry after a failed or lost answer, which the backend answers with
// the first one's answer), a new random one when the body differs (a changed form). A write sent
// with no SaveKeys in use gets a key of its own, which only the frame's one resend repeats.

#include "model/Operations.h"

#include <map>
#include <string>
#include <string_view>

class SaveKeys {
public:
    // The key of a write of this method, path and body (above).
    std::string keyFor(std::string_view method, std::string_view path, std::string_view body);

    // While one lives, the writes the calling thread sends take their keys from `keys`; it puts
    // back the one in use before it.
    class InUse {
    public:
        explicit InUse(SaveKeys& keys);
        ~InUse();
        InUse(const InUse&) = delete;
        InUse& operator=(const InUse&) = delete;

    private:
        SaveKeys* before;
    };

    // The keys in use on the calling thread; none outside an InUse.
    static SaveKeys* inUse();

private:
    struct Kept {
        std::string body;
        std::string key;
    };
    std::map<std::string, Kept, std::less<>> kept;  // by method and path
};
