BUILD ?= build
JOBS ?= $(shell nproc)
CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps configure build test run bench clean

deps:
	bash scripts/install-deps.sh

configure: deps
	$(CONFIGURE) -DQELMAR_BENCH=OFF

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	bash scripts/run-tests.sh $(BUILD) $(JOBS)

run: build
	bash scripts/run.sh $(BUILD)

# The benchmarks are built only here: the next configure turns them off again.
bench: deps
	$(CONFIGURE) -DQELMAR_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS) --target qelmar-bench qelmar-log-bench qelmar-reports-bench qelmar-sms-bench \
	    qelmar-group-buy-bench qelmar-members-bench qelmar-lockers-bench qelmar-consumption-bench
	$(BUILD)/bench/qelmar-bench
	$(BUILD)/bench/qelmar-log-bench
	$(BUILD)/bench/qelmar-reports-bench
	$(BUILD)/bench/qelmar-sms-bench
	$(BUILD)/bench/qelmar-group-buy-bench
	$(BUILD)/bench/qelmar-members-bench
	$(BUILD)/bench/qelmar-lockers-bench
	$(BUILD)/bench/qelmar-consumption-bench

clean:
	rm -rf $(BUILD)
