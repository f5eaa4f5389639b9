# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# Install and package.
#   make install      install into $(DESTDIR)$(PREFIX) (PREFIX=/usr/local)
#   make package      build the Debian package, $(BUILD)/gazety_<version>_<arch>.deb
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: install package

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

package: build
	cd $(BUILD) && cpack --config CPackConfig.cmake
