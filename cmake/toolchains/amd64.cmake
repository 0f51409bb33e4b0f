# x86-64, Debian's amd64: the handheld PCs that run the same ports.
set(KLOB_TARGET_ARCH amd64)
set(KLOB_TARGET_TRIPLET x86_64-linux-gnu)
set(KLOB_TARGET_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
