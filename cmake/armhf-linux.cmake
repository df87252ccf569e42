# Cross-compiles the host part for 32-bit ARM Linux (armhf) with clang and
# Debian's armhf cross libraries (scripts/setup --armhf installs them); the
# guest images are still built by the x86 toolchain. Programs of the build
# run under qemu-arm, which the tests also use to start the ones they spawn.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)

set(triple arm-linux-gnueabihf)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${triple})
set(CMAKE_CXX_COMPILER_TARGET ${triple})
set(CMAKE_ASM_COMPILER_TARGET ${triple})
# Debian's armhf baseline: ARMv7-A, Thumb-2, VFPv3-D16, hard-float calls.
# Unaligned access on purpose: guests read and write 2 and 4 bytes at any
# address, and ARMv7-A's LDR/STR/LDRH/STRH take that in one instruction where
# the system leaves SCTLR.A clear (Linux and Windows CE do). A device that
# traps instead builds with TARN_STRICT_ALIGNMENT (CMakeLists.txt).
set(arm_flags "-march=armv7-a -mfpu=vfpv3-d16 -mfloat-abi=hard -munaligned-access")
set(CMAKE_C_FLAGS_INIT "${arm_flags}")
set(CMAKE_CXX_FLAGS_INIT "${arm_flags}")

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)

# qemu-arm finds the armhf loader and libraries under the cross root.
find_program(TARN_QEMU_ARM qemu-arm REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TARN_QEMU_ARM} -L /usr/${triple})
