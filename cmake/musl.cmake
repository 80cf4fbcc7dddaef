# The toolchain of the shipped varnel: the build's own C++ compiler (g++ or
# clang++) with libc++'s headers over musl's C library, linked static-pie
# against musl's libc.a and nothing else: a run of varnel takes a few
# thousand instructions, where the system's C library takes tens of
# thousands to start a static program (docs/speed.md). No C++ runtime
# library is linked at all, so shipped code keeps the rules of
# docs/design.md, which cmake/shipped_code_probe.cmake enforces.
#
# musl comes from Debian's musl-dev, found by the toolchain's multiarch
# triplet with "gnu" made "musl" (/usr/include/x86_64-linux-musl,
# /usr/lib/arm-linux-musleabihf), as Debian installs it for every
# architecture; elsewhere name its folders with VARNEL_MUSL_INCLUDE_DIR (of
# stdlib.h) and VARNEL_MUSL_LIBRARY_DIR (of rcrt1.o). Defines the interface
# targets varnel_musl_compile, for every shipped object, and
# varnel_musl_link, for the link of a shipped program.

execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${CMAKE_CXX_COMPILER_ARG1} -print-multiarch
  OUTPUT_VARIABLE multiarch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT multiarch)
  set(multiarch "${CMAKE_LIBRARY_ARCHITECTURE}")
endif()
string(REGEX REPLACE "-gnu" "-musl" musl_triplet "${multiarch}")
find_path(VARNEL_MUSL_INCLUDE_DIR stdlib.h PATHS /usr/include/${musl_triplet} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
  DOC "musl's C headers")
find_path(VARNEL_MUSL_LIBRARY_DIR rcrt1.o PATHS /usr/lib/${musl_triplet} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
  DOC "musl's start files and libc.a")

# The compiler's own headers (stddef.h, stdarg.h, the intrinsics) and its
# support routines; the same commands answer for g++ and clang++.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=include
  OUTPUT_VARIABLE compiler_include_dir OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name
  OUTPUT_VARIABLE VARNEL_COMPILER_SUPPORT_LIBRARY OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

set(VARNEL_LIBCXX_VERSION "")
if(EXISTS "${VARNEL_MUSL_INCLUDE_DIR}/stdlib.h")
  include(${CMAKE_CURRENT_LIST_DIR}/libcxx.cmake)
endif()
if(NOT EXISTS "${VARNEL_MUSL_INCLUDE_DIR}/stdlib.h" OR NOT EXISTS "${VARNEL_MUSL_LIBRARY_DIR}/rcrt1.o"
   OR NOT VARNEL_LIBCXX_VERSION)
  set(install "apt-get install musl-dev ${VARNEL_LIBCXX_PACKAGE}")
  if(CMAKE_CROSSCOMPILING)  # musl for another architecture, through multiarch
    string(CONCAT install "dpkg --add-architecture ${VARNEL_TARGET_DEBIAN} && apt-get update && apt-get install "
                          "musl-dev:${VARNEL_TARGET_DEBIAN} ${VARNEL_LIBCXX_PACKAGE}")
  endif()
  message(FATAL_ERROR
    "varnel links against musl with libc++'s headers, and this machine lacks them for ${musl_triplet}.\n"
    "Install them:   ${install}\n"
    "or say where they are:   -DVARNEL_MUSL_INCLUDE_DIR=DIR -DVARNEL_MUSL_LIBRARY_DIR=DIR -DVARNEL_LIBCXX_INCLUDE_DIR=DIR\n"
    "or build against the system's C library instead:   -DVARNEL_LIBC=system")
endif()

# Only these headers, in the order a C++ compiler searches its own: libc++
# first (its headers wrap the C headers), then the compiler's, then musl's;
# and runtime/failed_check.h before anything a source includes, since it
# defines what libc++ calls when a check fails (cmake/libcxx.cmake). Each
# option and its folder in one word, as g++ and clang++ both take them, so
# that the same lists serve the target and the proof of
# cmake/libcxx_on_musl.cmake, which runs the compiler itself.
set(musl_compile_options -nostdinc -nostdinc++)
foreach(folder IN LISTS VARNEL_LIBCXX_INCLUDE_DIRS compiler_include_dir VARNEL_MUSL_INCLUDE_DIR)
  list(APPEND musl_compile_options -isystem${folder})
endforeach()
list(APPEND musl_compile_options -include${PROJECT_SOURCE_DIR}/runtime/failed_check.h)
# No start files or libraries of the compiler's choosing (they are the
# system C library's): exactly musl's, listed here. rcrt1.o is musl's start
# file for static-pie: it relocates the program itself, then calls the C
# library's start-up. After the program's objects and libraries: the C
# library, the compiler's support routines, and the end of the .init and
# .fini sections.
#
# Static-pie is asked of the linker in its own words, the ones a compiler's
# -static-pie passes on (ld(1): -static, -pie, --no-dynamic-linker, -z
# text): g++'s own -static-pie is missing from its link rules on some
# targets (arm), where the link would then name glibc's loader as the
# program's interpreter.
set(musl_link_options -nostdlib -static -Wl,-pie,--no-dynamic-linker,-z,text ${VARNEL_MUSL_LIBRARY_DIR}/rcrt1.o
                      ${VARNEL_MUSL_LIBRARY_DIR}/crti.o)
set(musl_link_libraries ${VARNEL_MUSL_LIBRARY_DIR}/libc.a ${VARNEL_COMPILER_SUPPORT_LIBRARY}
                        ${VARNEL_MUSL_LIBRARY_DIR}/crtn.o)
if(VARNEL_LIBCXX_VERSION)
  include(${CMAKE_CURRENT_LIST_DIR}/libcxx_on_musl.cmake)
endif()

add_library(varnel_musl_compile INTERFACE)
target_compile_options(varnel_musl_compile INTERFACE ${musl_compile_options})
target_compile_definitions(varnel_musl_compile INTERFACE ${VARNEL_CHECKED_MODE_DEFINITION})

add_library(varnel_musl_link INTERFACE)
target_link_options(varnel_musl_link INTERFACE ${musl_link_options})
target_link_libraries(varnel_musl_link INTERFACE ${musl_link_libraries})
