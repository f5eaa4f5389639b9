# make bench: build the search benchmark in its own folder (Release, no Qt)
# and print plans per second of the direct loop and of SearchBestPlan, then
# the worst cases (tie floods, flat profits, huge prices) side by side.
BENCH_BUILD ?= build-bench

.PHONY: bench

bench: deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAZETY_WITH_BENCH=ON -DGAZETY_WITH_QT=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target gazety_search_bench
	$(BENCH_BUILD)/gazety_search_bench
