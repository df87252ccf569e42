# The two commands a user needs: `make test` and `make demo`.
BUILD := build
ARMHF_BUILD := build-armhf
JOBS := $(shell nproc)

.PHONY: all build test demo bench clean soak fuzz test-asan build-armhf test-armhf demo-armhf check-arm-code record-oracle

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

# The host part cross-compiled for 32-bit ARM Linux (armhf) with clang into
# build-armhf, and the whole suite run there under qemu-arm; the guest
# images are built by the x86 toolchain as always. demo-armhf runs the demo
# under qemu-arm.
build-armhf:
	@scripts/setup --armhf
	@cmake -S . -B $(ARMHF_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/armhf-linux.cmake >/dev/null
	@cmake --build $(ARMHF_BUILD) -- -j$(JOBS)

test-armhf: build-armhf
	@cd $(ARMHF_BUILD) && ctest --output-on-failure -j$(JOBS)

demo-armhf: build-armhf
	@scripts/demo $(ARMHF_BUILD)

# Not part of test: a report on the ARM code of the instruction step (its
# loads and stores, bit-field extraction and calls), which fails where guest
# values are put together byte by byte; see scripts/check-arm-code.
check-arm-code: build-armhf
	@scripts/check-arm-code $(ARMHF_BUILD)

clean:
	rm -rf $(BUILD) $(ARMHF_BUILD)
