# Quick start: `make run` builds the program alone and starts it; `make test` builds
# everything (the program, every test and benchmark) and runs every test.
# `make sanitize` builds the program and its tests with the address and
# undefined-behaviour sanitizers in build-asan and runs every test there.
# `make fuzz` runs every fuzz target for FUZZ_SECONDS seconds (default 60) in build-fuzz;
# `make fuzz-build` only builds them there.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-asan
JOBS ?= $(shell nproc 2>/dev/null || echo 4)

.PHONY: all deps configure build run test sanitize fuzz fuzz-build clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The program target only: no test or benchmark is built before the first start.
# Its build shows one line of progress and, in full, only what goes wrong
# (scripts/build-program); `make run JOBS=n` sets the number of build jobs.
run: configure
	@scripts/build-program $(BUILD_DIR) $(JOBS)
	@$(BUILD_DIR)/quor

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

sanitize: deps
	@cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUOR_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@cd $(SANITIZE_DIR) && UBSAN_OPTIONS=print_stacktrace=1 \
	    LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0 \
	    ctest --output-on-failure -j $(JOBS)

FUZZ_SECONDS ?= 60
fuzz:
	@scripts/install-deps fuzz
	@FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) scripts/fuzz

fuzz-build:
	@scripts/install-deps fuzz
	@JOBS=$(JOBS) scripts/fuzz build

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) build-fuzz
