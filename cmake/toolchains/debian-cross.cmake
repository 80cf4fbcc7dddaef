# Cross builds for the row of cmake/architectures.txt that VARNEL_ARCHITECTURE
# names: Debian's <gnu>-g++, the target's C library in /usr/<gnu>, and
# qemu-<qemu> to run the tests, where qemu-user is there.
set(VARNEL_ARCHITECTURE "${VARNEL_ARCHITECTURE}" CACHE STRING "The architecture to cross-build for (cmake/architectures.txt)")
# Every try_compile reads the toolchain again.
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
  # qemu's own cipher for pointer authentication: the architected one makes the tests nine times slower.
  if(row_HARDENING STREQUAL "bti-pac")
    list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -cpu max,pauth-impdef=on)
  endif()
endif()
