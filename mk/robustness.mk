# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# Robustness: the sanitizer build of the whole suite (part of `make test`),
# coverage-guided fuzzing with libFuzzer, and the exhaustive round trip of
# every single value through its decimal text.
#
#   make sanitize     build the suite with ASan + UBSan in build-asan, run it
#                     (all but the tests labelled install); the Qt-free part
#                     only, unless SANITIZE_QT=ON (the window and its tests,
#                     about half of the build, in build-asan-qt)
#   make fuzz         build the fuzz targets with clang in build-fuzz and run
#                     each for FUZZ_SECONDS (default 60); any finding fails
#   make fuzz-campaign  every target at once for CAMPAIGN_SECONDS (default
#                     3600) at the lowest priority, in a UBSan-only build for
#                     speed; the grown corpora and findings are then replayed
#                     under ASan + UBSan, and a table of executions, coverage
#                     and findings per target is printed. CAMPAIGN_TARGETS
#                     (default: every target) names the targets to run, e.g.
#                     the fast ones, which need many more executions:
#                     CAMPAIGN_TARGETS="decimal_input integer_input
#                     decimal_output scenario_file soft_extended";
#                     CAMPAIGN_RUNS (default 0: no limit) stops a target
#                     after that many executions, so that the others get
#                     its share of the processors
#   make exhaustive   all 2^32 single bit patterns through decimal output and
#                     back, under "," and "." (not part of `make test`)
#   make differential random scenarios of every landscape class against the
#                     direct loop, both walks, 1, 2 and 3 threads, for
#                     DIFF_SECONDS (default 600); a table of cases per class
#                     and every mismatch with its --replay (not part of
#                     `make test`)

# The window and its tests under the sanitizers too: SANITIZE_QT=ON. `make
# test` leaves them out; they compile to about half of the sanitizer build's
# time and run the same library code the Qt-free suites run.
SANITIZE_QT ?= OFF
ifeq ($(SANITIZE_QT),ON)
ASAN_BUILD ?= build-asan-qt
else
ASAN_BUILD ?= build-asan
endif
FUZZ_BUILD ?= build-fuzz
ROBUST_BUILD ?= build-robust
CAMPAIGN_BUILD ?= build-fuzz-campaign
FUZZ_SECONDS ?= 60
CAMPAIGN_SECONDS ?= 3600
CAMPAIGN_RUNS ?= 0
DIFF_SECONDS ?= 600
# NAME:CORPUS for each row of fuzz/FuzzTargets.h; the programs are NAME_fuzzer.
FUZZ_ROWS := $(shell sed -n 's/^ *{"\([a-z_]*\)", Check[A-Za-z]*, "\([a-z_]*\)", [0-9]*},.*/\1:\2/p' fuzz/FuzzTargets.h)
FUZZ_TARGETS := $(foreach row,$(FUZZ_ROWS),$(firstword $(subst :, ,$(row)))_fuzzer)
FUZZ_NAMES := $(foreach row,$(FUZZ_ROWS),$(firstword $(subst :, ,$(row))))
CAMPAIGN_TARGETS ?= $(FUZZ_NAMES)
CAMPAIGN_ROWS := $(foreach row,$(FUZZ_ROWS),$(if $(filter $(firstword $(subst :, ,$(row))),$(CAMPAIGN_TARGETS)),$(row)))

# The sanitizers watch this project's code: every test but the `install`
# ones, which exercise CPack, the desktop validators and groff.
SANITIZE_CTEST := --label-exclude install

# Halt on the first report of either sanitizer. Leak checking stays on for
# every test, the window tests under Qt's offscreen platform included where
# SANITIZE_QT=ON (they run clean, so no suppressions are needed).
SANITIZER_ENV := \
  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# The long random tests (the search comparisons, the portable extended type
# against the x87) draw a quarter of their cases under the sanitizers
# (testsupport/RandomCases.h): every class and path still, at a quarter of
# the cost.
SANITIZE_CASES := GAZETY_RANDOM_CASES_DIVISOR=4

EXTRA_TESTS += sanitize

.PHONY: sanitize fuzz fuzz-campaign exhaustive differential

# -O1 -g1: compiles in less than half the time of -O2 -g under the
# sanitizers and still gives file:line in every report.
$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DGAZETY_SANITIZE=ON -DGAZETY_WITH_QT=$(SANITIZE_QT) $(CMAKE_FLAGS)

sanitize: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && env $(SANITIZER_ENV) $(SANITIZE_CASES) ctest --output-on-failure -j $(JOBS) $(SANITIZE_CTEST)

$(FUZZ_BUILD)/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DGAZETY_WITH_FUZZ=ON -DGAZETY_SANITIZE=ON -DGAZETY_WITH_QT=OFF -DGAZETY_WERROR=ON $(CMAKE_FLAGS)

# Each target runs on a scratch copy of its seed corpus (the committed seeds
# stay small); a crash, a failed property, a leak or a timeout stops the run
# and leaves the reproducer in $(FUZZ_BUILD)/findings/<target>/.
fuzz: deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)
	@set -e; for row in $(FUZZ_ROWS); do \
	  t=$${row%%:*}_fuzzer; seeds=fuzz/corpus/$${row#*:}; \
	  rm -rf $(FUZZ_BUILD)/corpus/$$t; mkdir -p $(FUZZ_BUILD)/corpus/$$t $(FUZZ_BUILD)/findings/$$t; \
	  echo "== $$t for $(FUZZ_SECONDS) s"; \
	  env $(SANITIZER_ENV) $(FUZZ_BUILD)/$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=4096 \
	    -max_len=4096 -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/findings/$$t/ \
	    -dict=fuzz/number_texts.dict $(FUZZ_BUILD)/corpus/$$t $$seeds \
	    || { echo "fuzz: $$t found a fault; reproducer in $(FUZZ_BUILD)/findings/$$t/"; exit 1; }; \
	done

$(CAMPAIGN_BUILD)/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B $(CAMPAIGN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DGAZETY_WITH_FUZZ=ON -DGAZETY_WITH_QT=OFF -DGAZETY_WERROR=ON $(CMAKE_FLAGS) \
	  "-DCMAKE_CXX_FLAGS=-fsanitize=undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
	  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=undefined

fuzz-campaign: deps $(CAMPAIGN_BUILD)/build.ninja $(FUZZ_BUILD)/build.ninja
	@test -n "$(strip $(CAMPAIGN_ROWS))" || { echo "fuzz-campaign: no target of $(FUZZ_NAMES) in CAMPAIGN_TARGETS"; exit 2; }
	cmake --build $(CAMPAIGN_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target gazety_fuzz_replay
	env $(SANITIZER_ENV) bash fuzz/campaign.sh $(CAMPAIGN_BUILD) $(FUZZ_BUILD)/gazety_fuzz_replay \
	  $(CAMPAIGN_SECONDS) $(CAMPAIGN_RUNS) $(CAMPAIGN_ROWS)

$(ROBUST_BUILD)/build.ninja:
	cmake -S . -B $(ROBUST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAZETY_WITH_QT=OFF $(CMAKE_FLAGS)

exhaustive: deps $(ROBUST_BUILD)/build.ninja
	cmake --build $(ROBUST_BUILD) -j $(JOBS) --target gazety_exhaustive_round_trip
	$(ROBUST_BUILD)/gazety_exhaustive_round_trip --threads=$(JOBS)

differential: deps build
	cmake --build $(BUILD) -j $(JOBS) --target gazety_differential
	$(BUILD)/gazety_differential --seconds=$(DIFF_SECONDS)
