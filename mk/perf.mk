# make bench: the frame benchmarks, each figure also given as a ratio to the
# floor measured in the same run, then the instruction count of a play
# frame under callgrind, and on 32-bit ARM under qemu (bench-handheld,
# mk/handheld.mk). Its budget fails `make test` (a test of the suite)
# and bench-instructions; here it is only reported.
# BENCH_ARGS passes options to the benchmark program, such as
# BENCH_ARGS=--benchmark_repetitions=5.
.PHONY: bench bench-instructions

bench: build
	cmake --build $(BUILD) -j$(JOBS) --target klob_bench klob_perf_frames
	./$(BUILD)/klob_bench $(BENCH_ARGS)
	-$(MAKE) bench-instructions
	-$(MAKE) bench-handheld ARCH=armhf

bench-instructions:
	cmake --build $(BUILD) -j$(JOBS) --target klob_perf_frames
	./tests/perf/instructions.sh ./$(BUILD)/klob_perf_frames
