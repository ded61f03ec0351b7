# The work behind the README's two commands (./run.sh and ./test.sh run `make run` and
# `make test` once the packages are there); usable directly by those who have make.
BUILD ?= build
GENERATOR ?= Ninja
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
# make fuzz: each harness runs FUZZ_RUNS inputs or FUZZ_SECONDS, whichever comes first, in a
# clang build of its own.
FUZZ_RUNS ?= 1000000
FUZZ_SECONDS ?= 3600
FUZZ_BUILD ?= build-fuzz
ifeq ($(CI),true)
  CMAKE_FLAGS += -DVOCALO_WERROR=ON
endif

.PHONY: all deps configure build data run test bench stage install package fuzz clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G $(GENERATOR) $(CMAKE_FLAGS) >/dev/null

# Ninja prints one [done/total] line per step.
build: configure
	@cmake --build $(BUILD) -j2

# Builds the course data into the program folder (skips what is up to date; prints the clips
# made so far on a fresh build).
data: build
	@$(BUILD)/bin/coursegen build --course course --out $(BUILD)/bin

run: data
	$(BUILD)/bin/vocalo

test: data
	cd $(BUILD) && ctest --output-on-failure -j2

bench: data
	@for b in $(BUILD)/bin/bench_*; do echo "== $$b"; VOCALO_AUDIO=null QT_QPA_PLATFORM=xcb xvfb-run -a $$b || exit 1; done

# A clean copy of the course data to install (not the build tree's, which holds the
# developer's own library and settings); the clip cache makes it quick.
stage: build
	@cmake --build $(BUILD) --target course_stage

# The program, the course data, the help, the menu entry and its icon under PREFIX.
install: stage
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package of the same files (prefix /usr) in $(BUILD)/.
package: stage
	cd $(BUILD) && cpack -G DEB

# The libFuzzer harnesses (clang, a build of their own); not part of make test.
fuzz:
	@bash scripts/install-deps.sh
	@bash scripts/install-deps.sh fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G $(GENERATOR) -DVOCALO_FUZZ=ON \
	  -DVOCALO_BUILD_TESTS=OFF -DVOCALO_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(FUZZ_BUILD) --target fuzz_targets -j2
	@bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_RUNS)

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
