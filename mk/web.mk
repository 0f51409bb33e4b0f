# The browser build (web/CMakeLists.txt) in build-web/, from the same
# sources and the media the native build generates, and its test in headless
# Chromium, which `make test` runs after the suites.
WEB_BUILD ?= build-web

.PHONY: web test-web

web: build
	emcmake cmake -S web -B $(WEB_BUILD) -DKLOB_MEDIA_DIR=$(abspath $(BUILD))/media
	cmake --build $(WEB_BUILD) -j$(JOBS)

test-web: web
	python3 tests/web/web_test.py $(WEB_BUILD) $(BUILD)/media

TEST_STEPS += test-web
