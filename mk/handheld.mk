# The ARM test suites: the whole suite built as the port's game is (in the
# bullseye root, with its gcc 10 and the port's libraries and flags, see
# mk/port.mk) and run under qemu-user on that root's C library and SDL 2.
#   make test-handheld [ARCH=armhf|arm64]   every test of the ARM build
#       under qemu, with the soak against the native build and the
#       instruction budget of a play frame
#   make bench-handheld [ARCH=...]          the instruction count of a play
#       frame on ARM (make bench runs it for armhf)
# make test runs test-handheld for armhf. The media and the counting qemu
# plugin come from the native build.
# Only the command line chooses: an ARCH in the environment (as kernel
# builds export) is not Debian's name of an architecture.
ifneq ($(origin ARCH),command line)
ARCH := armhf
endif
HANDHELD_ARCHES = armhf arm64

.PHONY: handheld-build test-handheld bench-handheld

handheld-build: build
	@case " $(HANDHELD_ARCHES) " in *" $(ARCH) "*) ;; \
	    *) echo "ARCH must be armhf or arm64, not '$(ARCH)'"; exit 1 ;; esac
	$(MAKE) port-configure-$(ARCH)
	cmake --build $(PORT_BUILD)/$(ARCH) -j$(JOBS)

test-handheld: handheld-build
	cd $(PORT_BUILD)/$(ARCH) && ctest --output-on-failure -j$(JOBS)

bench-handheld: handheld-build
	cd $(PORT_BUILD)/$(ARCH) && ctest --output-on-failure -V -R '^perf_instructions_emulated$$' | \
	    sed -n '/instructions per frame/,/passed\|FAILED/s/^[0-9]*: //p'

TEST_STEPS += test-handheld
