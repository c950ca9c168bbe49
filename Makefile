# The everyday commands: `make run` starts the measurement program in
# simulation, `make test` runs every test, `make kit` starts the kit tool.
BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: setup configure build run test kit clean

setup:
	@./scripts/setup-deps.sh

# WERROR=OFF builds with warnings shown but not fatal.
WERROR ?= ON

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_WERROR=$(WERROR)

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@"$(abspath $(BUILD))/measure/Quendal"

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The kit tool keeps Torvimo85.ini in the folder it runs in: KIT_DIR.
KIT_DIR ?= $(CURDIR)
kit: build
	@cd "$(KIT_DIR)" && "$(abspath $(BUILD))/kittool/Torvimo85"

clean:
	rm -rf $(BUILD) build-asan build-fuzz build-tsan

# ---- Fuzzing and ThreadSanitizer ----
# `make fuzz` builds the fuzz targets with clang (VK_FUZZ, build-fuzz) and runs
# each for FUZZ_SECONDS; `make fuzz FUZZ_TARGETS="hexfile"` runs only those.
# `make tsan` runs the tests that use a second thread under ThreadSanitizer.
FUZZ_SECONDS ?= 300
FUZZ_TARGETS ?=
.PHONY: fuzz-setup fuzz-build fuzz tsan
fuzz-setup:
	@./scripts/setup-deps.sh --fuzz

fuzz-build: fuzz-setup
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS)

fuzz: fuzz-build
	@./fuzz/run.sh build-fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

tsan: setup
	@JOBS=$(JOBS) ./scripts/run-tsan.sh
