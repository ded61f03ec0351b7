# The two commands of the README: `make run` and `make test`.
BUILD ?= build
GENERATOR ?= Ninja
CMAKE_FLAGS ?=
ifeq ($(CI),true)
  CMAKE_FLAGS += -DVOCALO_WERROR=ON
endif

.PHONY: all deps configure build data run test bench clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G $(GENERATOR) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j2

# Builds the course data into the program folder (skips what is up to date).
data: build
	@if [ -x $(BUILD)/bin/coursegen ]; then $(BUILD)/bin/coursegen build --course course --out $(BUILD)/bin; fi

run: data
	$(BUILD)/bin/vocalo

test: data
	cd $(BUILD) && ctest --output-on-failure -j2

bench: data
	@for b in $(BUILD)/bin/bench_*; do echo "== $$b"; VOCALO_AUDIO=null QT_QPA_PLATFORM=xcb xvfb-run -a $$b || exit 1; done

clean:
	rm -rf $(BUILD)
