# Reliability: the klob-config fuzzer, the soak of the whole game under the
# sanitizers, and the fault tests on the real binary.
#   make fuzz [FUZZ_TIME=seconds] [FUZZ_JOBS=n]   fuzz for as long as asked
#   make soak [SEED=n] [FRAMES=n]                 one soak run, replayable
# make test runs test-fuzz (about a minute), test-soak (200,000 frames over
# four seeds, two at a time) and test-fault.

FUZZ_BUILD  ?= build-rel-fuzz
SOAK_BUILD  ?= $(ASAN_BUILD)
FUZZ_TIME   ?= 600
FUZZ_JOBS   ?= 1
SEED        ?= 1
FRAMES      ?= 200000
SOAK_SEEDS  ?= 1 2 3 4
SOAK_FRAMES ?= 50000
SOAK_JOBS   ?= 2

FUZZ_CORPUS = $(FUZZ_BUILD)/corpus
FUZZ_ARGS   = -dict=$(CURDIR)/tests/fuzz/config.dict -artifact_prefix=$(CURDIR)/$(FUZZ_BUILD)/crashes/ \
              -rss_limit_mb=4096 -timeout=10 -print_final_stats=1

.PHONY: fuzz test-fuzz fuzz-build soak test-soak soak-build test-fault

# The fuzzer is built by clang, in its own build directory.
fuzz-build: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	      -DKLOB_SANITIZE=ON -DKLOB_FUZZ=ON -DKLOB_BUILD_MEDIA=OFF
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target klob_config_fuzz
	mkdir -p $(FUZZ_CORPUS) $(FUZZ_BUILD)/crashes
	for f in tests/fuzz/corpus/*; do [ -e $(FUZZ_CORPUS)/$${f##*/} ] || cp $$f $(FUZZ_CORPUS)/; done

# The working corpus grows in $(FUZZ_BUILD)/corpus; only the seed corpus in
# tests/fuzz/corpus is kept in the repository. A crash is saved under
# $(FUZZ_BUILD)/crashes and replays with
#   $(FUZZ_BUILD)/klob_config_fuzz CRASH_FILE
fuzz: fuzz-build
	$(SANITIZER_ENV) $(FUZZ_BUILD)/klob_config_fuzz $(FUZZ_ARGS) -max_total_time=$(FUZZ_TIME) \
	    $(if $(filter-out 1,$(FUZZ_JOBS)),-fork=$(FUZZ_JOBS)) $(FUZZ_CORPUS)

test-fuzz:
	$(MAKE) fuzz FUZZ_TIME=60 FUZZ_JOBS=1

# The soak runs in the sanitizer build of the suite.
soak-build:
	cmake -S . -B $(SOAK_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKLOB_SANITIZE=ON \
	      -DKLOB_BUILD_MEDIA=OFF -DKLOB_MEDIA_DIR=$(abspath $(BUILD))/media
	cmake --build $(SOAK_BUILD) -j$(JOBS) --target klob_soak

soak: soak-build
	$(SANITIZER_ENV) $(SOAK_BUILD)/klob_soak --seed $(SEED) --frames $(FRAMES)

test-soak: soak-build
	$(SANITIZER_ENV) tests/soak/run_seeds.sh $(SOAK_BUILD)/klob_soak $(SOAK_FRAMES) $(SOAK_JOBS) \
	    $(SOAK_SEEDS)

# The fault tests run the plain build's binary.
test-fault: build
	cmake --build $(BUILD) -j$(JOBS) --target klob klob_fault_shim klob_config_check
	tests/fault/run_all.sh $(BUILD) $(abspath $(BUILD))/media $(FUZZ_CORPUS)

TEST_STEPS += test-fuzz test-soak test-fault
