# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# Writes the page's service worker with the list of the page's files it
# keeps and their digest in its cache's name, so every build that changes a
# file is a new sw.js (the browser then installs it) with a cache of its own.
#   cmake -DSOURCE=web/sw.js -DOUTPUT=DIR/sw.js -DFOLDER=DIR "-DFILES=a;b" -P StampServiceWorker.cmake
set(digests "")
set(quoted "")
foreach(file IN LISTS FILES)
  file(SHA256 "${FOLDER}/${file}" digest)
  string(APPEND digests "${file} ${digest}\n")
  list(APPEND quoted "'${file}'")
endforeach()
list(JOIN quoted ", " GAZETY_PAGE_FILE_LIST)
string(SHA256 build "${digests}")
string(SUBSTRING "${build}" 0 16 GAZETY_PAGE_BUILD)
configure_file("${SOURCE}" "${OUTPUT}" @ONLY)
