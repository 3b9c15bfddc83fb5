# make help         this list (plain `make` too)
# make play         install what is needed, build, start the game (no display: the headless demo)
# make test         install, build, run the normal, sanitizer and browser suites; ends with one line on each
# make build        install and build into build/
# make bench        install, build and run the benchmarks
# make bench-peers  the racked level's frame rate beside foobillardplus and billard-gl (skipped when missing)
# make format       clang-format the sources
# make install      build and install into PREFIX (default /usr/local), under DESTDIR if set
# make uninstall    remove what the last `make install` installed
# make package      build the Debian package build/cueless_<version>_<arch>.deb
# make fuzz         fuzz the preference reader, the script checker and the replay reader, FUZZ_SECONDS (600) each
# make soak-saves   1,000 SIGKILLs during a game that saves every frame, and the figures
# make float-sweep  every finite 32-bit float through the preference file's text
# make autopilot-table  play `cueless demo --seeds 30` and write its table into docs/AUTOPILOT.md
# make soak         every mode for SOAK_SECONDS (7200) of game time under the autopilot; SOAK_MODES picks some
# make soak-asan    the same on the sanitizer build
# make web          the browser build in build-web/, SDL2 and Bullet built once from Debian's sources
# make serve-web    serve the page on http://WEB_HOST:WEB_PORT (127.0.0.1:8080; WEB_HOST=0.0.0.0 for a phone)
# make test-web     play the page in headless Chromium (tests/web)
# make fps-web      the page's frame rate in Chromium on each GL path, for a phone, a tablet and 1280x720
# make clean        remove the builds, but keep the browser's SDL2 and Bullet (rm -rf build-web/deps)
# The normal build skips debug information and the sanitizer build keeps line
# tables only, so that both builds fit a CI run on two cores.

BUILD      ?= build
ASAN_BUILD ?= build-asan
GENERATOR  := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
JOBS       ?= $(shell nproc)
PREFIX     ?= /usr/local

.PHONY: help deps build build-asan test test-normal test-asan play bench bench-peers format clean install uninstall package
.DEFAULT_GOAL := help

help:
	@sed -n 's/^# \(make [a-z-]*  \)/\1/p' $(firstword $(MAKEFILE_LIST))

deps:
	@bash scripts/install-deps.sh

build: deps
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD) $(GENERATOR) \
	  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	@[ -f $(ASAN_BUILD)/CMakeCache.txt ] || cmake -S . -B $(ASAN_BUILD) $(GENERATOR) \
	  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCUELESS_SANITIZE=ON -DCUELESS_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# Each suite runs even when one before it failed, so that the last line sums up all three.
test:
	@bash scripts/run-suites.sh "$(MAKE)"

# The tests' windows under Xvfb have no session bus: SDL's video start would fork dbus-launch to
# make one, and a fork beside the game's running threads can hang the sanitizer build's child.
test-normal test-asan soak soak-asan: export DBUS_SESSION_BUS_ADDRESS ?= disabled:

test-normal: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: build-asan
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# With no display the window would open on nothing and never end: show the autopilot's demo instead.
play: build
	@if [ -z "$${DISPLAY}$${WAYLAND_DISPLAY}" ] || [ "$${SDL_VIDEODRIVER:-}" = offscreen ] || \
	    [ "$${SDL_VIDEODRIVER:-}" = dummy ]; then \
	  echo "No display here, so no window: the autopilot plays every mode headless instead (cueless demo)."; \
	  ./$(BUILD)/cueless demo; \
	else \
	  ./$(BUILD)/cueless; \
	fi

# The drawing ones run on Xvfb's Mesa twice: llvmpipe on every core, then on two (docs/PERFORMANCE.md).
bench: build
	./$(BUILD)/cueless_bench --benchmark_filter='-Render|Window|FramePacing'
	for threads in $$(nproc) 2; do LP_NUM_THREADS=$$threads xvfb-run -a -s "-screen 0 1920x1080x24" \
	  ./$(BUILD)/cueless_bench --benchmark_filter='Render|ColdStartWindow'; done
	for shown in BM_PeakMemoryWindow BM_FramePacing; do xvfb-run -a -s "-screen 0 1920x1080x24" \
	  ./$(BUILD)/cueless_bench --benchmark_filter=$$shown; done

bench-peers: build
	bash scripts/bench-peers.sh $(BUILD)

install: build
	DESTDIR="$(DESTDIR)" bash packaging/install.sh $(BUILD) "$(PREFIX)"

uninstall:
	@bash packaging/uninstall.sh $(BUILD)/installed_files.txt

package: build
	cmake --build $(BUILD) --target package

FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 600
FUZZ_FLAGS   := -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -Isrc

.PHONY: fuzz soak-saves float-sweep

fuzz: deps
	@bash scripts/install-deps.sh fuzz
	@mkdir -p $(FUZZ_BUILD)
	clang++ $(FUZZ_FLAGS) tests/fuzz/prefs_text_fuzz.cpp src/engine/prefs/PrefsText.cpp -o $(FUZZ_BUILD)/prefs_text_fuzz
	clang++ $(FUZZ_FLAGS) tests/fuzz/sim_script_fuzz.cpp src/app/host/SimScript.cpp -o $(FUZZ_BUILD)/sim_script_fuzz
	clang++ $(FUZZ_FLAGS) tests/fuzz/replay_fuzz.cpp src/app/host/Replay.cpp src/core/Input.cpp src/core/Math.cpp \
	  -o $(FUZZ_BUILD)/replay_fuzz
	bash tests/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Only the figures, and a failure's details if there is one.
soak-saves: build
	@CUELESS_SAVE_KILLS=1000 ./$(BUILD)/test_engine_prefs --gtest_filter='CrashSafeSave.*' --gtest_brief=1

float-sweep: build
	CUELESS_FLOAT_SWEEP=full ./$(BUILD)/test_engine_prefs --gtest_filter='FloatSweep.*'

format:
	@find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

# The browser build goes too, but not its SDL2 and Bullet (WEB_BUILD/deps, minutes to rebuild).
clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
	@[ ! -d $(WEB_BUILD) ] || find $(WEB_BUILD) -mindepth 1 -maxdepth 1 ! -name deps -exec rm -rf {} +

# The autopilot's table: `cueless demo` (DEMO_ARGS) written into docs/AUTOPILOT.md between its markers.
DEMO_ARGS ?= --seeds 30

.PHONY: autopilot-table

autopilot-table: build
	bash scripts/autopilot-table.sh ./$(BUILD)/cueless $(DEMO_ARGS)

# The soak: the autopilot and random input, each physics step checked (docs/RELIABILITY.md);
# SOAK_MODES is a comma-separated list of scene names.
SOAK_SECONDS ?= 7200
SOAK_MODES   ?=
SOAK_ENV     := CUELESS_SOAK_SECONDS=$(SOAK_SECONDS) $(if $(SOAK_MODES),CUELESS_SOAK_MODES=$(SOAK_MODES))

.PHONY: soak soak-asan

soak: build
	$(SOAK_ENV) ./$(BUILD)/test_app --gtest_filter='Soak.EveryMode*'

soak-asan: build-asan
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  $(SOAK_ENV) ./$(ASAN_BUILD)/test_app --gtest_filter='Soak.EveryMode*'

WEB_BUILD ?= build-web
WEB_PORT  ?= 8080
WEB_HOST  ?= 127.0.0.1
WEB_PAGE  := index.html cueless.js cueless.wasm

.PHONY: web serve-web test-web fps-web

# Debian's emscripten finds its JavaScript helpers there, whichever Node runs them.
web serve-web test-web fps-web: export NODE_PATH := /usr/share/nodejs

web: deps
	@bash scripts/install-deps.sh web
	bash scripts/build-web-deps.sh $(WEB_BUILD)/deps $(JOBS)
	@[ -f $(WEB_BUILD)/CMakeCache.txt ] || emcmake cmake -S . -B $(WEB_BUILD) -G Ninja \
	  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"
	cmake --build $(WEB_BUILD) -j $(JOBS) --target cueless

# Only the page's own files, from a folder of their own: the build folder beside them holds the
# cache, the objects and the paths of this machine. WEB_HOST=0.0.0.0 lets a phone on the same
# network open it at this machine's address.
serve-web: web
	@rm -rf $(WEB_BUILD)/page && mkdir -p $(WEB_BUILD)/page
	@cp $(addprefix $(WEB_BUILD)/,$(WEB_PAGE)) $(WEB_BUILD)/page/
	@if [ "$(WEB_HOST)" = 0.0.0.0 ]; then for address in $$(hostname -I); do case $$address in \
	  *:*) ;; *) echo "open http://$$address:$(WEB_PORT)/ on a phone on this network" ;; esac; done; \
	else echo "open http://$(WEB_HOST):$(WEB_PORT)/"; fi
	python3 -m http.server $(WEB_PORT) --bind $(WEB_HOST) --directory $(WEB_BUILD)/page

# The desktop build too: the browser's level is set beside its screenshot.
test-web: web build
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	node tests/web/browser_test.mjs $(WEB_BUILD) $(BUILD)/cueless

fps-web: web
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	node tests/web/frame_rate.mjs $(WEB_BUILD)
