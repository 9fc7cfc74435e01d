# The two commands of the README:
#   make run    builds and starts the game (a window when a display exists, else the headless demo)
#   make test   builds everything and runs every test
# JOBS=N sets how many compiles and tests run at once (default: one per core).
PRESET ?= default
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Compiles go through ccache when it is installed (scripts/bootstrap installs it): its cache lives
# outside the clone, so a second build of the same sources (another preset's unchanged files, the
# next CI run) compiles only what changed. Read by CMake when a build folder is first configured.
ifneq ($(shell command -v ccache 2>/dev/null),)
export CMAKE_C_COMPILER_LAUNCHER ?= ccache
export CMAKE_CXX_COMPILER_LAUNCHER ?= ccache
endif

.PHONY: all bootstrap configure build run test package format format-check bench asan clean fuzz fuzz-replay web-deps web web-run web-test

all: build

bootstrap:
	@./scripts/bootstrap

configure: bootstrap
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) --parallel $(JOBS)
	@ln -sf $(BUILD_DIR)/compile_commands.json compile_commands.json

run: build
	@$(BUILD_DIR)/app/murel $(ARGS)

test: build
	@ctest --preset $(PRESET) --parallel $(JOBS)

# The Debian package of the install (build/PRESET/package/murel_VERSION_ARCH.deb).
package: build
	@cd $(BUILD_DIR) && cpack

# make format applies .clang-format to every C++ file in git; make format-check lists the files
# it would change and fails if there are any.
FORMAT_FILES = git ls-files -z '*.cpp' '*.h'
format:
	@$(FORMAT_FILES) | xargs -0 clang-format -i
format-check:
	@$(FORMAT_FILES) | xargs -0 clang-format --dry-run --Werror 2>&1 | grep -o '^[^:]*\.\(cpp\|h\)' | sort -u | \
	  awk '{ print "needs formatting: " $$0; n++ } END { exit n > 0 }'

# Every benchmark program, then one table of all their ratios (median of CPU times, with spread).
bench: build
	@table=$$(mktemp); \
	for b in $(BUILD_DIR)/bench/*_bench; do [ -x "$$b" ] && MUREL_BENCH_TABLE=$$table "$$b"; done; \
	echo; echo "| ratio | median | spread | runs |"; echo "|---|---|---|---|"; cat $$table; rm -f $$table

asan:
	@$(MAKE) test PRESET=asan

clean:
	@rm -rf build compile_commands.json

# make fuzz TARGET=NAME_fuzz [RUNS=N]: builds the libFuzzer targets with clang and runs one.
fuzz: bootstrap
	@cmake --preset fuzz >/dev/null && cmake --build --preset fuzz --target $(TARGET)
	@mkdir -p build/fuzz/corpus-$(TARGET)
	@build/fuzz/fuzz/$(TARGET) -runs=$(or $(RUNS),100000) build/fuzz/corpus-$(TARGET) fuzz/corpus/$(patsubst %_fuzz,%,$(TARGET))

# make fuzz-replay: builds the game, the tool and the fuzz targets with the fuzz preset (clang,
# sanitizers and coverage in every library; the build runs the content generators and packs the
# records under the sanitizers too) and runs each libFuzzer target once over its committed
# corpus. The tests are left out there: make test PRESET=libcxx builds and runs them with clang.
fuzz-replay: bootstrap
	@cmake --preset fuzz >/dev/null && cmake --build --preset fuzz
	@for t in build/fuzz/fuzz/*_fuzz; do \
	  n=$$(basename $$t _fuzz); \
	  $$t -runs=0 fuzz/corpus/$$n >build/fuzz/replay-$$n.log 2>&1 || { tail -30 build/fuzz/replay-$$n.log; exit 1; }; \
	  echo "$$n: $$(grep -o 'Done [0-9]* runs' build/fuzz/replay-$$n.log)"; \
	done

# make web-deps: the browser build's libraries, built for WebAssembly from Debian's sources once and
# kept in ~/.cache/murel-web (MUREL_WEB_CACHE) by version.
web-deps:
	@./scripts/bootstrap web
	@./scripts/web-deps

# make web: the game for the browser in build/web (page, JavaScript, WebAssembly, packed content).
# The desktop build's murel-tool packs the content; the libraries come from make web-deps.
WEB_PORT ?= 8022
web: web-deps configure
	@cmake --build --preset $(PRESET) --target murel_assets murel_records murel_sounds murel_textures
	@prefixes=$$(./scripts/web-deps --print-prefixes) && \
	  NODE_PATH=/usr/share/nodejs emcmake cmake --preset web -DMUREL_WEB_PREFIXES="$$prefixes" \
	    -DMUREL_WEB_ASSETS=$(CURDIR)/$(BUILD_DIR)/assets >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build --preset web

# make web-run: serves build/web on 127.0.0.1 (WEB_PORT, default 8022; WEB_HOST=0.0.0.0 for a
# phone on the same network) until stopped.
WEB_HOST ?= 127.0.0.1
web-run: web
	@node web/serve.mjs build/web $(WEB_PORT) $(WEB_HOST)

# make web-test: headless Chromium plays the page: the story to both endings by touch, and fingers
# from outside (DevTools touch events) on the menu, the joystick, the Look pad, pause, a reload and
# a second tab. Pictures go to build/web-test.
web-test: web
	@cd web && node --test tests/
