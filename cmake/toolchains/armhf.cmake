# 32-bit ARM, Debian's armhf: ARMv7-A, hard float, Thumb-2.
set(KLOB_TARGET_ARCH armhf)
set(KLOB_TARGET_TRIPLET arm-linux-gnueabihf)
set(KLOB_TARGET_PROCESSOR armv7l)
set(KLOB_TARGET_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
