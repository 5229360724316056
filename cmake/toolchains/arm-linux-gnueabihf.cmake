# 32-bit ARM Linux (Debian armhf: ARMv7-A, hard float, Thumb-2; the processor of the Android ABI
# armeabi-v7a): ILP32 (32-bit long, size_t and pointers), 64-bit time_t only where asked, unsigned char.
set(SOLVANE_CROSS_TRIPLE arm-linux-gnueabihf)
set(SOLVANE_CROSS_DEBIAN_ARCH armhf)
set(SOLVANE_CROSS_PROCESSOR armv7l)
set(SOLVANE_CROSS_QEMU qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
