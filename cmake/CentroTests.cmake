# SPDX-License-Identifier: Apache-2.0
include(GoogleTest)
find_package(GTest REQUIRED)

# centro_discover_tests(<executable> <labels>)
# Registers the GoogleTest cases of <executable> with ctest (discovered when ctest runs) and gives
# each the labels. The labels are set by a script ctest reads after the discovered tests: handed
# through gtest_discover_tests' PROPERTIES, a list of two labels would lose its second one.
function(centro_discover_tests exe labels)
  gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_LIST ${exe}_TESTS)
  set(label_script ${CMAKE_CURRENT_BINARY_DIR}/${exe}_labels.cmake)
  file(WRITE ${label_script}
       "if(${exe}_TESTS)\n  set_tests_properties(\${${exe}_TESTS} PROPERTIES LABELS \"${labels}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${label_script})
endfunction()

# centro_add_test_folder(<folder> [MAIN <source>] [DEPENDS <targets...>] LIBRARIES <libs...>)
# Builds the *.cpp files of tests/<folder> into <folder>_tests, labelled <folder>.
# Files named *SlowTest.cpp go into <folder>_slow_tests, labelled <folder> and slow.
# MAIN names a source with the main() of every executable of the folder (for instance one that
# starts a QApplication), otherwise GoogleTest's own; DEPENDS names targets built before them.
function(centro_add_test_folder folder)
  cmake_parse_arguments(ARG "" "MAIN" "LIBRARIES;DEPENDS" ${ARGN})
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(ARG_MAIN)
    list(REMOVE_ITEM all ${ARG_MAIN})
  endif()
  set(fast "")
  set(slow "")
  foreach(f ${all})
    if(f MATCHES "SlowTest\\.cpp$")
      list(APPEND slow ${f})
    else()
      list(APPEND fast ${f})
    endif()
  endforeach()
  foreach(kind fast slow)
    if(NOT ${kind})
      continue()
    endif()
    if(kind STREQUAL "fast")
      set(exe ${folder}_tests)
      set(labels ${folder})
    else()
      set(exe ${folder}_slow_tests)
      set(labels "${folder};slow")
    endif()
    add_executable(${exe} ${${kind}} ${ARG_MAIN})
    target_link_libraries(${exe} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gmock)
    if(NOT ARG_MAIN)
      target_link_libraries(${exe} PRIVATE GTest::gtest_main)
    endif()
    if(ARG_DEPENDS)
      add_dependencies(${exe} ${ARG_DEPENDS})
    endif()
    centro_discover_tests(${exe} "${labels}")
  endforeach()
endfunction()
