# The two commands a user needs: `make test` and `make demo`.
BUILD := build
JOBS := $(shell nproc)

.PHONY: all build test demo bench clean soak fuzz test-asan record-oracle

all: build

build:
	@scripts/setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -- -j$(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

demo: build
	@scripts/demo $(BUILD)

# The long randomised differential sweep; TARN_SOAK_SEED, TARN_SOAK_CASES and
# TARN_SOAK_REPLAY choose what it runs (see scripts/soak).
soak: build
	@scripts/soak $(BUILD)

# Records the CPU's results for the differential cases into tests/diff/recorded,
# which hosts without an x86 processor replay (x86 only; see scripts/record-oracle).
record-oracle: build
	@scripts/record-oracle $(BUILD)

# Not part of test: times the integer and the x87 benchmarks natively, under
# tarn and under qemu-i386, then tarn's message rate, the demo's start-up and
# its peak memory, and prints one table of every figure with its target.
# bench/run builds what it needs; BENCH_ONLY and BENCH_RUNS choose what it runs.
bench:
	@scripts/setup --bench
	@bench/run $(BUILD)

# The libFuzzer targets (PE loader, resource walker, decoder), built with
# clang in build-fuzz and run FUZZ_SECONDS each (default 60); see scripts/fuzz.
fuzz:
	@scripts/fuzz

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, in
# build-asan.
test-asan:
	@scripts/test-asan

clean:
	rm -rf $(BUILD)
