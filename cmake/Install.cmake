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

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvex-browser)
set(CPACK_PACKAGE_VENDOR "The Orvex Browser developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Classic tabbed web browser")
set(CPACK_PACKAGE_DESCRIPTION "Orvex Browser shows every web page in a tab of one window, with an address bar that completes what is typed, a search bar, favorites, history, page groups and a pop-up blocker.")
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
