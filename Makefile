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
	cd $(RUN_DIR) && ../reader/forms/quadrivo

test: build
	scripts/with-x ctest --test-dir build --output-on-failure -j $(JOBS)

# The unit tests keep whole allocation stacks. The GUI tests cut each one to
# the function that allocated, so that scripts/lsan.supp hides only what GTK
# and the libraries under it allocate themselves: with whole stacks, a leak of
# ours inside any GTK callback has GLib frames below it and would be hidden
# too. The end-to-end tests are left to `make test`.
test-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir build-asan --output-on-failure -j $(JOBS) -L unit
	ASAN_OPTIONS=detect_leaks=1:malloc_context_size=2 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	  scripts/with-x ctest --test-dir build-asan --output-on-failure -j $(JOBS) -LE 'unit|e2e'

bench: deps
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench -j $(JOBS)
	scripts/with-x bench/run-all build-bench $(BENCH_ARGS)

# Each target for FUZZ_SECONDS (60 when unset); see fuzz/README.md.
fuzz: deps
	fuzz/run $(FUZZ_SECONDS)

clean:
	rm -rf build build-asan build-bench build-fuzz
