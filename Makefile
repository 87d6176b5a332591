# Thin wrapper over CMake: make run | test | test-asan | bench | fuzz
JOBS ?= $(shell nproc)
RUN_DIR ?= build/demo-run

.PHONY: all deps build run test test-asan bench fuzz clean

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

# The reader in a scratch copy of the demo, so that Files > Quit never writes
# into the repository.
run: build
	@[ -d $(RUN_DIR) ] || cp -r demo $(RUN_DIR)
	cd $(RUN_DIR) && ../reader/quadrivo

test: build
	scripts/with-x ctest --test-dir build --output-on-failure -j $(JOBS)

test-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	  scripts/with-x ctest --test-dir build-asan --output-on-failure -j $(JOBS)

bench: deps
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench -j $(JOBS)
	scripts/with-x bench/run-all build-bench $(BENCH_ARGS)

fuzz: deps
	fuzz/run $(FUZZ_SECONDS)

clean:
	rm -rf build build-asan build-bench build-fuzz
