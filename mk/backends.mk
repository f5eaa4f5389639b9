# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# The extended type's two backends and other processors.
#
#   make test-portable    the whole suite with the portable backend in
#                         build-portable, then its gazety-cli against the
#                         hardware backend's on every comparison case
#   make test-arm64       cross-build the Qt-free part for arm64 in
#                         build-arm64, run its tests under qemu-user and its
#                         gazety-cli against the amd64 build's (not part of
#                         `make test`: several minutes)
#   make bench-portable   the search benchmark with both backends side by side
PORTABLE_BUILD ?= build-portable
# `make test CMAKE_FLAGS=-DGAZETY_EXTENDED=portable BUILD=...` keeps the
# sanitizer build of that backend apart from the hardware one's.
ifneq ($(findstring GAZETY_EXTENDED=portable,$(CMAKE_FLAGS)),)
ASAN_BUILD ?= build-asan-portable
ROBUST_BUILD ?= build-robust-portable
endif
ARM64_BUILD ?= build-arm64
ARM64_RUN := qemu-aarch64 -L /usr/aarch64-linux-gnu

.PHONY: test-portable test-arm64 bench-portable

test-portable: deps
	$(MAKE) --no-print-directory test BUILD=$(PORTABLE_BUILD) CMAKE_FLAGS="$(CMAKE_FLAGS) -DGAZETY_EXTENDED=portable"
	$(MAKE) --no-print-directory build
	bash scripts/compare-cli.sh $(BUILD)/gazety-cli $(PORTABLE_BUILD)/gazety-cli

$(ARM64_BUILD)/build.ninja:
	cmake -S . -B $(ARM64_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/aarch64-linux-gnu.cmake -DGAZETY_WITH_QT=OFF \
	  -DGAZETY_GTEST_SOURCE=/usr/src/googletest $(CMAKE_FLAGS)

# The shell-driven tests (cli_*, install_*) run programs directly and are
# left to the host builds; so is the decimal-input fuzz replay, whose
# reference model reads the x87 layout of long double. Every other test runs
# under qemu.
test-arm64: DEPS_GROUPS = build test package arm64
test-arm64: deps $(ARM64_BUILD)/build.ninja
	cmake --build $(ARM64_BUILD) -j $(JOBS)
	cd $(ARM64_BUILD) && ctest --output-on-failure -j $(JOBS) -E '^(cli_|install_|fuzz_replay_decimal_input$$)'
	$(MAKE) --no-print-directory build
	bash scripts/compare-cli.sh --short $(BUILD)/gazety-cli "$(ARM64_RUN) $(ARM64_BUILD)/gazety-cli"

# Both backends' search times side by side, with the ratio; part of
# `make bench`.
BENCH_PORTABLE_BUILD ?= build-bench-portable
bench: bench-portable
bench-portable: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAZETY_WITH_BENCH=ON -DGAZETY_WITH_QT=OFF
	cmake --build build-bench -j $(JOBS) --target gazety_backend_bench
	cmake -S . -B $(BENCH_PORTABLE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAZETY_WITH_BENCH=ON \
	  -DGAZETY_WITH_QT=OFF -DGAZETY_EXTENDED=portable
	cmake --build $(BENCH_PORTABLE_BUILD) -j $(JOBS) --target gazety_backend_bench
	build-bench/gazety_backend_bench > build-bench/backend.txt
	$(BENCH_PORTABLE_BUILD)/gazety_backend_bench > $(BENCH_PORTABLE_BUILD)/backend.txt
	@awk 'NR == FNR { if ($$1 != "backend") { x87[$$1] = $$2; plan[$$1] = $$3 } next } \
	  $$1 == "backend" { printf "%-10s %12s %12s %7s  %s\n", "scenario", "x87 s", "portable s", "ratio", "same plan"; next } \
	  { printf "%-10s %12.4f %12.4f %6.2fx  %s\n", $$1, x87[$$1], $$2, $$2 / x87[$$1], plan[$$1] == $$3 ? "yes" : "NO" }' \
	  build-bench/backend.txt $(BENCH_PORTABLE_BUILD)/backend.txt

# The exhaustive round trip with the portable backend too.
exhaustive: exhaustive-portable
.PHONY: exhaustive-portable
exhaustive-portable: deps
	cmake -S . -B build-robust-portable -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAZETY_WITH_QT=OFF \
	  -DGAZETY_EXTENDED=portable
	cmake --build build-robust-portable -j $(JOBS) --target gazety_exhaustive_round_trip
	build-robust-portable/gazety_exhaustive_round_trip --threads=$(JOBS)
