# Cross-compiling with Debian's cross compilers against a sysroot of the
# target's Debian packages (made by mmdebstrap, see mk/handheld.mk), the
# programs run under qemu-user. Included by the per-architecture files,
# which set KLOB_TARGET_ARCH (Debian's name), KLOB_TARGET_TRIPLET,
# KLOB_TARGET_PROCESSOR and KLOB_TARGET_QEMU.
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/armhf.cmake -DKLOB_SYSROOT=DIR ...
if(NOT KLOB_SYSROOT)
  message(FATAL_ERROR "KLOB_SYSROOT must name the target's sysroot")
endif()
# try_compile projects read this file again: hand the sysroot on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KLOB_SYSROOT)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${KLOB_TARGET_PROCESSOR})
set(CMAKE_LIBRARY_ARCHITECTURE ${KLOB_TARGET_TRIPLET})
set(CMAKE_C_COMPILER ${KLOB_TARGET_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${KLOB_TARGET_TRIPLET}-g++)

set(CMAKE_SYSROOT ${KLOB_SYSROOT})
set(CMAKE_FIND_ROOT_PATH ${KLOB_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads only the target's .pc files, and prefixes their paths
# with the sysroot.
set(ENV{PKG_CONFIG_DIR} "")
set(ENV{PKG_CONFIG_LIBDIR}
    "${KLOB_SYSROOT}/usr/lib/${KLOB_TARGET_TRIPLET}/pkgconfig:${KLOB_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${KLOB_SYSROOT})

# Test programs (and gtest's discovery of their tests) run under qemu-user,
# with the sysroot's dynamic loader and libraries.
find_program(KLOB_QEMU ${KLOB_TARGET_QEMU} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KLOB_QEMU} -L ${KLOB_SYSROOT})
