# Duskward: `make run` plays the shipped level headless, `make test` runs every test,
# `make bench` the benchmarks and `make fuzz` the fuzzing harnesses. Each installs only the packages it needs when they are missing
# (scripts/install-deps run|test|bench|fuzz), configures, and builds only what it runs, one short
# line a step (scripts/build-quietly; the compiler's errors still show in full).
JOBS ?= $(shell nproc)
BUILD := build/default
BUILD_QUIETLY := scripts/build-quietly

.PHONY: run build test bench asan-test fuzz fuzz-ci deps clean

run:
	@scripts/install-deps run
	@cmake --preset default >/dev/null
	@$(BUILD_QUIETLY) $(BUILD) --target duskward -j $(JOBS)
	@$(BUILD)/duskward run

# Everything the installed packages allow: the programs, and the tests and benchmarks when
# their libraries are there.
build:
	@scripts/install-deps all
	@cmake --preset default >/dev/null
	@$(BUILD_QUIETLY) $(BUILD) -j $(JOBS)

test:
	@scripts/install-deps test
	@cmake --preset default -DDUSKWARD_TESTS=ON >/dev/null
	@$(BUILD_QUIETLY) $(BUILD) -j $(JOBS)
	@ctest --preset default -j $(JOBS)

bench:
	@scripts/install-deps bench
	@cmake --preset default -DDUSKWARD_BENCHMARKS=ON >/dev/null
	@$(BUILD_QUIETLY) $(BUILD) --target DuskwardBenchmarks -j $(JOBS)
	@$(BUILD)/DuskwardBenchmarks

asan-test:
	@scripts/install-deps test
	@cmake --preset asan >/dev/null
	@$(BUILD_QUIETLY) build/asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

# libFuzzer harnesses under the sanitizers (clang), a minute each from the seed corpus;
# scripts/fuzz --runs N or --seconds S for other lengths.
fuzz:
	@scripts/install-deps fuzz
	@cmake --preset fuzz >/dev/null
	@$(BUILD_QUIETLY) build/fuzz --target fuzz-harnesses -j $(JOBS)
	@scripts/fuzz

# CI's short pass: ten seconds a harness, libFuzzer's seed fixed so each pass tries the same inputs.
fuzz-ci:
	@scripts/install-deps fuzz
	@cmake --preset fuzz >/dev/null
	@$(BUILD_QUIETLY) build/fuzz --target fuzz-harnesses -j $(JOBS)
	@scripts/fuzz --seconds 10 --seed 1

deps:
	@scripts/install-deps all

clean:
	@rm -rf build
