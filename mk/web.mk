# The page and the node CLI, compiled to WebAssembly with Debian's emscripten.
#   make web              build-web/: the page (index.html, its worker, the
#                         wasm module) and gazety-cli.js for node
#   make test-web         the node CLI against the native one, then the page
#                         in headless Chromium (part of `make test`)
#   make web-serve        serve build-web/ on http://localhost:8026/
#   make web-screenshots  the page at desktop and phone size into docs/
WEB_BUILD ?= build-web
WEB_JOBS ?= $(JOBS)
WEB_PORT ?= 8026

.PHONY: web web-deps test-web web-serve web-screenshots

web-deps:
	@bash scripts/install-deps.sh web

$(WEB_BUILD)/cmake/build.ninja:
	emcmake cmake -S . -B $(WEB_BUILD)/cmake -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DGAZETY_EXTENDED=portable -DGAZETY_THREADS=OFF -DGAZETY_WITH_QT=OFF -DGAZETY_WITH_TESTS=OFF \
	  -DGAZETY_HARDENING=OFF -DCMAKE_CXX_FLAGS=-fwasm-exceptions -DGAZETY_WEB_OUTPUT=$(CURDIR)/$(WEB_BUILD)

web: web-deps $(WEB_BUILD)/cmake/build.ninja
	cmake --build $(WEB_BUILD)/cmake -j $(WEB_JOBS)
