# The installed tree in a temporary DESTDIR with its validators, and the
# Debian package built with CPack into a temporary folder.
if(GAZETY_WITH_QT)
  set(GAZETY_INSTALL_WITH_QT ON)
else()
  set(GAZETY_INSTALL_WITH_QT OFF)
endif()
foreach(mode tree package)
  add_test(NAME install_${mode}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install_check.sh ${mode}
            ${PROJECT_BINARY_DIR} ${GAZETY_APP_ID} ${GAZETY_INSTALL_WITH_QT})
  set_tests_properties(install_${mode} PROPERTIES LABELS install TIMEOUT 300)
endforeach()
