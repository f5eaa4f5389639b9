# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# The installed tree in a temporary DESTDIR with its validators, the Debian
# package built with CPack into a temporary folder, and lintian on it.
if(GAZETY_WITH_QT)
  set(GAZETY_INSTALL_WITH_QT ON)
else()
  set(GAZETY_INSTALL_WITH_QT OFF)
endif()
foreach(mode tree package lintian)
  add_test(NAME install_${mode}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install_check.sh ${mode}
            ${PROJECT_BINARY_DIR} ${GAZETY_APP_ID} ${GAZETY_INSTALL_WITH_QT})
  set_tests_properties(install_${mode} PROPERTIES LABELS install TIMEOUT 300 SKIP_RETURN_CODE 77)
endforeach()

# The install script's package groups and the groups each make target asks for.
add_test(NAME install_deps_groups
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install_deps_groups.sh ${PROJECT_SOURCE_DIR})
set_tests_properties(install_deps_groups PROPERTIES LABELS install)
