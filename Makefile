# make play: build and start the game.  make test: build and run every test.
# Both install missing Debian packages first (tools/install-deps.sh).

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: play test bench fuzz soak deps clean format

deps:
	@./tools/install-deps.sh

# The same settings as the presets in CMakePresets.json (which need Ninja).
build/play/CMakeCache.txt:
	cmake -S . -B build/play $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLP_BUILD_TESTS=OFF

play: deps build/play/CMakeCache.txt
	cmake --build build/play -j $(JOBS) --target lifepath
	./build/play/bin/lifepath $(ARGS)

# The tests build with AddressSanitizer and UndefinedBehaviorSanitizer and with warnings as errors.
build/test/CMakeCache.txt:
	cmake -S . -B build/test $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DLP_SANITIZE=ON -DLP_WERROR=ON

test: deps build/test/CMakeCache.txt
	cmake --build build/test -j $(JOBS)
	cd build/test && ctest --output-on-failure -j $(JOBS) --timeout 600

# Fuzz targets (libFuzzer, clang) on seed corpora taken from content/: each runs FUZZ_SECONDS (a minute by
# default). Findings are written to build/fuzz/findings/.
FUZZ_SECONDS ?= 60
fuzz: deps
	./tools/fuzz.sh $(FUZZ_SECONDS)

# The monkey for far longer than the test suite plays it: SOAK_SECONDS on the front end and SOAK_LEVEL_SECONDS
# on each level, with a new seed each time unless SOAK_SEED is given.
SOAK_SECONDS ?= 900
SOAK_LEVEL_SECONDS ?= 120
SOAK_SEED ?= $(shell date +%s)
soak: deps build/test/CMakeCache.txt
	cmake --build build/test -j $(JOBS) --target lifepath
	./build/test/bin/lifepath --headless --quiet --data-dir build/test/soak/frontend --seed $(SOAK_SEED) --monkey $(SOAK_SECONDS)
	./build/test/bin/lifepath --headless --quiet --data-dir build/test/soak/levels --seed $(SOAK_SEED) \
	    --monkey $(SOAK_LEVEL_SECONDS) --monkey-levels 1-30

bench: deps
	cmake -S . -B build/release $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DLP_BUILD_BENCH=ON -DLP_BUILD_TESTS=OFF
	cmake --build build/release -j $(JOBS)
	python3 tools/run_benchmarks.py build/release

format:
	find platform game app tools tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
