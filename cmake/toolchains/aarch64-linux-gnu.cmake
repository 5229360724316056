# 64-bit ARM Linux (Debian arm64; the processor of the Android ABI arm64-v8a): LP64, unsigned char.
set(SOLVANE_CROSS_TRIPLE aarch64-linux-gnu)
set(SOLVANE_CROSS_DEBIAN_ARCH arm64)
set(SOLVANE_CROSS_PROCESSOR aarch64)
set(SOLVANE_CROSS_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
