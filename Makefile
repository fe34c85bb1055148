# Duskward: `make run` plays the shipped level headless, `make test` runs every test.
# Both install what is missing first (scripts/install-deps), then configure and build.
JOBS ?= $(shell nproc)
BUILD := build/default

.PHONY: deps configure build run test bench asan-test fuzz clean

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset default >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/duskward run

test: build
	@ctest --preset default -j $(JOBS)

bench: build
	@$(BUILD)/DuskwardBenchmarks

asan-test: deps
	@cmake --preset asan >/dev/null
	@cmake --build build/asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

# libFuzzer harnesses under the sanitizers (clang), a minute each from the seed corpus;
# scripts/fuzz --runs N or --seconds S for other lengths.
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build build/fuzz --target fuzz-harnesses -j $(JOBS)
	@scripts/fuzz

clean:
	@rm -rf build
