# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# gazety: build, run and test.
#   make          build everything into build/
#   make run      install what is missing, build, open the window (or the CLI
#                 on the default scenario where there is no display)
#   make test     install what is missing, build, run every test
# Further targets (bench, fuzz, ...) come from mk/*.mk.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Extra test steps that `make test` runs after ctest (added by mk/*.mk).
EXTRA_TESTS :=
# The package groups of scripts/install-deps.sh a target needs: building and
# running for `make run`, the test tools for the rest unless a target says
# otherwise (`make test-arm64` adds arm64).
DEPS_GROUPS = build test package

.PHONY: all deps configure build run test clean

all: build

deps:
	@bash scripts/install-deps.sh $(DEPS_GROUPS)

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

configure: $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: DEPS_GROUPS = build
run: deps build
	@bash scripts/run.sh $(BUILD)

include $(wildcard mk/*.mk)

# Each step says how long it took, so a slow one shows in CI's log.
test: deps build
	@t=$$(date +%s); cd $(BUILD) && ctest --output-on-failure -j $(JOBS) || exit 1; \
	  echo "make test: ctest took $$(( $$(date +%s) - t )) s"
	@for step in $(EXTRA_TESTS); do t=$$(date +%s); $(MAKE) --no-print-directory $$step || exit 1; \
	  echo "make test: $$step took $$(( $$(date +%s) - t )) s"; done

clean:
	rm -rf $(BUILD) build-*
