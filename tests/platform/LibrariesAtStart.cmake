# SPDX-License-Identifier: Apache-2.0
# Fails when PROGRAM needs, at start, a library that only a later step of the application uses:
# libcurl and libsecret come with their platform modules, Qt's .ui loader not at all.
execute_process(COMMAND readelf --dynamic ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "readelf could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*" needed "${dynamic}")
if(NOT needed)
  message(FATAL_ERROR "${PROGRAM} names no library at all")
endif()
foreach(library libcurl libsecret libQt6UiTools)
  if(needed MATCHES "${library}")
    message(FATAL_ERROR "${PROGRAM} loads ${library} at start:\n${needed}")
  endif()
endforeach()
