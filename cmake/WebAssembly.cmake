# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# Under emscripten: what its older C++ library lacks, before every source
# (web/compat/LibraryGaps.h); the header-only nlohmann JSON from the host's
# /usr/include, seen through a folder of its own so the host's C headers
# stay out of the WebAssembly build.
set(GAZETY_WEB_HOST_INCLUDE ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${GAZETY_WEB_HOST_INCLUDE})
file(CREATE_LINK /usr/include/nlohmann ${GAZETY_WEB_HOST_INCLUDE}/nlohmann SYMBOLIC)
file(WRITE ${CMAKE_BINARY_DIR}/host-config/nlohmann_jsonConfig.cmake
  "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
  "  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
  "  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${GAZETY_WEB_HOST_INCLUDE})\n"
  "endif()\n")
set(nlohmann_json_DIR ${CMAKE_BINARY_DIR}/host-config CACHE PATH "" FORCE)
add_compile_options(-include ${PROJECT_SOURCE_DIR}/web/compat/LibraryGaps.h)
