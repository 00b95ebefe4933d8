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
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 300

run: build
	bash scripts/run.sh $(BUILD)

bench: configure
	cmake -S . -B $(BUILD) -DQELMAR_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS) --target qelmar-bench
	$(BUILD)/bench/qelmar-bench

clean:
	rm -rf $(BUILD)
