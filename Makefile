# The two commands of the README do all the set-up on a fresh machine:
#   make play   installs what is missing, builds the game and plays it
#   make test   installs what is missing, builds the sanitizer build and runs every test
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 20
FUZZ_EACH_SECONDS ?= 5
PLAY_ARGS ?=

SOAK_SECONDS ?= 7200

.PHONY: deps build play test test-only fuzz bench soak clean

deps:
	bash tools/install-deps.sh

build: deps
	cmake --preset release
	cmake --build build/release -j $(JOBS) --target tidytides

play: build
	bash tools/play.sh $(PLAY_ARGS)

test: deps test-only fuzz

test-only:
	cmake --preset debug
	cmake --build build/debug -j $(JOBS)
	ctest --test-dir build/debug --output-on-failure -j $(JOBS)

fuzz:
	bash tools/run-fuzz.sh $(FUZZ_SECONDS) $(FUZZ_EACH_SECONDS)

bench: deps
	cmake --preset release -DTT_BUILD_TESTS=OFF
	cmake --build build/release -j $(JOBS)
	bash tools/run-bench.sh

# A long autoplay run of the sanitizer build with the invariants checked every frame.
soak: deps
	bash tools/soak.sh $(SOAK_SECONDS)

clean:
	rm -rf build
