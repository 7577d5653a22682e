# Run by `cmake --install --component folder`: writes the desktop entry beside
# the installed program. The entry names the program, its folder and its icon
# by their full paths, which are known only once the install's prefix is; each
# value is escaped as the desktop entry format reads it, so a folder with
# blanks or quotes still starts the program. Expects ZANDREL_DESKTOP_TEMPLATE.

set(install_folder "${CMAKE_INSTALL_PREFIX}")

# A string value: a backslash is written doubled.
function(desktop_string out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The Exec key: one argument in double quotes, with the quote, the backquote,
# the dollar and the backslash escaped inside it and the percent doubled;
# then written as a string value.
function(desktop_exec out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(REPLACE "`" "\\`" value "${value}")
  string(REPLACE "$" "\\$" value "${value}")
  string(REPLACE "%" "%%" value "${value}")
  desktop_string(value "\"${value}\"")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

desktop_exec(ZANDREL_EXEC "${install_folder}/zandrel")
desktop_string(ZANDREL_PATH "${install_folder}")
desktop_string(ZANDREL_ICON "${install_folder}/zandrel.svg")

set(entry "$ENV{DESTDIR}${install_folder}/zandrel.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${ZANDREL_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
# The program starts in its own folder, as `zandrel.sh run` starts it.
file(APPEND "${entry}" "Path=${ZANDREL_PATH}\n")
# Desktops start only an entry that is executable; the folder is its owner's
# and group's alone, and so is the entry.
file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
