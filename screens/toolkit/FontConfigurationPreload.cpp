// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/FontConfigurationPreload.h"

#include <fontconfig/fontconfig.h>

// Runs FcInit on a thread from construction on; the destructor joins it, since destroying a
// joinable std::thread terminates the program.
FontConfigurationPreload::FontConfigurationPreload() : reader_([] { FcInit(); }) {}

FontConfigurationPreload::~FontConfigurationPreload() { wait(); }

void FontConfigurationPreload::wait() {
    if (reader_.joinable()) reader_.join();
}
