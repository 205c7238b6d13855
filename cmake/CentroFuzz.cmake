# SPDX-License-Identifier: Apache-2.0
# CENTRO_FUZZ=ON: the libFuzzer build. Every library is instrumented for coverage and built with
# AddressSanitizer and UndefinedBehaviorSanitizer; only the fuzz targets link libFuzzer's main.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "CENTRO_FUZZ=ON needs clang: configure with CC=clang CXX=clang++")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer
                    -fsanitize-ignorelist=${CMAKE_SOURCE_DIR}/fuzz/sanitizer-ignorelist.txt)
add_link_options(-fsanitize=address,undefined)

# centro_fuzz_target(<name> <source> LIBRARIES <libs...> [NO_DICTIONARY])
# Builds fuzz_<name> from <source>: a file, or $<TARGET_OBJECTS:...> of an OBJECT library whose
# program picks what it runs by its own name. It starts from the seeds fuzz_seeds writes for
# <name> and from the edge and regression cases in fuzz/corpus/<name>/; it is run with the JSON
# dictionary unless NO_DICTIONARY. scripts/fuzz runs every target listed in fuzz-targets.txt.
function(centro_fuzz_target name source)
  cmake_parse_arguments(ARG "NO_DICTIONARY" "" "LIBRARIES" ${ARGN})
  set(corpus ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
  add_executable(fuzz_${name} ${source})
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBRARIES})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  set(dictionary ${CMAKE_SOURCE_DIR}/fuzz/json.dict)
  if(ARG_NO_DICTIONARY)
    set(dictionary "")
  endif()
  set_property(GLOBAL APPEND PROPERTY CENTRO_FUZZ_TARGETS
               "${name}\t$<TARGET_FILE:fuzz_${name}>\t${corpus}\t${dictionary}")
endfunction()

# Writes fuzz-targets.txt in the build folder: one line per target, tab-separated: name,
# executable, folder of edge and regression cases (may not exist), dictionary (may be empty).
function(centro_fuzz_write_target_list)
  get_property(lines GLOBAL PROPERTY CENTRO_FUZZ_TARGETS)
  list(JOIN lines "\n" text)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz-targets.txt CONTENT "${text}\n")
endfunction()
