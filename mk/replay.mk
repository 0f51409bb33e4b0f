# Replays:
#   make fuzz-replay [FUZZ_TIME=seconds]   fuzz the recording reader (make fuzz
#                                          runs it too, before the settings reader)
#   make bench-record                      the frame cost of recording (make bench
#                                          runs it too)
#   make rerecord                          record the kept recording and the reader's
#                                          seed corpus again (after the game's version
#                                          is raised), and check the kept one
# make test runs the reader's fuzzer briefly (within test-fuzz, FUZZ_TIME=60);
# the scripted sessions, their replays and the kept recording are ctest tests.
REPLAY_CORPUS = $(FUZZ_BUILD)/replay-corpus
REPLAY_FUZZ_ARGS = -artifact_prefix=$(CURDIR)/$(FUZZ_BUILD)/crashes/replay- -rss_limit_mb=4096 \
                   -timeout=10 -max_len=65536 -print_final_stats=1

.PHONY: fuzz-replay bench-record rerecord

# A crash is saved as $(FUZZ_BUILD)/crashes/replay-* and replays with
#   $(FUZZ_BUILD)/klob_replay_fuzz CRASH_FILE
fuzz-replay: fuzz-build
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target klob_replay_fuzz
	mkdir -p $(REPLAY_CORPUS)
	for f in tests/fuzz/replay_corpus/*; do [ -e $(REPLAY_CORPUS)/$${f##*/} ] || cp $$f $(REPLAY_CORPUS)/; done
	$(SANITIZER_ENV) $(FUZZ_BUILD)/klob_replay_fuzz $(REPLAY_FUZZ_ARGS) -max_total_time=$(FUZZ_TIME) \
	    $(REPLAY_CORPUS)

fuzz: fuzz-replay

bench-record: build
	cmake --build $(BUILD) -j$(JOBS) --target klob_record_bench
	./$(BUILD)/klob_record_bench

bench: bench-record

rerecord: build
	./tests/replays/rerecord.sh $(BUILD)
