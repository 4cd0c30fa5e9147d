# What `cmake --install` puts where, and the Debian package CPack builds from it (`cpack -G DEB`).
#
#   <prefix>/lib/orvex/           the program with the files it reads beside itself (sounds, help,
#                                 default.skn, Lang/, Skins/ with the other skins)
#   <prefix>/bin/orvex            a link to it: the program finds its files by its real path
#   <prefix>/share/applications/  its desktop entry
#   <prefix>/share/icons/hicolor/ its icon at the theme's sizes and as SVG
#   <prefix>/share/metainfo/      its AppStream description
set(ORVEX_DESKTOP_ID org.orvex_browser.OrvexBrowser)
set(ORVEX_PROGRAM_DIR lib/orvex)
set(_desktop ${PROJECT_SOURCE_DIR}/resources/desktop)

install(TARGETS orvex RUNTIME DESTINATION ${ORVEX_PROGRAM_DIR})
file(GLOB _beside ${PROJECT_SOURCE_DIR}/resources/beside/*)
install(FILES ${_beside} DESTINATION ${ORVEX_PROGRAM_DIR})
# The language files at the top of the tree, when the tree has them.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/Lang DESTINATION ${ORVEX_PROGRAM_DIR} OPTIONAL)
# The skins of Skins/ at the top of the tree, laid out as in the build folder: default.skn beside
# the program, the others in its Skins folder.
file(GLOB _skins CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/Skins/*.skn)
foreach(_skin ${_skins})
  get_filename_component(_name ${_skin} NAME)
  if(_name STREQUAL "default.skn")
    install(FILES ${_skin} DESTINATION ${ORVEX_PROGRAM_DIR})
  else()
    install(FILES ${_skin} DESTINATION ${ORVEX_PROGRAM_DIR}/Skins)
  endif()
endforeach()
install(CODE "
  set(_bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
  file(MAKE_DIRECTORY \"\${_bin}\")
  file(REMOVE \"\${_bin}/orvex\")
  file(CREATE_LINK ../${ORVEX_PROGRAM_DIR}/orvex \"\${_bin}/orvex\" SYMBOLIC)
  message(STATUS \"Installing: \${_bin}/orvex -> ../${ORVEX_PROGRAM_DIR}/orvex\")")

install(FILES ${_desktop}/${ORVEX_DESKTOP_ID}.desktop DESTINATION share/applications)
install(FILES ${_desktop}/${ORVEX_DESKTOP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(_size 16 22 24 32 48 64 128 256)
  install(FILES ${_desktop}/icons/${ORVEX_DESKTOP_ID}-${_size}.png
    DESTINATION share/icons/hicolor/${_size}x${_size}/apps RENAME ${ORVEX_DESKTOP_ID}.png)
endforeach()
install(FILES ${_desktop}/icons/${ORVEX_DESKTOP_ID}.svg DESTINATION share/icons/hicolor/scalable/apps)

# The manual page and the changelog compressed as Debian keeps them (gzip -9n: no name, no time,
# so that two builds give the same package); the licence as the package's copyright file.
set(_package ${PROJECT_SOURCE_DIR}/resources/package)
set(_packed ${CMAKE_BINARY_DIR}/package-files)
foreach(_file orvex.1 changelog)
  add_custom_command(OUTPUT ${_packed}/${_file}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_packed}
    COMMAND gzip -9n -c ${_package}/${_file} > ${_packed}/${_file}.gz
    DEPENDS ${_package}/${_file} VERBATIM)
  list(APPEND _packed_files ${_packed}/${_file}.gz)
endforeach()
add_custom_target(orvex_package_files ALL DEPENDS ${_packed_files})
install(FILES ${_packed}/orvex.1.gz DESTINATION share/man/man1)
install(FILES ${_packed}/changelog.gz ${_package}/copyright DESTINATION share/doc/orvex-browser)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvex-browser)
set(CPACK_PACKAGE_VENDOR "The Orvex Browser developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Classic tabbed web browser")
# The package's long description, in lines that fit a terminal (lintian's limit is 80).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Orvex Browser shows every web page in a tab of one window and adds what a
quick browser needs around the pages: an address bar that completes what is
typed, a search bar, a side panel with favorites and history, page groups
that open together and a list of recently closed pages.

A pop-up blocker lets a page open a window only right after a click, the
open pages come back after a crash, and one-click switches turn pictures,
videos, sounds and scripts off. Pages are shown by Qt WebEngine.")

set(CPACK_PACKAGE_HOMEPAGE_URL "https://orvex-browser.org/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Orvex Browser developers <comments@orvex-browser.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION web)
# The libraries the program links (and through them the engine's data and Qt's plugins) are
# found by dpkg-shlibdeps (dpkg-dev); the tools that register it with the desktop and an icon theme
# that has the pictures of its commands are recommended.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, adwaita-icon-theme")
include(CPack)
