# SPDX-License-Identifier: Apache-2.0
# Debian's own hardening flags (dpkg-buildflags' "hardening=+all"), in one place, for every
# program and library the build makes:
#   -fstack-protector-strong   a canary on each frame with an array or an address taken
#   -D_FORTIFY_SOURCE=2        checked variants (__*_chk) of the C library's copying and printing
#                              calls; glibc needs optimisation for it, so only in optimised
#                              builds, and never beside the sanitizers, which replace those calls
#   PIE                        position-independent executables, so ASLR moves them too
#                              (CMAKE_POSITION_INDEPENDENT_CODE, set for every build at the top,
#                              then -fPIE and -pie for the executables once the linker takes it)
#   -Wl,-z,relro,-z,now        every relocation done at start-up, then the tables made read-only
#   -fcf-protection            Intel CET: indirect branch tracking and shadow stack notes
# The libFuzzer build (cmake/CentroFuzz.cmake) brings its own instrumentation and takes none.
include(CheckPIESupported)
include(CheckCXXCompilerFlag)

check_pie_supported(OUTPUT_VARIABLE pie_problem LANGUAGES C CXX)
if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
  message(FATAL_ERROR "The linker cannot make position-independent executables: ${pie_problem}")
endif()

add_compile_options(-fstack-protector-strong)
check_cxx_compiler_flag(-fcf-protection CENTRO_HAS_CF_PROTECTION)
if(CENTRO_HAS_CF_PROTECTION)
  add_compile_options(-fcf-protection)
endif()
# 1 in the builds that fortify, 0 in the others (a generator expression; the package test reads
# it to know what to expect of the programs it unpacks).
if(CENTRO_SANITIZE)
  set(CENTRO_FORTIFIED 0)
else()
  set(CENTRO_FORTIFIED "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
endif()
# Undefined first: a compiler that fortifies by default would otherwise see it defined twice.
add_compile_options("$<${CENTRO_FORTIFIED}:-U_FORTIFY_SOURCE>"
                    "$<${CENTRO_FORTIFIED}:-D_FORTIFY_SOURCE=2>")
add_link_options(LINKER:-z,relro,-z,now)
