# Every target does the whole set-up on a fresh machine: install the
# Debian packages, configure, build, then run.
PRESET ?= dev
ARGS ?=

.PHONY: all deps configure build run screenshots test bench clean

all: build

deps:
	@tools/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

run: build
	tools/run-game.sh ./build/$(PRESET) --dev-login $(ARGS)

# The pictures docs/ shows: the login road, drawn off screen.
screenshots: build
	tools/screenshots.sh ./build/$(PRESET) docs/screenshots

test: build
	ctest --preset $(PRESET)

bench:
	@$(MAKE) --no-print-directory build PRESET=release
	@for b in ./build/release/bench/*_bench; do echo "== $$b"; $$b || exit 1; done

clean:
	rm -rf build
