# Every target does the whole set-up on a fresh machine: install the
# Debian packages, configure, build, then run.
PRESET ?= dev
ARGS ?=

.PHONY: all deps configure build run screenshots test bench fuzz clean

all: build

deps:
	@tools/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

run: build
	tools/run-game.sh ./build/$(PRESET) --dev-login $(ARGS)

# The pictures docs/ shows: the login road and the first card (course map,
# battle, and a lesson when the road reaches one), drawn off screen with their 3D scenes.
screenshots: build
	tools/screenshots.sh ./build/$(PRESET) docs/screenshots

test: build
	ctest --preset $(PRESET)

bench:
	@$(MAKE) --no-print-directory build PRESET=release
	@for b in ./build/release/bench/*_bench; do echo "== $$b"; $$b || exit 1; done

# Every fuzz target of the Clang fuzz build, FUZZ_SECONDS each (see tests/fuzz/).
FUZZ_SECONDS ?= 300
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz
	tests/fuzz/run_fuzzers.sh ./build/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build
