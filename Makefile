# Quick start: `make run` builds and starts QUOR; `make test` builds and runs every test.
# `make fuzz` runs every fuzz target for FUZZ_SECONDS seconds (default 60) in build-fuzz.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 4)

.PHONY: all deps configure build run test fuzz clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@$(BUILD_DIR)/quor

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

FUZZ_SECONDS ?= 60
fuzz:
	@scripts/install-deps fuzz
	@FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) scripts/fuzz

clean:
	rm -rf $(BUILD_DIR) build-fuzz
