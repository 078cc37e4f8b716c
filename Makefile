# The two commands a new user needs: `make play` and `make test`.
JOBS      ?= $(shell nproc)
RELEASE   := build/release
SANITIZE  := build/asan
ARGS      ?=
CMAKE_GEN := -G Ninja
# ccache keys on paths relative to the checkout, so clones and worktrees share hits.
export CCACHE_BASEDIR ?= $(CURDIR)

.PHONY: play test setup build build-asan test-release test-asan bench format clean screenshots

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

# A picture of each environment for the README (the game under Xvfb).
screenshots: build
	@sh tools/screenshots.sh $(RELEASE)/bin/ridgeline docs/screenshots

bench: build
	@for b in $(RELEASE)/bin/bench_*; do echo "== $$b"; $$b; done

format:
	@find src tests bench tools -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
