BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build test run bench clean

deps:
	bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	bash scripts/run-tests.sh $(BUILD) $(JOBS)

run: build
	bash scripts/run.sh $(BUILD)

bench: configure
	cmake -S . -B $(BUILD) -DQELMAR_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS) --target qelmar-bench
	$(BUILD)/bench/qelmar-bench

clean:
	rm -rf $(BUILD)
