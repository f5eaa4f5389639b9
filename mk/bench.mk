# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# make bench:          the plan search beside the direct loop: plans per
#                      second, the worst cases and the growth with B
# make bench-insight:  the time of the plan insight after a search
# make perf-hunt:      the slowest landscapes of the search (flat, near-flat,
#                      tie floods, huge prices x demand shapes x shares x
#                      weights) beside the direct loop; BENCH_ARGS as
#                      --bound=1000 --top=10 --every, --walk (the listed
#                      shapes also by the visiting-order walk alone), or
#                      --no-direct for a quick sweep without the direct loop;
#                      --random=N --bound=300-1000: N random landscapes of
#                      the differential classes, each against the walk
#                      alone, the worst ratio reported (gazety_perf_hunt)
# make bench-journal:  plans from the sales journal against sales-as-demand
#                      (a simulation), and the time to read a ten-year journal
# make bench-sellout:  plans from journals with and without sell-out minutes
#                      against full information, the switching share
#                      recovered (a simulation of buyers over the day)
# Each builds its benchmark in its own folder (Release, no Qt) and runs it;
# BENCH_ARGS is passed on (e.g. BENCH_ARGS=--growth).
BENCH_BUILD ?= build-bench
BENCH_ARGS ?=

.PHONY: bench bench-insight perf-hunt bench-journal bench-sellout

bench: BENCH_TARGET := gazety_search_bench
bench-insight: BENCH_TARGET := gazety_insight_bench
perf-hunt: BENCH_TARGET := gazety_perf_hunt
bench-journal: BENCH_TARGET := gazety_journal_bench
bench-sellout: BENCH_TARGET := gazety_sellout_bench

bench bench-insight perf-hunt bench-journal bench-sellout: deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAZETY_WITH_BENCH=ON -DGAZETY_WITH_QT=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target $(BENCH_TARGET)
	$(BENCH_BUILD)/$(BENCH_TARGET) $(BENCH_ARGS)
