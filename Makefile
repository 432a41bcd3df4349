# make play: build and start the game.  make test: build and run every test.
# Both install missing Debian packages first (tools/install-deps.sh).

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: play test bench deps clean format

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

bench: deps
	cmake -S . -B build/release $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DLP_BUILD_BENCH=ON -DLP_BUILD_TESTS=OFF
	cmake --build build/release -j $(JOBS)
	python3 tools/run_benchmarks.py build/release

format:
	find platform game app tools tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
