# Run by `cmake --install` (cmake/ZuboInstall.cmake): writes the desktop entry with its Exec line
# naming the program where this installation puts it, zubo_entry_program under the prefix of the
# installation. The path goes in double quotes, its double quotes, backquotes, dollar signs and
# backslashes escaped with a backslash, which the desktop entry format then escapes once more.
set(program "${CMAKE_INSTALL_PREFIX}/${zubo_entry_program}")
string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" program "${program}")
string(REPLACE "\\" "\\\\" program "${program}")
file(READ "${zubo_entry_source}" entry)
string(REPLACE "@ZUBO_EXEC@" "\"${program}\"" entry "${entry}")
set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/com.ombrix.zubo.desktop")
message(STATUS "Installing: ${target}")
file(WRITE "${target}" "${entry}")
