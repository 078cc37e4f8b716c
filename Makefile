# The two commands a new user needs: `make play` and `make test`.
JOBS      ?= $(shell nproc)
RELEASE   := build/release
SANITIZE  := build/asan
FUZZ      := build/fuzz
SECONDS   ?= 60
FUZZ_PARALLEL ?= 1
ARGS      ?=
CMAKE_GEN := -G Ninja
# ccache keys on paths relative to the checkout, so clones and worktrees share hits.
export CCACHE_BASEDIR ?= $(CURDIR)

.PHONY: play test setup build build-asan test-release test-asan bench bench-compare fuzz build-fuzz format clean install uninstall screenshots
# Where `make install` puts the game (bin/, share/); `make uninstall` takes the same PREFIX.
PREFIX    ?= /usr/local

setup:
	@sh tools/setup.sh

build: setup
	@cmake -S . -B $(RELEASE) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release > /dev/null
	@cmake --build $(RELEASE) -j $(JOBS)

build-asan: setup
	@cmake -S . -B $(SANITIZE) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DRIDGELINE_SANITIZE=ON -DRIDGELINE_BENCH=OFF > /dev/null
	@cmake --build $(SANITIZE) -j $(JOBS)

play: build
	@$(RELEASE)/bin/ridgeline $(ARGS)

test-release: build
	@cd $(RELEASE) && ctest --output-on-failure -j $(JOBS) --timeout 600

test-asan: build-asan
	@cd $(SANITIZE) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 900

test: test-release test-asan

install: build
	@cmake --install $(RELEASE) --prefix $(PREFIX)

uninstall:
	@cmake -DMANIFEST=$(RELEASE)/install_manifest.txt -DPREFIX=$(PREFIX) -P cmake/Uninstall.cmake

# A picture of each environment for the README (the game under Xvfb).
screenshots: build
	@sh tools/screenshots.sh $(RELEASE)/bin/ridgeline docs/screenshots

bench: build
	@for b in $(RELEASE)/bin/bench_*; do echo "== $$b"; $$b; done

# The game's windowed level run beside Debian's Cube 2 client for the same seconds, at 1280x720
# under Xvfb in software GL, on all cores and on two (COMPARE_PIN, default 0,1). Installs Cube 2
# with apt-get when it is missing; not part of `make test`. COMPARE_RUNS (3), COMPARE_FRAMES
# (1200) and COMPARE_MAP (colos) set the runs.
bench-compare: build
	@sh bench/compare/bench_compare.sh $(RELEASE)/bin/ridgeline

# Fuzz targets (clang + libFuzzer, installed on demand); each runs SECONDS seconds, FUZZ_PARALLEL
# of them at a time. Findings land in build/fuzz/findings/. Not part of `make test`.
build-fuzz: setup
	@sh tools/setup_fuzz.sh
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DRIDGELINE_FUZZ=ON -DRIDGELINE_TESTS=OFF -DRIDGELINE_BENCH=OFF > /dev/null
	@cmake --build $(FUZZ) -j $(JOBS) --target fuzz_targets

fuzz: build-fuzz
	@sh tools/run_fuzz.sh $(FUZZ) $(SECONDS) $(FUZZ_PARALLEL)

format:
	@find src tests bench tools -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
