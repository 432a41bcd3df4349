# make play: build and start the game.  make test: build and run every test.
# Both install missing Debian packages first (tools/install-deps.sh).
# make web: the game as a web page in build/web.  make web-serve: serve it on 127.0.0.1.
# make web-test: play it in headless Chromium as a phone would.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: play test bench fuzz soak deps clean format web web-deps web-serve web-test

deps:
	@./tools/install-deps.sh

# The same settings as the presets in CMakePresets.json (which need Ninja).
build/play/CMakeCache.txt:
	cmake -S . -B build/play $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLP_BUILD_TESTS=OFF

play: deps build/play/CMakeCache.txt
	cmake --build build/play -j $(JOBS) --target lifepath
	./build/play/bin/lifepath $(ARGS)

# The tests build with AddressSanitizer and UndefinedBehaviorSanitizer and with warnings as errors.
# TEST_CMAKE_ARGS are added to its first configure (.ci/run asks for line tables only).
TEST_CMAKE_ARGS ?=
build/test/CMakeCache.txt:
	cmake -S . -B build/test $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DLP_SANITIZE=ON -DLP_WERROR=ON $(TEST_CMAKE_ARGS)

test: deps build/test/CMakeCache.txt
	cmake --build build/test -j $(JOBS)
	cd build/test && ctest --output-on-failure -j $(JOBS) --timeout 600

# Fuzz targets (libFuzzer, clang) on seed corpora taken from content/: each runs FUZZ_SECONDS (a minute by
# default). Findings are written to build/fuzz/findings/.
FUZZ_SECONDS ?= 60
fuzz: deps
	JOBS=$(JOBS) ./tools/fuzz.sh $(FUZZ_SECONDS)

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

# The browser build. Its libraries are compiled once from Debian's source packages into a cache under
# build/web-libs (tools/build-web-libs.sh); the game itself builds in build/web with Emscripten.
WEB_PORT ?= 8080
export NODE_PATH ?= /usr/share/nodejs

web-deps:
	@./tools/install-deps.sh --web

# The page cannot bake nav meshes: the desktop's baker (tools/bake_navmeshes) bakes every scene's into
# build/web-navmesh, which the page packs; a mesh whose content is unchanged is kept as it was. The baker
# of the test build is used when `make test` has built one (as in CI), so the web step builds no second
# desktop game; otherwise the play build's.
WEB_NAVMESH := build/web-navmesh
NAV_BAKER_BUILD := $(if $(wildcard build/test/bin/bake_navmeshes),build/test,build/play)

# Configured every time: a new library cache (another package version) must reach the build.
web: web-deps $(NAV_BAKER_BUILD)/CMakeCache.txt
	cmake --build $(NAV_BAKER_BUILD) -j $(JOBS) --target bake_navmeshes
	./$(NAV_BAKER_BUILD)/bin/bake_navmeshes content $(WEB_NAVMESH) | tail -n 1
	libs=$$(./tools/build-web-libs.sh $(JOBS) | tail -n 1) && \
	  emcmake cmake -S . -B build/web $(GENERATOR) -DCMAKE_BUILD_TYPE=MinSizeRel -DLP_BUILD_TESTS=OFF \
	    -DLP_WEB_LIBS=$$libs -DLP_WEB_NAVMESHES=$(CURDIR)/$(WEB_NAVMESH) -DCMAKE_CROSSCOMPILING_EMULATOR= >/dev/null
	cmake --build build/web -j $(JOBS) --target lifepath
	@du -cb build/web/index.html build/web/lifepath.js build/web/lifepath.wasm build/web/lifepath.data \
	  build/web/navigation.js build/web/recast-navigation.wasm.js build/web/recast-navigation.wasm.wasm | \
	  awk 'END {printf "build/web: the page is %.1f MB\n", $$1 / 1e6}'

web-serve: web
	@echo "Serving the game on http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops)"
	cd build/web && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

web-test: web
	node web/browser-test.mjs build/web build/web/test-screens

format:
	find platform game app tools tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
