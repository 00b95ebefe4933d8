BUILD ?= build
JOBS ?= $(shell nproc)
CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps configure build test run bench fuzz clean

deps:
	bash scripts/install-deps.sh

configure: deps
	$(CONFIGURE) -DQELMAR_BENCH=OFF

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	bash scripts/run-tests.sh $(BUILD) $(JOBS)

# Only the two programs: the tests are built by make test.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target qelmar qelmar-server
	bash scripts/run.sh $(BUILD)

# The benchmarks are built only here: the next configure turns them off again. Every bench runs,
# offscreen, whatever an earlier one did; the run fails at the end when one of them failed. Each goal's
# line comes again at the end, with the machine's cores and load.
BENCHES = qelmar-bench qelmar-log-bench qelmar-reports-bench qelmar-sms-bench qelmar-group-buy-bench \
    qelmar-goods-bench qelmar-members-bench qelmar-paging-bench qelmar-lockers-bench qelmar-consumption-bench \
    qelmar-online-purchases-bench qelmar-member-checkout-bench qelmar-member-export-bench qelmar-beside-writes-bench
BENCH_OUTPUT = $(BUILD)/bench-output.txt
LOAD = $$(nproc) cores, load average $$(cut -d' ' -f1-3 /proc/loadavg)

bench: deps
	$(CONFIGURE) -DQELMAR_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS) --target $(BENCHES)
	@echo "machine: $(LOAD); every store server as shipped: one worker per core, server/durability=process" \
	    | tee $(BENCH_OUTPUT)
	@failed=""; for name in $(BENCHES); do \
	    printf '\n== %s (%s)\n' "$$name" "$(LOAD)" | tee -a $(BENCH_OUTPUT); \
	    { QT_QPA_PLATFORM=offscreen $(BUILD)/bench/$$name 2>&1; echo $$? > $(BUILD)/bench-status; } | tee -a $(BENCH_OUTPUT); \
	    status=$$(cat $(BUILD)/bench-status); \
	    if [ "$$status" != 0 ]; then \
	        echo "$$name failed (exit status $$status): the lines above say why" | tee -a $(BENCH_OUTPUT); \
	        failed="$$failed $$name"; \
	    fi; \
	done; \
	echo; echo "every goal of this run (at the end: $(LOAD)):"; \
	grep -h -e '^== ' -e 'goal' -e 'failed' -e 'wrong result' -e 'ERROR OCCURRED' -e 'stopped with an error' $(BENCH_OUTPUT); \
	if [ -n "$$failed" ]; then echo "benches that failed:$$failed"; exit 1; fi

# The decoders under libFuzzer, each target for FUZZ_RUNS inputs from its kept corpus (tests/fuzz/corpus);
# new inputs go to a scratch folder, a crash is written into the kept corpus so that it stays a test.
FUZZ_BUILD ?= build-fuzz
FUZZ_RUNS ?= 2500000
FUZZ_TARGETS = wire_values request_text record_set offline_queue

fuzz:
	bash scripts/install-deps.sh fuzz
	CC=clang-19 CXX=clang++-19 cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQELMAR_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) $(addprefix --target fuzz_,$(FUZZ_TARGETS))
	for name in $(FUZZ_TARGETS); do \
	    mkdir -p $(FUZZ_BUILD)/found/$$name && \
	    $(FUZZ_BUILD)/tests/fuzz/fuzz_$$name -runs=$(FUZZ_RUNS) -max_len=65536 \
	        -artifact_prefix=tests/fuzz/corpus/$$name/crash- $(FUZZ_BUILD)/found/$$name tests/fuzz/corpus/$$name \
	        || exit 1; \
	done

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
