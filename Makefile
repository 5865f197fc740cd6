# Tethermoon: the commands a player, a tester and a packager need.
#   make run          install what playing needs, build the game, play in a window (ARGS= to change options)
#   make build        build the game only (never its tests, benchmarks or tools); also plain `make`
#   make test         install what testing needs, build everything, run every test under a virtual X server
#   make check        the edit-build-test loop: build and run the unit and GL tests alone,
#                     installing only what they need
#   make deps-play    install what playing needs (tools/install-deps.sh play)
#   make deps-check   install what the unit and GL tests need as well (tools/install-deps.sh check)
#   make deps-test    install what every test, benchmarking and packaging need as well
#   make fuzz         the bitmap reader and the WAV check under libFuzzer, FUZZ_SECONDS each,
#                     in $(BUILD)/fuzz (FUZZ_BUILD)
#   make bench        the benchmarks, optimised, under their own virtual X server
#   make soak         the game played with random input for SOAK_SECONDS, sanitized then optimised
#   make screenshots  the README's pictures, into docs/
#   make package      the Debian package, from a build folder of its own ($(BUILD)/package)
# BUILD (default build) names the build folder; JOBS the parallel jobs.

BUILD   ?= build
ARGS    ?= -window
FUZZ_SECONDS ?= 60
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
XVFB    := xvfb-run -a -s "-screen 0 1280x1024x24 -noreset"

.PHONY: all build run test check deps-play deps-check deps-test fuzz package bench soak screenshots

all: build

deps-play:
	@bash tools/install-deps.sh play

deps-check:
	@bash tools/install-deps.sh check

deps-test:
	@bash tools/install-deps.sh test

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

# The build folder's settings stay as they are: a folder that `make test` set up keeps its tests.
build: deps-play $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target tethermoon

run: build
	./$(BUILD)/tethermoon $(ARGS)

test: deps-test
	cmake -S . -B $(BUILD) -DTETHERMOON_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	$(XVFB) ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS)

# The edit-build-test loop: the same build folder as `make test`, but only the unit and
# GL tests are built and run, under a virtual X server of their own, and only what they
# need is installed. A run that finds no test fails.
check: deps-check
	cmake -S . -B $(BUILD) -DTETHERMOON_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS) --target unit_tests gl_tests
	$(XVFB) ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS) -L '^(unit|gl)$$'

# The bitmap reader and the WAV check under libFuzzer, each for FUZZ_SECONDS (default 60),
# built and run in FUZZ_BUILD with copies of the seed corpora: the checkout stays as it was.
FUZZ_BUILD ?= $(BUILD)/fuzz
fuzz: deps-test
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_BUILD=$(FUZZ_BUILD) bash fuzz/run.sh

# The benchmarks: an optimised build in build/bench-release, run in the game's window
# and then in its full screen, each under a virtual X server of its own with software
# GL; the JSON of the runs in build/bench.json and build/bench-full-screen.json.
bench: deps-test
	bash tools/bench.sh

# The real game played with random input under Xvfb, sanitized and then optimised.
SOAK_SECONDS ?= 300
soak: deps-test
	SOAK_SECONDS=$(SOAK_SECONDS) BUILD=$(BUILD) bash tools/soak.sh

# The README's pictures of the title screen and a stage in play, into docs/.
screenshots: build
	BUILD=$(BUILD) bash tools/screenshots.sh

# The Debian package, with the layout Debian gives games, in $(BUILD)/package/.
package: deps-test
	bash tools/package.sh . $(BUILD)/package $(JOBS)
