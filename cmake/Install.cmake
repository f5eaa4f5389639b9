# Install rules and the Debian package.
#
# `cmake --install` (or `make install PREFIX=... DESTDIR=...`) lays out the
# programs and their desktop integration under GNUInstallDirs:
#   bin/gazety, bin/gazety-cli
#   share/applications/<app id>.desktop
#   share/metainfo/<app id>.metainfo.xml
#   share/icons/hicolor/scalable/apps/<app id>.svg
#   share/man/man1/gazety.1, gazety-cli.1
# The data files are templates in data/, filled in with the application id
# and the version. CPack turns the same tree into a .deb whose dependencies
# dpkg-shlibdeps reads from the binaries; it has no maintainer scripts.
include(GNUInstallDirs)

set(GAZETY_DATA_DIR ${PROJECT_SOURCE_DIR}/data)
set(GAZETY_GENERATED_DATA_DIR ${PROJECT_BINARY_DIR}/data)

install(TARGETS gazety-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
configure_file(${GAZETY_DATA_DIR}/gazety-cli.1.in ${GAZETY_GENERATED_DATA_DIR}/gazety-cli.1 @ONLY)
install(FILES ${GAZETY_GENERATED_DATA_DIR}/gazety-cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(GAZETY_WITH_QT)
  install(TARGETS gazety RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  configure_file(${GAZETY_DATA_DIR}/gazety.1.in ${GAZETY_GENERATED_DATA_DIR}/gazety.1 @ONLY)
  configure_file(${GAZETY_DATA_DIR}/gazety.desktop.in
                 ${GAZETY_GENERATED_DATA_DIR}/${GAZETY_APP_ID}.desktop @ONLY)
  configure_file(${GAZETY_DATA_DIR}/gazety.metainfo.xml.in
                 ${GAZETY_GENERATED_DATA_DIR}/${GAZETY_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${GAZETY_GENERATED_DATA_DIR}/gazety.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${GAZETY_GENERATED_DATA_DIR}/${GAZETY_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${GAZETY_GENERATED_DATA_DIR}/${GAZETY_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${GAZETY_DATA_DIR}/gazety.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME ${GAZETY_APP_ID}.svg)
endif()

# The Debian package (`make package`).
set(GAZETY_MAINTAINER "gazety developers <gazety@example.org>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gazety)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "newspaper stock calculator: the purchase with the best expected profit")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A newspaper seller stocks three papers a day. From each paper's prices\n\
and table of observed daily demand, and the share of buyers who take\n\
another paper when theirs is sold out, gazety finds the daily purchase of\n\
the three papers with the highest expected profit. The window is in\n\
Russian; gazety-cli runs the same calculation from the command line.")
set(CPACK_PACKAGE_CONTACT "${GAZETY_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GAZETY_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://gazety.github.io/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
