# `make test` builds and runs every test, then again under AddressSanitizer and UndefinedBehaviorSanitizer.
JOBS ?= $(shell nproc)
BUILD ?= build
SAN_BUILD ?= build-sanitize
CTEST_FLAGS ?= --output-on-failure -j $(JOBS) --timeout 300

.PHONY: deps build run test test-plain test-sanitize clean

deps:
	./scripts/install-deps

# Line tables only (-g1): stack traces and sanitizer reports keep their file and line, and the objects
# compile and link much faster than with full debug information.
$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Starts the program; it needs a desktop session (or: xvfb-run make run).
run: build
	./$(BUILD)/bin/Quillon

test-plain: build
	cd $(BUILD) && ctest $(CTEST_FLAGS)

$(SAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DQUILLON_SANITIZE=ON

test-sanitize: deps $(SAN_BUILD)/build.ninja
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest $(CTEST_FLAGS)

test: test-plain test-sanitize

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
