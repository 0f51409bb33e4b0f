# The port: KLOB as handheld owners get their games, a zip unpacked into
# the firmware's ports/ folder, built for old firmwares.
#   make port        build-port/klob.zip, and build-port/ports/klob/ (the
#                    same port as a ports collection takes a submission)
#   make test-port   the port's tests: its files, the ARM games on bullseye
#                    ARM systems under qemu, the launch script in a bullseye
#                    x86-64 system (chroot) under Xvfb
# The builds run in a Debian bullseye root (glibc 2.31, gcc 10) made with
# mmdebstrap in build-port/root, which holds the ARM packages too (none goes
# into this machine); sdl12-compat, SDL_image and SDL_mixer are built there
# from Debian's source packages. The ARM test suites (make test-handheld)
# are built there as well. Needs root (chroot, mount namespaces) and
# Debian's archive. The media and the preview pictures come from the
# native build.
# Inside the checkout: the root's compilers see only the checkout bound in.
PORT_BUILD := build-port
PORT_ROOT = $(PORT_BUILD)/root
PORT_SYSTEM = $(PORT_BUILD)/system
# The same on bookworm, whose SDL 2 is newer (2.26).
PORT_SYSTEM_NEW = $(PORT_BUILD)/system-bookworm
PORT_TOOLS = $(PORT_BUILD)/bin
PORT_ARCHES = amd64 armhf arm64
port_triplet_amd64 = x86_64-linux-gnu
port_triplet_armhf = arm-linux-gnueabihf
port_triplet_arm64 = aarch64-linux-gnu
PORT_TRIPLETS = $(foreach a,$(PORT_ARCHES),$(port_triplet_$(a)))
# Runs a command in the build root, the checkout seen at its own path.
PORT_RUN = dist/port/root-run.sh $(PORT_ROOT) --bind $(CURDIR)

PORT_ARCHIVE = http://deb.debian.org/debian
PORT_SUITE = bullseye
# The build root: the compilers, the autotools for Debian's SDL 1.2
# add-ons, and per architecture SDL 2's headers (sdl12-compat opens SDL 2
# at run time, it links nothing of it) and the libraries for PNG and Ogg
# Vorbis. Debian's current sources of what is built in it come from
# trixie, where sdl12-compat is.
PORT_ROOT_PACKAGES = build-essential,cmake,pkg-config,dpkg-dev,autoconf,automake,libtool,crossbuild-essential-armhf,crossbuild-essential-arm64,$(subst $() ,$(comma),$(foreach a,$(PORT_ARCHES),libsdl2-dev:$(a) libpng-dev:$(a) libvorbis-dev:$(a)))
PORT_SOURCES = sdl12-compat sdl-image1.2 sdl-mixer1.2 googletest
# The system the tests start the port on: bullseye's C library, zlib (as
# every system has: the port does not carry it) and SDL 2 for each
# architecture, and the shell and tools a launch script uses.
PORT_SYSTEM_PACKAGES = bash,coreutils,$(subst $() ,$(comma),$(foreach a,$(PORT_ARCHES),libc6:$(a) zlib1g:$(a) libsdl2-2.0-0:$(a)))
comma := ,

.PHONY: port port-root port-libs port-build test-port clean-port

# Made in a scratch directory first, so that a failed run leaves no half
# root; kept while the package lists stay the same (the stamp is then left
# as it is: what was built in the root stays).
$(PORT_ROOT)/.packages: mk/port.mk
	@want="$(PORT_ROOT_PACKAGES) $(PORT_SOURCES)"; \
	if [ "$$(cat $@ 2>/dev/null)" = "$$want" ]; then exit 0; fi; \
	set -e; rm -rf $(PORT_ROOT) $(PORT_ROOT).new; mkdir -p $(PORT_BUILD); \
	mmdebstrap --quiet --variant=apt --architectures=$(subst $() ,$(comma),$(PORT_ARCHES)) \
	    --include=$(PORT_ROOT_PACKAGES) \
	    --customize-hook='chroot "$$1" sh -c "mkdir -p /usr/src/port && cd /usr/src/port && apt-get source -qq $(PORT_SOURCES) >/dev/null"' \
	    $(PORT_SUITE) $(PORT_ROOT).new "deb $(PORT_ARCHIVE) $(PORT_SUITE) main" \
	    "deb-src $(PORT_ARCHIVE) trixie main"; \
	echo "$$want" > $(PORT_ROOT).new/.packages; \
	mv $(PORT_ROOT).new $(PORT_ROOT)

$(PORT_SYSTEM)/.packages: mk/port.mk
	dist/port/system.sh $(PORT_SYSTEM) $(PORT_SUITE) $(PORT_ARCHIVE) "$(PORT_SYSTEM_PACKAGES)"

$(PORT_SYSTEM_NEW)/.packages: mk/port.mk
	dist/port/system.sh $(PORT_SYSTEM_NEW) bookworm $(PORT_ARCHIVE) "$(PORT_SYSTEM_PACKAGES)"

port-root: $(PORT_ROOT)/.packages

# sdl12-compat, SDL_image and SDL_mixer (and GoogleTest for the ARM suites)
# for each architecture, in /opt/port/TRIPLET of the root.
$(PORT_ROOT)/opt/port/%/.built: $(PORT_ROOT)/.packages dist/port/libs.sh $(wildcard dist/port/patches/*.patch)
	JOBS=$(JOBS) $(PORT_RUN) sh $(CURDIR)/dist/port/libs.sh /usr/src/port $* /opt/port/$* \
	    $(if $(filter x86_64-linux-gnu,$*),notest)
	touch $@

port-libs: $(foreach t,$(PORT_TRIPLETS),$(PORT_ROOT)/opt/port/$(t)/.built)

# The build's compilers: the root's, run in the root, where they see the
# checkout and this machine's CMake modules (CMake compiles some of its own
# files to learn about a compiler).
PORT_CMAKE_MODULES = $(firstword $(wildcard $(dir $(realpath $(shell command -v cmake)))../share/cmake-*))
$(PORT_TOOLS)/.made: mk/port.mk
	mkdir -p $(PORT_TOOLS)
	for t in $(PORT_TRIPLETS); do for c in gcc g++; do \
	    printf '#!/bin/sh\n# The root'"'"'s %s, run in the root.\nexec "%s" "%s" --bind "%s" --bind "%s" %s "$$@"\n' \
	        "$$t-$$c" "$(CURDIR)/dist/port/root-run.sh" "$(abspath $(PORT_ROOT))" "$(CURDIR)" \
	        "$(realpath $(PORT_CMAKE_MODULES))" "$$t-$$c" > $(PORT_TOOLS)/$$t-$$c; \
	    chmod 755 $(PORT_TOOLS)/$$t-$$c; done; done
	touch $@

# The game for each architecture; an ARM build holds the whole suite too
# (make test-handheld builds and runs it), the x86-64 build only the game.
port-configure-%: port-libs $(PORT_TOOLS)/.made
	cmake -S . -B $(PORT_BUILD)/$* -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	      -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchains/$*.cmake \
	      -DKLOB_SYSROOT=$(abspath $(PORT_ROOT)) -DKLOB_TOOLS=$(abspath $(PORT_TOOLS)) \
	      -DKLOB_BUILD_MEDIA=OFF -DKLOB_MEDIA_DIR=$(abspath $(BUILD))/media \
	      $(if $(filter amd64,$*),-DKLOB_BUILD_TESTS=OFF, \
	          -DKLOB_NATIVE_BUILD=$(abspath $(BUILD)) \
	          -DKLOB_QEMU_COUNT=$(abspath $(BUILD))/libklob_qemu_count.so)

port-game-%: port-configure-%
	cmake --build $(PORT_BUILD)/$* -j$(JOBS) --target klob

# The native build gives the media and the pictures of the game.
port-native: configure
	cmake --build $(BUILD) -j$(JOBS) --target klob media preview

port-build: port-native $(foreach a,$(PORT_ARCHES),port-game-$(a))

port: port-build
	dist/port/pack.sh $(PORT_BUILD) $(PORT_ROOT) $(BUILD)/media $(BUILD)/preview

test-port: port $(PORT_SYSTEM)/.packages $(PORT_SYSTEM_NEW)/.packages
	python3 tests/port/files_test.py $(PORT_BUILD)/klob.zip $(PORT_BUILD)/ports/klob \
	    $(BUILD)/media debian/changelog LICENSE
	tests/port/arm_run_test.sh $(PORT_BUILD)/klob.zip $(PORT_SYSTEM) armhf
	tests/port/arm_run_test.sh $(PORT_BUILD)/klob.zip $(PORT_SYSTEM) aarch64
	tests/port/arm_run_test.sh $(PORT_BUILD)/klob.zip $(PORT_SYSTEM_NEW) aarch64
	tests/port/launch_test.sh $(PORT_BUILD)/klob.zip $(PORT_SYSTEM)

clean-port:
	rm -rf $(PORT_BUILD)

TEST_STEPS += test-port

clean: clean-port
