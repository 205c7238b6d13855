// SPDX-License-Identifier: Apache-2.0
#pragma once
// Random identifiers from the kernel's random source.

#include <string>

// A random (version 4) UUID in its 36-character text form, lower-case hexadecimal:
// "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx". Aborts when the kernel gives no random bytes.
std::string randomUuid();
