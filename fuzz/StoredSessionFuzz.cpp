// SPDX-License-Identifier: Apache-2.0
// The stored session's archive, as read back from the key-value file.
//
// Whatever decodes must survive its own round trip: written again and read back, it names the
// same user with the same e-mail address.
#include "model/Credentials.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CredentialsRef decoded =
        Credentials::decodeArchive(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!decoded) return 0;
    const CredentialsRef again = Credentials::decodeArchive(decoded->encodeArchive());
    if (!again || again->idUsuario != decoded->idUsuario || again->email != decoded->email)
        std::abort();
    return 0;
}
