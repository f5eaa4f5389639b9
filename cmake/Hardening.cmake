# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# The hardening Debian builds its packages with (dpkg-buildflags with
# hardening=+all): stack protector, format checks, _FORTIFY_SOURCE where the
# code is optimised, position-independent executables, and full RELRO with
# immediate binding. None of them touches the arithmetic. Off under the
# sanitizers, which bring their own checks and interpose the same functions.
option(GAZETY_HARDENING "Build with Debian's hardening flags" ON)
if(GAZETY_HARDENING AND NOT GAZETY_SANITIZE)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security
                      "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>")
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
