# Building for the port: Debian bullseye's gcc 10 (native, or one of its
# cross compilers), run inside the bullseye root that mk/port.mk makes,
# against that root's libraries and the SDL 1.2 libraries built into it
# under /opt/port/TRIPLET. The programs of an ARM build run under qemu-user
# with the root's C library and SDL 2. Included by the per-architecture
# files, which set KLOB_TARGET_ARCH (Debian's name), KLOB_TARGET_TRIPLET,
# KLOB_TARGET_PROCESSOR and, for a processor other than the build
# machine's, KLOB_TARGET_QEMU.
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/armhf.cmake \
#         -DKLOB_SYSROOT=ROOT -DKLOB_TOOLS=DIR ...
# DIR holds TRIPLET-gcc and TRIPLET-g++, which run the root's compilers in
# the root (dist/port/root-run.sh).
foreach(var KLOB_SYSROOT KLOB_TOOLS)
  if(NOT ${var})
    message(FATAL_ERROR "${var} must be given (see mk/port.mk)")
  endif()
endforeach()
# try_compile projects read this file again: hand the settings on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KLOB_SYSROOT KLOB_TOOLS)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${KLOB_TARGET_PROCESSOR})
set(CMAKE_LIBRARY_ARCHITECTURE ${KLOB_TARGET_TRIPLET})
set(CMAKE_C_COMPILER ${KLOB_TOOLS}/${KLOB_TARGET_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${KLOB_TOOLS}/${KLOB_TARGET_TRIPLET}-g++)

set(KLOB_PORT_PREFIX /opt/port/${KLOB_TARGET_TRIPLET})
set(CMAKE_SYSROOT ${KLOB_SYSROOT})
set(CMAKE_FIND_ROOT_PATH ${KLOB_SYSROOT})
set(CMAKE_PREFIX_PATH ${KLOB_PORT_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads only the target's .pc files (the port's SDL 1.2
# libraries first), and prefixes their paths with the root.
set(ENV{PKG_CONFIG_DIR} "")
set(ENV{PKG_CONFIG_LIBDIR}
    "${KLOB_SYSROOT}${KLOB_PORT_PREFIX}/lib/pkgconfig:${KLOB_SYSROOT}/usr/lib/${KLOB_TARGET_TRIPLET}/pkgconfig:${KLOB_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${KLOB_SYSROOT})

# What the port ships: no C++ runtime of the build's (a device's libstdc++
# may be older), and no run path; the launch script names the port's
# libraries (and the tests' emulator does the same). SDL_image's and
# SDL_mixer's own need of libSDL is met from the port's libraries.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-static-libstdc++ -static-libgcc -Wl,-rpath-link,${KLOB_SYSROOT}${KLOB_PORT_PREFIX}/lib")
set(CMAKE_SKIP_RPATH ON CACHE BOOL "No run path in what the port ships" FORCE)

# Test programs (and gtest's discovery of their tests) run under qemu-user,
# with the root's dynamic loader and libraries.
if(KLOB_TARGET_QEMU)
  find_program(KLOB_QEMU ${KLOB_TARGET_QEMU} REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KLOB_QEMU} -L ${KLOB_SYSROOT}
      -E LD_LIBRARY_PATH=${KLOB_SYSROOT}${KLOB_PORT_PREFIX}/lib)
endif()
