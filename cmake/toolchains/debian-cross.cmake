# Shared part of the Debian cross toolchains: the compilers of crossbuild-essential-<arch>, the
# target's libraries and pkg-config files from its multiarch directories (the :<arch> -dev packages),
# programs from the build machine, and the target's programs run under qemu-user. The file that
# includes this one sets SOLVANE_CROSS_TRIPLE, SOLVANE_CROSS_DEBIAN_ARCH, SOLVANE_CROSS_PROCESSOR and
# SOLVANE_CROSS_QEMU.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${SOLVANE_CROSS_PROCESSOR})
set(CMAKE_LIBRARY_ARCHITECTURE ${SOLVANE_CROSS_TRIPLE})

set(CMAKE_C_COMPILER ${SOLVANE_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${SOLVANE_CROSS_TRIPLE}-g++)

# The target's libraries live beside the build machine's in /usr/lib/<triple>; headers are shared in
# /usr/include with the arch-specific ones in /usr/include/<triple>. Only the target's pkg-config
# files may answer, or the build machine's libraries would be linked.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${SOLVANE_CROSS_TRIPLE}/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Test executables (and GoogleTest's test discovery) run under the emulator; the dynamic loader and
# libraries it finds are the multiarch ones the -dev packages installed.
find_program(SOLVANE_QEMU ${SOLVANE_CROSS_QEMU} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SOLVANE_QEMU})
