// SPDX-License-Identifier: Apache-2.0
#pragma once
// Loads a module of the platform layer and gives one of its functions. An installed program finds
// its modules in <its folder>/../lib/centro (as laid out by the packages), a program of the build
// tree in the build's modules/ folder. A module or function that cannot be found is reported on
// stderr and gives nullptr; the caller then goes without it. Modules stay loaded.

void* platformModuleSymbol(const char* module, const char* name);

template <class Function>
Function* platformModuleFunction(const char* module, const char* name) {
    return reinterpret_cast<Function*>(platformModuleSymbol(module, name));
}
