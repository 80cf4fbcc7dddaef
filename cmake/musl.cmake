# The toolchain of the shipped varnel: the build's own C++ compiler (g++ or
# clang++) with libc++'s headers over musl's C library, linked static-pie
# against musl's libc.a and nothing else. musl starts a static program in a
# few thousand instructions and nine system calls, where the system's C
# library takes tens of thousands.
#
# Rules for shipped code. No C++ runtime library is linked at all, so the
# program's own code (every library that varnel links) may use only what
# libc++ provides in its headers:
#   - no operator new or delete: no std::string, std::vector, std::function
#     or anything else that allocates through them (malloc is musl's);
#   - no exceptions (the code is built with -fno-exceptions) and no RTTI use;
#   - no function-local static that needs a guard: constant-initialise
#     (constinit) instead;
#   - nothing whose code lives in libc++'s compiled library: integer
#     to_chars, std::mutex, iostreams, locales, std::thread.
# The build enforces them: a probe linked exactly like varnel takes in every
# object of the shipped libraries whole and instantiates their headers'
# templates (cmake/shipped_code_probe.cpp), so an undefined symbol anywhere
# fails the build.
#
# Everything comes from Debian's packages: musl-dev (headers, start files,
# libc.a) and libc++'s headers (cmake/libcxx.cmake).
#
# Defines the interface targets varnel_musl_compile, for every shipped
# object, and varnel_musl_link, for the link of a shipped program.

include(${CMAKE_CURRENT_LIST_DIR}/libcxx.cmake)

set(musl_triple ${CMAKE_SYSTEM_PROCESSOR}-linux-musl)
find_path(VARNEL_MUSL_INCLUDE_DIR stdlib.h PATHS /usr/include/${musl_triple} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
  DOC "musl's C headers")
find_path(VARNEL_MUSL_LIBRARY_DIR rcrt1.o PATHS /usr/lib/${musl_triple} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
  DOC "musl's start files and libc.a")
if(NOT VARNEL_MUSL_INCLUDE_DIR OR NOT VARNEL_MUSL_LIBRARY_DIR OR NOT VARNEL_LIBCXX_INCLUDE_DIR)
  set(install "apt-get install musl-dev ${VARNEL_LIBCXX_PACKAGE}")
  if(CMAKE_CROSSCOMPILING)
    # musl for another architecture: Debian's package of it, through multiarch.
    set(architecture ${CMAKE_SYSTEM_PROCESSOR})
    string(REPLACE aarch64 arm64 architecture ${architecture})
    set(install "dpkg --add-architecture ${architecture} && apt-get update && apt-get install musl-dev:${architecture} ${VARNEL_LIBCXX_PACKAGE}")
  endif()
  message(FATAL_ERROR
    "varnel links against musl with libc++'s headers, and this machine lacks them for ${musl_triple}.\n"
    "Install them:   ${install}\n"
    "or build against the system's C library instead:   -DVARNEL_LIBC=system")
endif()

# The compiler's own headers (stddef.h, stdarg.h, the intrinsics) and its
# support routines; the same commands answer for g++ and clang++.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=include
  OUTPUT_VARIABLE compiler_include_dir OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name
  OUTPUT_VARIABLE compiler_support_library OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

add_library(varnel_musl_compile INTERFACE)
target_compile_options(varnel_musl_compile INTERFACE
  # Only these headers, in the order a C++ compiler searches its own: libc++
  # first (it wraps the C headers), then the compiler's, then musl's.
  # (SHELL: keeps each pair whole where CMake would merge repeated words.)
  -nostdinc -nostdinc++
  "SHELL:-isystem ${VARNEL_LIBCXX_INCLUDE_DIR}"
  "SHELL:-isystem ${compiler_include_dir}"
  "SHELL:-isystem ${VARNEL_MUSL_INCLUDE_DIR}")
target_compile_definitions(varnel_musl_compile INTERFACE ${VARNEL_LIBCXX_DEFINITIONS})

add_library(varnel_musl_link INTERFACE)
target_link_options(varnel_musl_link INTERFACE
  # No start files or libraries of the compiler's choosing (they are the
  # system C library's): exactly musl's, listed here.
  -nostdlib
  -static-pie
  # musl's start file for static-pie: it relocates the program itself, then
  # calls the C library's start-up.
  ${VARNEL_MUSL_LIBRARY_DIR}/rcrt1.o
  ${VARNEL_MUSL_LIBRARY_DIR}/crti.o)
# After the program's objects and libraries: the C library, the compiler's
# support routines, and the end of the .init and .fini sections.
target_link_libraries(varnel_musl_link INTERFACE
  ${VARNEL_MUSL_LIBRARY_DIR}/libc.a
  ${compiler_support_library}
  ${VARNEL_MUSL_LIBRARY_DIR}/crtn.o)
