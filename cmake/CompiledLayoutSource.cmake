# SPDX-License-Identifier: Apache-2.0
# Writes the source that registers one compiled layout (see CentroLayouts.cmake).
# In: UI (the .ui file), NAME (its base name), LAYOUT_PATH, TEMPLATE, OUTPUT.
# The form's class is the first <class> of the file; uic names the generated Ui:: class so.
file(STRINGS ${UI} classes REGEX "<class>[^<]+</class>" LIMIT_COUNT 1)
string(REGEX REPLACE ".*<class>([^<]+)</class>.*" "\\1" LAYOUT_CLASS "${classes}")
if(NOT LAYOUT_CLASS)
  message(FATAL_ERROR "${UI} names no form class")
endif()
get_filename_component(LAYOUT_FILE ${UI} NAME)
set(LAYOUT_NAME ${NAME})
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
