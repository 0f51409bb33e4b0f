# The browser build (web/CMakeLists.txt) in build-web/, from the same
# sources and the media the native build generates: the site alone (what a
# web server serves) in build-web/site/. Its test plays it in headless
# Chromium and in Firefox ESR and has Lighthouse judge it, with the npm
# tools that tests/web/package-lock.json pins in build-web/tools/; `make
# test` runs it after the suites.
WEB_BUILD ?= build-web

.PHONY: web test-web

web: build
	emcmake cmake -S web -B $(WEB_BUILD) -DKLOB_MEDIA_DIR=$(abspath $(BUILD))/media
	cmake --build $(WEB_BUILD) -j$(JOBS)

test-web: web
	tests/web/tools.sh $(WEB_BUILD)/tools
	python3 tests/web/web_test.py $(WEB_BUILD) $(BUILD)/media

TEST_STEPS += test-web
