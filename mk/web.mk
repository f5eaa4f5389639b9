# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# The page and the node CLI, compiled to WebAssembly with Debian's emscripten.
#   make web              build-web/: the page (index.html, its worker, the
#                         wasm module, manifest, service worker, icon) and
#                         gazety-cli.js for node
#   make test-web         the node CLI against the native one on the
#                         comparison cases and random ones, then the page in
#                         headless Chromium (part of `make test`)
#   make web-serve        serve build-web/ on http://localhost:8026/
#   make web-screenshots  the page at desktop and phone size into docs/
WEB_BUILD ?= build-web
WEB_PORT ?= 8026
# 0.0.0.0 lets a phone on the same network open it.
WEB_BIND ?= 127.0.0.1
WEB_RANDOM_CASES ?= 12
# Debian's emscripten finds its JavaScript modules (acorn) under
# /usr/share/nodejs, where Debian's node looks by itself and others do not.
export NODE_PATH := /usr/share/nodejs
# The Debian python with Debian's selenium, whatever python3 is first on PATH.
WEB_PYTHON ?= /usr/bin/python3

EXTRA_TESTS += test-web

.PHONY: web web-deps test-web web-serve web-screenshots

web-deps:
	@bash scripts/install-deps.sh web

# Link-time optimisation lets the engine's calls across its libraries
# inline in WebAssembly too (about 5 % off the node CLI's long searches).
$(WEB_BUILD)/cmake/build.ninja:
	emcmake cmake -S . -B $(WEB_BUILD)/cmake -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DGAZETY_EXTENDED=portable -DGAZETY_THREADS=OFF -DGAZETY_WITH_QT=OFF -DGAZETY_WITH_TESTS=OFF \
	  -DGAZETY_HARDENING=OFF "-DCMAKE_CXX_FLAGS=-fwasm-exceptions -flto" -DCMAKE_EXE_LINKER_FLAGS=-flto \
	  -DGAZETY_WEB_OUTPUT=$(CURDIR)/$(WEB_BUILD)

web: web-deps $(WEB_BUILD)/cmake/build.ninja
	cmake --build $(WEB_BUILD)/cmake -j $(JOBS)

test-web: web
	$(MAKE) --no-print-directory build
	bash scripts/compare-cli.sh --random=$(WEB_RANDOM_CASES) --one-thread-flood $(BUILD)/gazety-cli "node $(WEB_BUILD)/gazety-cli.js"
	$(WEB_PYTHON) web/tests/page_test.py $(WEB_BUILD)

web-serve: web
	@echo "serving $(WEB_BUILD)/ on http://$(WEB_BIND):$(WEB_PORT)/ (Ctrl-C ends)"
	$(WEB_PYTHON) -m http.server $(WEB_PORT) --bind $(WEB_BIND) --directory $(WEB_BUILD)

web-screenshots: web
	mkdir -p docs
	$(WEB_PYTHON) web/tests/page_test.py $(WEB_BUILD) --screenshots docs
