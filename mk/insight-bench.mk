# make bench-insight: time of the plan insight after a search (explanation,
# curves and near-optimal ranges) for growing bounds, in its own folder.
INSIGHT_BENCH_BUILD ?= build-bench

.PHONY: bench-insight

bench-insight: deps
	cmake -S . -B $(INSIGHT_BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAZETY_WITH_BENCH=ON -DGAZETY_WITH_QT=OFF
	cmake --build $(INSIGHT_BENCH_BUILD) -j $(JOBS) --target gazety_insight_bench
	$(INSIGHT_BENCH_BUILD)/gazety_insight_bench
