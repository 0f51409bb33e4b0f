# Desktop installation:
#   make install   [PREFIX=/usr/local] [DESTDIR=]   the game, its media, the
#                  `klob` launcher, desktop entry, icon, metainfo, man page
#   make uninstall [PREFIX=/usr/local] [DESTDIR=]   removes what install put there
# make test runs test-install: an install into a scratch prefix, the
# launcher started under Xvfb with a scratch HOME, and the uninstall.
PREFIX ?= /usr/local

.PHONY: install uninstall test-install

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	DESTDIR="$(DESTDIR)" ./dist/uninstall.sh $(BUILD) "$(PREFIX)"

test-install: build
	./tests/install_test.sh $(BUILD)

TEST_STEPS += test-install

# make bench-quit: how long quitting takes under Xvfb (q on the title
# screen to the window gone and to the process ended), median of five runs.
.PHONY: bench-quit

bench-quit: game
	./bench/quit_xvfb.sh $(BUILD)/klob $(BUILD)/media
