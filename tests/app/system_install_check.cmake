# The system layout, as a package installs it: `cmake --install` with DESTDIR
# and the prefix /usr puts the program, its desktop entry, icon, AppStream file
# and manual page where GNUInstallDirs says, and nothing else; the desktop
# entry starts `zandrel` with the icon `zandrel`, and desktop-file-validate and
# appstreamcli accept the entry and the AppStream file. Expects BUILD_DIR and
# WORK_DIR.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK_DIR}")
set(root "${WORK_DIR}/root")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "DESTDIR=${root}"
                        "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix /usr
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(entry usr/share/applications/zandrel.desktop)
set(metainfo usr/share/metainfo/local.zandrel.zandrel.metainfo.xml)
file(GLOB_RECURSE installed RELATIVE "${root}" "${root}/*")
list(SORT installed)
set(wanted ${entry} usr/share/icons/hicolor/scalable/apps/zandrel.svg usr/share/man/man1/zandrel.1
           ${metainfo} usr/bin/zandrel)
list(SORT wanted)
if(NOT installed STREQUAL wanted)
  message(FATAL_ERROR "installed:\n  ${installed}\nnot:\n  ${wanted}")
endif()

file(STRINGS "${root}/${entry}" lines ENCODING UTF-8)
foreach(line "Version=1.4" "Exec=zandrel" "Icon=zandrel" "Categories=Office;Finance;")
  if(NOT line IN_LIST lines)
    message(FATAL_ERROR "the entry lacks ${line}")
  endif()
endforeach()

# A validator fails on a warning as on an error; desktop-file-validate says
# nothing at all of an entry it accepts, hints included.
function(validate package)
  cmake_parse_arguments(ARG "SILENT" "" "COMMAND" ${ARGN})
  list(GET ARG_COMMAND 0 program)
  find_program(path_of_${package} ${program})
  if(NOT path_of_${package})
    message(FATAL_ERROR "${program} is missing: install ${package}")
  endif()
  execute_process(COMMAND ${ARG_COMMAND} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0 OR (ARG_SILENT AND NOT output STREQUAL ""))
    message(FATAL_ERROR "${ARG_COMMAND}: ${result}\n${output}")
  endif()
  message(STATUS "${ARG_COMMAND}\n${output}")
endfunction()

validate(desktop-file-utils SILENT COMMAND desktop-file-validate "${root}/${entry}")
validate(appstream COMMAND appstreamcli validate --no-net "${root}/${metainfo}")
