# The two commands of the README:
#   make run    builds and starts the game (a window when a display exists, else the headless demo)
#   make test   builds everything and runs every test
PRESET ?= default
BUILD_DIR := build/$(PRESET)

.PHONY: all bootstrap configure build run test bench asan clean fuzz

all: build

bootstrap:
	@./scripts/bootstrap

configure: bootstrap
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)
	@ln -sf $(BUILD_DIR)/compile_commands.json compile_commands.json

run: build
	@$(BUILD_DIR)/app/murel $(ARGS)

test: build
	@ctest --preset $(PRESET)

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
