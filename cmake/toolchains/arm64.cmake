# 64-bit ARM, Debian's arm64: ARMv8-A, AArch64.
set(KLOB_TARGET_ARCH arm64)
set(KLOB_TARGET_TRIPLET aarch64-linux-gnu)
set(KLOB_TARGET_PROCESSOR aarch64)
set(KLOB_TARGET_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
