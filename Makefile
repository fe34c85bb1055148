# Duskward: `make run` plays the shipped level headless, `make test` runs every test.
# Both install what is missing first (scripts/install-deps), then configure and build.
JOBS ?= $(shell nproc)
BUILD := build/default

.PHONY: deps configure build run test bench asan-test clean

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

clean:
	@rm -rf build
