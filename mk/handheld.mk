# The handheld: ARM cross builds against a sysroot of Debian's ARM packages,
# the whole suite run on them under qemu-user, and the bundle.
#   make handheld [ARCH=armhf|arm64]        cross build, and the bundle
#       build-handheld-ARCH/klob-handheld-ARCH.tar.gz
#   make test-handheld [ARCH=armhf|arm64]   every test of the ARM build under
#       qemu, the bundle's test and the soak against the native one
#   make bench-handheld [ARCH=...]          the instruction count of a play
#       frame on ARM (make bench runs it for armhf)
# The media and the counting qemu plugin come from the native build. make
# test runs test-handheld for armhf.
# Only the command line chooses: an ARCH in the environment (as kernel
# builds export) is not Debian's name of an architecture.
ifneq ($(origin ARCH),command line)
ARCH := armhf
endif
HANDHELD_BUILD ?= build-handheld-$(ARCH)
HANDHELD_SYSROOT = $(HANDHELD_BUILD)/sysroot
HANDHELD_TRIPLET_armhf = arm-linux-gnueabihf
HANDHELD_TRIPLET_arm64 = aarch64-linux-gnu
HANDHELD_TRIPLET = $(HANDHELD_TRIPLET_$(ARCH))
HANDHELD_BUNDLE = $(HANDHELD_BUILD)/klob-handheld-$(ARCH).tar.gz
# The target's packages the build needs, with their dependencies.
HANDHELD_PACKAGES = libc6-dev,libstdc++-12-dev,libsdl1.2-compat-dev,libsdl-image1.2-dev,libsdl-mixer1.2-dev,libgtest-dev,libgmock-dev
# The host's own Debian sources, so that the target's libraries are the
# same versions as the host's; without them mmdebstrap's default mirror.
HANDHELD_SOURCES = $(wildcard /etc/apt/sources.list.d/debian.sources)

.PHONY: handheld handheld-build test-handheld bench-handheld clean-handheld

# Remade when this file (with the package list) changes; made in a scratch
# directory first, so that a failed run leaves no half sysroot.
$(HANDHELD_SYSROOT)/.packages: mk/handheld.mk
	@[ -n "$(HANDHELD_TRIPLET)" ] || { echo "ARCH must be armhf or arm64, not '$(ARCH)'"; exit 1; }
	rm -rf $(HANDHELD_SYSROOT) $(HANDHELD_SYSROOT).new
	mkdir -p $(HANDHELD_BUILD)
	mmdebstrap --quiet --variant=extract --arch=$(ARCH) --include=$(HANDHELD_PACKAGES) \
	    bookworm $(HANDHELD_SYSROOT).new $(HANDHELD_SOURCES)
	echo "$(HANDHELD_PACKAGES)" > $(HANDHELD_SYSROOT).new/.packages
	mv $(HANDHELD_SYSROOT).new $(HANDHELD_SYSROOT)

handheld-build: build $(HANDHELD_SYSROOT)/.packages
	cmake -S . -B $(HANDHELD_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	      -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchains/$(ARCH).cmake \
	      -DKLOB_SYSROOT=$(abspath $(HANDHELD_SYSROOT)) \
	      -DKLOB_BUILD_MEDIA=OFF -DKLOB_MEDIA_DIR=$(abspath $(BUILD))/media \
	      -DKLOB_NATIVE_BUILD=$(abspath $(BUILD)) \
	      -DKLOB_QEMU_COUNT=$(abspath $(BUILD))/libklob_qemu_count.so
	cmake --build $(HANDHELD_BUILD) -j$(JOBS)

handheld: handheld-build
	dist/handheld/pack.sh $(HANDHELD_BUILD) $(HANDHELD_SYSROOT) $(HANDHELD_TRIPLET) $(ARCH) \
	    $(BUILD)/media $(HANDHELD_BUNDLE)

# The suite of the ARM build, which holds the tests of the bundle and of
# the soak too.
test-handheld: handheld
	cd $(HANDHELD_BUILD) && ctest --output-on-failure -j$(JOBS)

bench-handheld: handheld-build
	cd $(HANDHELD_BUILD) && ctest --output-on-failure -V -R '^perf_instructions_emulated$$' | \
	    sed -n '/instructions per frame/,/passed\|FAILED/s/^[0-9]*: //p'

clean-handheld:
	rm -rf build-handheld-armhf build-handheld-arm64

TEST_STEPS += test-handheld

clean: clean-handheld
