# 32-bit ARM Linux (Debian armhf: ARMv7-A, hard float, Thumb-2; the processor of the Android ABI
# armeabi-v7a): ILP32 (32-bit long, size_t and pointers), unsigned char, a 32-bit time_t (the game keeps
# none: its clocks are steady_clock's 64-bit counts).
set(SOLVANE_CROSS_TRIPLE arm-linux-gnueabihf)
set(SOLVANE_CROSS_DEBIAN_ARCH armhf)
set(SOLVANE_CROSS_PROCESSOR armv7l)
set(SOLVANE_CROSS_QEMU qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
# g++ notes at every std::vector growth that the passing of such arguments changed in GCC 7.1: that
# concerns linking with code an older compiler built, and nothing here is.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")
