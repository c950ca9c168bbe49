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
	rm -rf $(BUILD) build-asan
