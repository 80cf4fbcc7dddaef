# IBM Z (s390x), big-endian, so a byte-order fault shows: g++-s390x-linux-gnu,
# run under qemu-s390x.
#   cmake --preset test-s390x, or -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/s390x-linux-gnu.cmake
set(triple s390x-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
