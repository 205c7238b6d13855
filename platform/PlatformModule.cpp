// SPDX-License-Identifier: Apache-2.0
#include "platform/PlatformModule.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

std::filesystem::path modulePath(const char* module) {
    std::error_code error;
    // The link names the running binary, so the result does not depend on the working directory.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        auto installed = program.parent_path() / CENTRO_MODULE_DIR_FROM_PROGRAM / module;
        if (std::filesystem::exists(installed, error)) return installed;
    }
    return std::filesystem::path(CENTRO_MODULE_BUILD_DIR) / module;
}

}  // namespace

void* platformModuleSymbol(const char* module, const char* name) {
    // RTLD_NOW resolves every undefined function here, so a missing one fails the load and not a
    // later call. The handle is never closed, which keeps returned pointers valid.
    void* handle = dlopen(modulePath(module).c_str(), RTLD_NOW | RTLD_LOCAL);
    void* symbol = handle ? dlsym(handle, name) : nullptr;
    if (!symbol) std::fprintf(stderr, "centro: %s\n", dlerror());
    return symbol;
}
