# The shipped varnel's toolchain: the build's own C++ compiler with libc++'s
# headers over musl, linked static-pie against musl's libc.a and nothing
# else, since a static program on the system's C library takes ten times
# the instructions to start (docs/speed.md). musl is Debian's musl-dev, by
# the multiarch triplet with "gnu" made "musl", or VARNEL_MUSL_*_DIR's.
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
# The compiler's own headers and support routines, as g++ and clang++ name them.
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

# Only these headers, in a C++ compiler's own order (libc++'s wrap the C
# headers), and runtime/failed_check.h first, which defines what a failed
# check calls; each option and its folder one word, as the configure proof
# (cmake/libcxx_on_musl.cmake) passes them to the compiler too.
set(musl_compile_options -nostdinc -nostdinc++)
foreach(folder IN LISTS VARNEL_LIBCXX_INCLUDE_DIRS compiler_include_dir VARNEL_MUSL_INCLUDE_DIR)
  list(APPEND musl_compile_options -isystem${folder})
endforeach()
list(APPEND musl_compile_options -include${PROJECT_SOURCE_DIR}/runtime/failed_check.h)
# No start files or libraries of the compiler's choosing, which are the
# system C library's, but musl's: rcrt1.o relocates a static-pie program
# itself. Static-pie in the linker's own words (ld(1)), since g++'s
# -static-pie is missing from its link rules on arm, which then names
# glibc's loader as the interpreter.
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
