# The two commands a new machine needs: `make run` and `make test`.
BUILD_DIR ?= build
WERROR ?= OFF
CMAKE_FLAGS ?=

.PHONY: build run test check deps deps-program build-all pictures clip format bench fuzz sanitize sanitize-build package package-test

# What building and running the program needs; everything the rings, the
# package test, fuzzing, the benchmarks and the demo need on top.
deps-program:
	@tools/install-deps program
deps:
	@tools/install-deps program package development

# Run after the packages are in: a test set installed since the last run is
# found then.
CONFIGURE = cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DONLYAGAME_WERROR=$(WERROR) $(CMAKE_FLAGS) >/dev/null

# The program alone: what a person who wants to see the show waits for.
build: deps-program
	@$(CONFIGURE)
	@cmake --build $(BUILD_DIR) --target onlyagame

run: build
	$(BUILD_DIR)/onlyagame

# Every target: the program, the tests, the benchmarks, the tools.
build-all: deps
	@$(CONFIGURE)
	@cmake --build $(BUILD_DIR)

test: build-all
	ctest --test-dir $(BUILD_DIR) --output-on-failure

# The unit and scenario rings only: seconds, no X server.
check: build-all
	ctest --test-dir $(BUILD_DIR) -L 'unit|scenario' --output-on-failure

# The unit and scenario rings, and one whole untraced run of the program on a real X server,
# under AddressSanitizer, LeakSanitizer and UBSan in a build of their own. The run's screens'
# lengths are only reported: sanitized code is slower. The fuzz replay is left out: it is clang's own
# build with these sanitizers already, and the unit ring of `make test` runs it.
# SANITIZE_JOBS=1 keeps the build to one core on a busy machine.
# The kernel lock of this build leaves the sanitizers' runtime what it needs, decided when the
# build is configured (ONLYAGAME_SANITIZER_BUILD): ptrace, with which LeakSanitizer stops every
# thread at exit; the per-thread Landlock step (TCP rules, abstract-socket and signal scopes), whose
# separate domain on each thread would keep that ptrace out; and writing reports beneath
# $(SANITIZE_FINDINGS). Of Debian's hardening (cmake/Hardening.cmake) it goes without
# _FORTIFY_SOURCE, whose checked copies of the string and memory functions hide faults from
# AddressSanitizer's own interceptors.
SANITIZE_DIR ?= build-sanitize
SANITIZE_JOBS ?=
SANITIZE_FLAGS := -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
SANITIZE_FINDINGS := $(CURDIR)/$(SANITIZE_DIR)/findings
# $(call sanitize_env,EXTRA): the sanitizers' options, with EXTRA common to all of them.
sanitize_env = ASAN_OPTIONS=halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1$(1) \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1$(1) \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitize/lsan.supp:print_suppressions=0$(1)
# sanitize-build only compiles that build: CI starts it in the background while the rings run.
sanitize-build: deps
	@cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG='-g -O1' \
		-DCMAKE_CXX_FLAGS='$(SANITIZE_FLAGS)' -DCMAKE_EXE_LINKER_FLAGS='$(SANITIZE_FLAGS)' \
		-DCMAKE_SHARED_LINKER_FLAGS='$(SANITIZE_FLAGS)' -DCMAKE_MODULE_LINKER_FLAGS='$(SANITIZE_FLAGS)' \
		-DONLYAGAME_SANITIZER_BUILD=ON -DONLYAGAME_SANITIZER_REPORTS=$(SANITIZE_FINDINGS) \
		-DONLYAGAME_WERROR=$(WERROR) $(CMAKE_FLAGS) >/dev/null
	$(call sanitize_env,) cmake --build $(SANITIZE_DIR) $(if $(SANITIZE_JOBS),-j $(SANITIZE_JOBS))
sanitize: sanitize-build
	$(call sanitize_env,) ctest --test-dir $(SANITIZE_DIR) -L 'unit|scenario' -E '^avi_fuzz_replay$$' --output-on-failure
	@# The end-to-end test keeps none of the program's output: reports go to files.
	@rm -rf $(SANITIZE_FINDINGS) && mkdir -p $(SANITIZE_FINDINGS)
	$(call sanitize_env,:log_path=$(SANITIZE_FINDINGS)/report) TIMELINE=report \
		ctest --test-dir $(SANITIZE_DIR) -R '^e2e\.scenario\.openbox-picom$$' --output-on-failure \
		|| { cat $(SANITIZE_FINDINGS)/* 2>/dev/null; exit 1; }
	@if [ -n "$$(ls $(SANITIZE_FINDINGS))" ]; then cat $(SANITIZE_FINDINGS)/*; exit 1; fi

# Fuzzes the clip reader for FUZZ_SECONDS; what it finds stays in FUZZ_DIR until merged by hand
# (tests/fuzz/run-fuzz merge FUZZ_DIR).
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 3600
fuzz: deps
	tests/fuzz/run-fuzz fuzz $(FUZZ_DIR) $(FUZZ_SECONDS)

# Every benchmark runs; any that misses a goal fails the target at the end.
bench: build-all
	@failed=; for b in $(BUILD_DIR)/bench/*; do \
		if [ -f "$$b" ] && [ -x "$$b" ]; then "$$b" || failed="$$failed $${b##*/}"; fi; done; \
		if [ -n "$$failed" ]; then echo "missed goals or failed:$$failed"; exit 1; fi

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

# The Debian package, $(BUILD_DIR)/onlyagame_<version>_<arch>.deb.
package:
	@tools/install-deps program package
	@$(CONFIGURE)
	@cmake --build $(BUILD_DIR) --target package

# Unpacks the package into a throw-away root, checks what it holds with Debian's own
# checkers, and plays the whole scenario with the installed program on a private X server.
package-test: deps package
	tests/package/package-test.sh $(BUILD_DIR)

# Redraws every picture of resources/pictures and a contact sheet of them.
pictures: build-all
	$(BUILD_DIR)/tools/pictures/draw-pictures resources --sheet $(BUILD_DIR)/pictures.png

# Redraws the file-deletion clip.
clip: deps
	@$(CONFIGURE)
	cmake --build $(BUILD_DIR) --target clip

# Plays the whole scenario once on a private desktop, records it and rewrites
# docs/demo.webp and docs/scenario.png, which the README shows (tools/make-demo).
# It builds only the program and the two helpers of the e2e ring that it uses.
.PHONY: demo
demo: deps
	@$(CONFIGURE)
	tools/make-demo $(BUILD_DIR)
