# SPDX-License-Identifier: Apache-2.0
# centro_compile_layouts(<target> PREFIX <resource prefix> FILES <.ui files...>)
# Compiles each Qt Designer .ui file with uic into <target> and registers it with CompiledLayouts
# under ":<prefix>/<file name>", the path a storyboard in that resource folder names it by. The .ui
# files stay the source: edit them in Designer, and the next build compiles them again.
function(centro_compile_layouts target)
  cmake_parse_arguments(arg "" "PREFIX" "FILES" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_layouts)
  # uic does not create the folder it writes into.
  file(MAKE_DIRECTORY ${out})
  set(source_script ${CMAKE_SOURCE_DIR}/cmake/CompiledLayoutSource.cmake)
  set(template ${CMAKE_SOURCE_DIR}/cmake/CompiledLayout.cpp.in)
  foreach(ui ${arg_FILES})
    get_filename_component(ui ${ui} ABSOLUTE)
    get_filename_component(name ${ui} NAME_WE)
    get_filename_component(file ${ui} NAME)
    add_custom_command(OUTPUT ${out}/ui_${name}.h
      COMMAND Qt6::uic -o ${out}/ui_${name}.h ${ui}
      DEPENDS ${ui} Qt6::uic VERBATIM)
    add_custom_command(OUTPUT ${out}/${name}_layout.cpp
      COMMAND ${CMAKE_COMMAND} -DUI=${ui} -DNAME=${name} -DLAYOUT_PATH=:${arg_PREFIX}/${file}
              -DTEMPLATE=${template} -DOUTPUT=${out}/${name}_layout.cpp -P ${source_script}
      DEPENDS ${ui} ${template} ${source_script} VERBATIM)
    target_sources(${target} PRIVATE ${out}/ui_${name}.h ${out}/${name}_layout.cpp)
  endforeach()
  target_include_directories(${target} PRIVATE ${out})
endfunction()
