.PHONY: build run run-phone test lint tidy format bench fuzz sanitize setup configure display
.NOTPARALLEL:

CXX_FILES = git ls-files -co --exclude-standard '*.cpp' '*.h' | xargs ls -d 2>/dev/null
# A display of its own, so that tests never touch the user's desktop.
ON_TEST_DESKTOP = xvfb-run -a -s '-screen 0 1920x1200x24'

build: configure
	cmake --build build

run: display build
	build/bin/veltra-sandbox

run-phone: display build
	build/bin/veltra-sandbox --phone

test: build lint
	ctest --test-dir build --output-on-failure -j 8
	npm run --silent test
	$(ON_TEST_DESKTOP) npm run --silent e2e

lint: setup
	$(CXX_FILES) | xargs clang-format --dry-run -Werror
	npm run --silent lint
	npm run --silent typecheck

tidy: build
	run-clang-tidy-19 -quiet -p build -extra-arg=-Wno-everything '^$(CURDIR)/(src|tools)/.*(?<!_test)\.cpp$$'

format: setup
	$(CXX_FILES) | xargs clang-format -i
	npm run --silent format

bench: build
	cmake --build build --target core_benchmarks
	$(ON_TEST_DESKTOP) node bench/run.mjs

fuzz: setup
	cmake --preset fuzz
	cmake --build build/fuzz --target veltra-fuzz
	tests/fuzz/run.sh

# The fault runs make one call at a time, so they hold nothing for the thread sanitizer.
sanitize: setup
	cmake --preset asan && cmake --build build/asan --target core_tests
	ctest --test-dir build/asan --output-on-failure -j 8
	cmake --preset tsan && cmake --build build/tsan --target core_tests
	ctest --test-dir build/tsan --output-on-failure -j 8 -E faults

setup:
	@scripts/setup.sh

configure: setup
	@test -f build/build.ninja || cmake --preset release

display:
	@test -n "$$DISPLAY$$WAYLAND_DISPLAY" || { echo "There is no display to open the window on: run this from a desktop session." >&2; exit 1; }
