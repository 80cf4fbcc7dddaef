# Cross builds with Debian's cross compilers, for any row of
# cmake/architectures.txt, named by its Debian name:
#
#   VARNEL_ARCHITECTURE=armhf cmake --preset cross     (the preset names this file)
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/debian-cross.cmake -DVARNEL_ARCHITECTURE=armhf ...
#
# The compiler is the row's <gnu>-g++ (package g++-<gnu>), with the target's C
# library from Debian's cross packages in /usr/<gnu>. What the build runs of
# its own making for the target (the tests, their discovery) runs under the
# row's qemu-<qemu> (package qemu-user); without it, only the program and its
# package are built.
set(VARNEL_ARCHITECTURE "${VARNEL_ARCHITECTURE}" CACHE STRING "The architecture to cross-build for (cmake/architectures.txt)")
# The toolchain is read again by every try_compile, which then needs it too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VARNEL_ARCHITECTURE)
include(${CMAKE_CURRENT_LIST_DIR}/../architectures.cmake)
varnel_find_architecture(debian "${VARNEL_ARCHITECTURE}" row)
if(NOT row_GNU)
  list(JOIN VARNEL_ARCHITECTURES ", " known)
  message(FATAL_ERROR "varnel: cross-build for which architecture? VARNEL_ARCHITECTURE is \"${VARNEL_ARCHITECTURE}\"; "
                      "cmake/architectures.txt has ${known}")
endif()

set(CMAKE_SYSTEM_NAME Linux)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR ${row_GNU})
set(CMAKE_CXX_COMPILER ${row_GNU}-g++)
set(sysroot /usr/${row_GNU})
set(CMAKE_FIND_ROOT_PATH ${sysroot})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
find_program(VARNEL_EMULATOR qemu-${row_QEMU} DOC "qemu-user's emulator for ${VARNEL_ARCHITECTURE}")
if(VARNEL_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VARNEL_EMULATOR} -L ${sysroot})
endif()
