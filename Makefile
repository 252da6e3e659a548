# `make test` builds and runs every test, then again under AddressSanitizer and UndefinedBehaviorSanitizer.
JOBS ?= $(shell nproc)
# Many tests wait on a simulated device, a mail or print server or a child process rather than compute: twice as
# many tests as processors keep the processors busy.
TEST_JOBS ?= $(shell echo $$(( 2 * $(JOBS) )))
# In the sanitizer build most test programs run whole, each mostly waiting on its device, server or child.
SAN_TEST_JOBS ?= $(shell echo $$(( 3 * $(JOBS) )))
BUILD ?= build
SAN_BUILD ?= build-sanitize
# Each test's time bound is its own (cmake/Quillon.cmake): a --timeout here would override them.
CTEST_FLAGS ?= --output-on-failure
# Each phase ends with the list of tests that did not run and why, read from ctest's JUnit report; the output of a
# skipped test is kept whole there, as it holds the reasons.
CTEST_REPORT = --output-junit tests.xml --test-output-size-passed 4000000 --test-output-size-failed 4000000
NOT_RUN = $(CURDIR)/scripts/list-tests-not-run

.PHONY: deps program build benchmarks run screenshots test test-plain test-sanitize clean

deps:
	./scripts/install-deps

# Line tables only (-g1): stack traces and sanitizer reports keep their file and line, and the objects
# compile and link much faster than with full debug information.
$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"

# The default target: the program, its libraries, plug-ins, run-time files and tools; no test or benchmark.
program: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Everything: the program, the test programs and the benchmarks.
build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target all quillon_tests quillon_benchmarks

benchmarks: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target quillon_benchmarks

# Starts the program; it needs a desktop session (or: xvfb-run make run).
run: program
	./$(BUILD)/bin/Quillon

# Every daily page and the detail view, in every language, over both demo files, as PNG files into
# $(SCREENSHOTS); offscreen, in a home folder of its own that is removed afterwards.
SCREENSHOTS ?= $(BUILD)/screenshots
screenshots: program
	home=$$(mktemp -d) && HOME=$$home XDG_CONFIG_HOME=$$home/.config XDG_DATA_HOME=$$home/.local/share \
	  ./$(BUILD)/bin/quillon-screenshots $(SCREENSHOTS); status=$$?; rm -rf "$$home"; exit $$status

# The benchmarks are built (so that they keep compiling) but not run.
test-plain: build
	cd $(BUILD) && { ctest $(CTEST_FLAGS) $(CTEST_REPORT) -j $(TEST_JOBS); status=$$?; \
	  $(NOT_RUN) "Normal build" tests.xml; exit $$status; }

$(SAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DQUILLON_SANITIZE=ON

# The leak suppressions reach every test program, also those whose cases ctest runs one by one.
test-sanitize: deps $(SAN_BUILD)/build.ninja
	cmake --build $(SAN_BUILD) -j $(JOBS) --target all quillon_tests
	cd $(SAN_BUILD) && { ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/lsan.supp \
	  ctest $(CTEST_FLAGS) $(CTEST_REPORT) -j $(SAN_TEST_JOBS); status=$$?; \
	  $(NOT_RUN) "Sanitizer build" tests.xml; exit $$status; }

test: test-plain test-sanitize

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
