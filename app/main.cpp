// SPDX-License-Identifier: Apache-2.0
// centro: the sports centre manager's application.

#include <cstdio>
#include <cstring>

#include "app/AppDelegate.h"

int main(int argc, char** argv) {
    // Answered before anything needs a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("centro " CENTRO_VERSION);
        return 0;
    }
    return Application::main(argc, argv, QStringLiteral(":/layouts/Main.storyboard"),
                             [] { return std::make_unique<AppDelegate>(); });
}
