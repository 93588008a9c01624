# The two commands a new machine needs: `make run` and `make test`.
BUILD_DIR ?= build
WERROR ?= OFF
CMAKE_FLAGS ?=

.PHONY: build run test check deps pictures clip format bench fuzz

deps:
	@tools/install-deps

build: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DONLYAGAME_WERROR=$(WERROR) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD_DIR)

run: build
	$(BUILD_DIR)/onlyagame

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure

# The unit and scenario rings only: seconds, no X server.
check: build
	ctest --test-dir $(BUILD_DIR) -L 'unit|scenario' --output-on-failure

# Fuzzes the clip reader for FUZZ_SECONDS; what it finds stays in FUZZ_DIR until merged by hand
# (tests/fuzz/run-fuzz merge FUZZ_DIR).
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 3600
fuzz: deps
	tests/fuzz/run-fuzz fuzz $(FUZZ_DIR) $(FUZZ_SECONDS)

bench: build
	@for b in $(BUILD_DIR)/bench/*; do if [ -f "$$b" ] && [ -x "$$b" ]; then "$$b"; fi; done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

# Redraws every picture of resources/pictures and a contact sheet of them.
pictures: build
	$(BUILD_DIR)/tools/pictures/draw-pictures resources --sheet $(BUILD_DIR)/pictures.png

# Redraws the file-deletion clip.
clip: build
	cmake --build $(BUILD_DIR) --target clip
