# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# Install rules and the Debian package.
#
# `cmake --install` (or `make install PREFIX=... DESTDIR=...`) lays out the
# programs and their desktop integration under GNUInstallDirs:
#   bin/gazety, bin/gazety-cli
#   share/applications/<app id>.desktop
#   share/metainfo/<app id>.metainfo.xml
#   share/icons/hicolor/scalable/apps/<app id>.svg
#   share/icons/hicolor/scalable/mimetypes/<MIME icon>.svg
#   share/mime/packages/<app id>.xml       (the scenario file type)
#   share/man/man1/gazety.1.gz, gazety-cli.1.gz
#   share/doc/gazety/changelog.gz, copyright
# The data files are templates in data/, filled in with the application id,
# the version, the maintainer, the homepage and the licence; man pages and
# the changelog are compressed as Debian wants them (gzip -9n, reproducible).
# CPack turns the same tree into a .deb whose library dependencies
# dpkg-shlibdeps reads from the binaries; it has no maintainer scripts.
include(GNUInstallDirs)

# Set these before a real release (see HACKING.md, Packaging).
set(GAZETY_MAINTAINER "gazety developers <gazety@example.org>"
    CACHE STRING "Maintainer of the Debian package and contact in the copyright file")
set(GAZETY_HOMEPAGE "https://gazety.github.io/" CACHE STRING "Homepage of the project")
set(GAZETY_COPYRIGHT_HOLDER "gazety developers" CACHE STRING "Copyright holder named in the copyright file")
set(GAZETY_LICENSE "GPL-3+" CACHE STRING "Licence short name in the copyright file")
set(GAZETY_LICENSE_TEXT "This program is free software: you can redistribute it and/or modify it under the terms of the GNU General Public License as published by the Free Software Foundation, either version 3 of the License, or (at your option) any later version. On Debian systems, the complete text of the GNU General Public License version 3 can be found in `/usr/share/common-licenses/GPL-3'."
    CACHE STRING "Licence text (one paragraph) in the copyright file")

# The scenario file type and its icon name.
set(GAZETY_MIME_TYPE application/x-gazety-scenario)
set(GAZETY_MIME_ICON application-x-gazety-scenario)

# Compresses a generated file as Debian ships it; `target` gets it built.
function(gazety_gzip input output)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9n -c ${input} > ${output}
    DEPENDS ${input} VERBATIM)
  get_filename_component(name ${output} NAME)
  string(MAKE_C_IDENTIFIER ${name} target)
  add_custom_target(gzip_${target} ALL DEPENDS ${output})
endfunction()

set(GAZETY_DATA_DIR ${PROJECT_SOURCE_DIR}/data)
set(GAZETY_GENERATED_DATA_DIR ${PROJECT_BINARY_DIR}/data)

set(G ${GAZETY_GENERATED_DATA_DIR})
install(TARGETS gazety-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
configure_file(${GAZETY_DATA_DIR}/gazety-cli.1.in ${G}/gazety-cli.1 @ONLY)
gazety_gzip(${G}/gazety-cli.1 ${G}/gazety-cli.1.gz)
install(FILES ${G}/gazety-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
configure_file(${GAZETY_DATA_DIR}/changelog.in ${G}/changelog @ONLY)
gazety_gzip(${G}/changelog ${G}/changelog.gz)
configure_file(${GAZETY_DATA_DIR}/copyright.in ${G}/copyright @ONLY)
install(FILES ${G}/changelog.gz ${G}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(GAZETY_WITH_QT)
  install(TARGETS gazety RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  configure_file(${GAZETY_DATA_DIR}/gazety.1.in ${G}/gazety.1 @ONLY)
  gazety_gzip(${G}/gazety.1 ${G}/gazety.1.gz)
  configure_file(${GAZETY_DATA_DIR}/gazety.mime.xml.in ${G}/${GAZETY_APP_ID}.mime.xml @ONLY)
  configure_file(${GAZETY_DATA_DIR}/gazety.desktop.in
                 ${GAZETY_GENERATED_DATA_DIR}/${GAZETY_APP_ID}.desktop @ONLY)
  configure_file(${GAZETY_DATA_DIR}/gazety.metainfo.xml.in
                 ${GAZETY_GENERATED_DATA_DIR}/${GAZETY_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${G}/gazety.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${G}/${GAZETY_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
          RENAME ${GAZETY_APP_ID}.xml)
  install(FILES ${GAZETY_DATA_DIR}/gazety.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes
          RENAME ${GAZETY_MIME_ICON}.svg)
  install(FILES ${GAZETY_GENERATED_DATA_DIR}/${GAZETY_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${GAZETY_GENERATED_DATA_DIR}/${GAZETY_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${GAZETY_DATA_DIR}/gazety.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME ${GAZETY_APP_ID}.svg)
endif()

# The Debian package (`make package`).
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
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${GAZETY_HOMEPAGE}")
# Qt's own Russian texts, loaded by the window whatever the locale.
if(GAZETY_WITH_QT)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
