# 64-bit Arm (arm64): g++-aarch64-linux-gnu, run under qemu-aarch64.
#   cmake --preset test-arm64, or -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
set(triple aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
