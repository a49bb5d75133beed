# How the game is installed, by `cmake --install` into a prefix or as the Debian package that
# CPack makes (`cpack` in the build folder: zubo_VERSION_amd64.deb). Installing copies what the
# build made; it compiles nothing.
#
#   games/zubo, games/ZuboSaver.scr            the game and its screen-saver launcher
#   share/games/zubo/                          the content, read-only (the player's files go
#                                              to their own folders)
#   share/applications/com.ombrix.zubo.desktop the desktop entry
#   share/icons/hicolor/NxN/apps/zubo.png      its icon, drawn by the content builder
#   share/metainfo/com.ombrix.zubo.metainfo.xml  what software centres show
#   share/man/man6/zubo.6.gz, ZuboSaver.scr.6.gz  the manual pages
#   share/doc/zubo/copyright, changelog.gz
#
# Debian's policy puts games' programs in /usr/games, their manual pages in section 6, and the
# FHS their static data in /usr/share/games; ZUBO_INSTALL_GAMESDIR and ZUBO_INSTALL_CONTENTDIR
# (../CMakeLists.txt) hold the two folders the program's content search relies on.

# The release the metainfo and the package's changelog name, with the version of the project.
set(ZUBO_RELEASE_DATE 2026-12-16)
set(ZUBO_RELEASE_DATE_RFC "Wed, 16 Dec 2026 00:00:00 +0000")
set(ZUBO_MAINTAINER "Zubo Developers <zubo@ombrix.invalid>")

set(dist ${CMAKE_SOURCE_DIR}/dist)
set(staged ${CMAKE_BINARY_DIR}/dist)
set(ZUBO_VERSION ${PROJECT_VERSION})
configure_file(${dist}/com.ombrix.zubo.metainfo.xml ${staged}/com.ombrix.zubo.metainfo.xml @ONLY)

# Manual pages and the changelog, compressed as Debian's policy asks (gzip -9n: the same bytes
# from every build).
set(compressed "")
foreach(file zubo.6 ZuboSaver.scr.6 changelog)
  configure_file(${dist}/${file} ${staged}/${file} @ONLY)
  add_custom_command(OUTPUT ${staged}/${file}.gz
    COMMAND gzip -9nkf ${staged}/${file}
    DEPENDS ${staged}/${file}
    COMMENT "Compressing ${file}"
    VERBATIM)
  list(APPEND compressed ${staged}/${file}.gz)
endforeach()
add_custom_target(dist_files ALL DEPENDS ${compressed})

install(TARGETS zubo zubosaver RUNTIME DESTINATION ${ZUBO_INSTALL_GAMESDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION ${ZUBO_INSTALL_CONTENTDIR}
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                        WORLD_EXECUTE)
# The desktop entry starts the program where this installation puts it: its Exec line is written
# at install time, with the prefix of the installation (/usr for the package), in double quotes
# with the characters the desktop entry format asks escaped.
install(CODE "set(zubo_entry_source \"${dist}/com.ombrix.zubo.desktop\")
set(zubo_entry_program \"${ZUBO_INSTALL_GAMESDIR}/zubo\")")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallDesktopEntry.cmake)
# A build that copies another build's content (ZUBO_CONTENT_FROM) has no icons of its own.
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION share/icons OPTIONAL)
install(FILES ${staged}/com.ombrix.zubo.metainfo.xml DESTINATION share/metainfo)
install(FILES ${staged}/zubo.6.gz ${staged}/ZuboSaver.scr.6.gz DESTINATION share/man/man6)
install(FILES ${dist}/copyright ${staged}/changelog.gz DESTINATION share/doc/zubo)

# The Debian package. Its dependencies are what dpkg-shlibdeps finds the two programs linked
# with, found when cpack runs (cmake/CPackDependencies.cmake.in); the game also opens libcurl by
# name when a server is set (the HTTP of the online services), which the package recommends.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zubo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Ombrix)
set(CPACK_PACKAGE_CONTACT "${ZUBO_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
configure_file(${CMAKE_CURRENT_LIST_DIR}/CPackDependencies.cmake.in ${CMAKE_BINARY_DIR}/CPackDependencies.cmake
  @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackDependencies.cmake)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZUBO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcurl4")
# The level editor's file dialogs and the opening of web pages use these when they are there.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "zenity, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "casual arcade game: aim, fire and clear the orange pegs
Aim the launcher at the top of the field, fire a ball down into pegs, bricks
and moving objects, and clear every orange peg before the balls run out.
Adventure, quick play, duels against a friend or the computer, challenges, a
level editor, replays of every shot, and a screen saver that plays by itself.")
include(CPack)
