# Thin wrapper over the CMake presets. Every target installs missing system packages first.
PRESET ?= default
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc)

.PHONY: all deps configure build programs run test pictures bench clean format test-sanitize fuzz package

all: build

deps:
	@scripts/install-deps

configure: deps
	@test -f $(BUILD_DIR)/build.ninja || cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

# The two programs only: the window opens without waiting for the tests, benchmarks and tools.
PROGRAMS := quelvane quelvane-cli

programs: configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target $(PROGRAMS)

run: programs
	$(BUILD_DIR)/app/quelvane

test: build
	ctest --preset $(PRESET) -j $(JOBS)

# The README's pictures in docs/: the chart from the command line, the window on a virtual X server
# (xvfb, xdotool and imagemagick).
pictures: programs
	scripts/screenshot-chart $(BUILD_DIR)/cli/quelvane-cli
	scripts/screenshot-main $(BUILD_DIR)/app/quelvane

# The Debian package (CPack) in $(BUILD_DIR): quelvane_VERSION_ARCH.deb.
package: build
	cd $(BUILD_DIR) && cpack -G DEB

# The Windows build, cross-compiled from Debian's own Qt sources (not part of test or CI: its first
# run builds a static Qt for about 45 minutes): build/windows/dist/ holds quelvane.exe,
# quelvane-cli.exe and the installer quelvane-1.0.0-setup.exe.
.PHONY: windows windows-test
windows:
	scripts/windows-build

# Its figures against this build's under wine, on the generated cases of scripts/windows-cases
# (scripts/windows-compare), and a picture of its main window under wine.
windows-test: programs
	scripts/windows-build programs
	scripts/windows-test $(BUILD_DIR)/cli/quelvane-cli

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

# The core, the command line and their tests under AddressSanitizer and UndefinedBehaviorSanitizer
# (GCC), with a short run of every fuzz target among the tests: each target built with a replay of
# its seeds (fuzz/corpus) and a fixed series of mutations of them (the tests fuzz.NAME), so that no
# second build is needed. The build is -O1 with line tables only (the sanitizers' usual flags), and
# the tests take their light workload (QUELVANE_TEST_WORKLOAD=light, set by the test preset): the
# instrumented build and run stay within a CI run on two cores. The presets are applied on every
# run, so that a build folder made before a change of the presets' flags gets them.
test-sanitize: deps
	@cmake --preset sanitize >/dev/null
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# Every libFuzzer target (clang) for FUZZ_SECONDS each.
FUZZ_SECONDS ?= 60
fuzz: deps
	@cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	scripts/run-fuzzers build/fuzz $(FUZZ_SECONDS)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
