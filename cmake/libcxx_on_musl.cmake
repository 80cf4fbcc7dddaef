# What the musl build relies on of libc++ beyond its documentation, proved
# at configure, before the first compile, by building and linking
# cmake/libcxx_on_musl_probe.cpp exactly as shipped code is built and linked:
#
#   1. libc++'s headers name the C library they serve in their settings,
#      __config_site, which libc++'s build writes (BuildingLibcxx.rst:
#      LIBCXX_HAS_MUSL_LIBC) and Debian's writes for glibc; the one setting
#      for musl is _LIBCPP_HAS_MUSL_LIBC there, which cmake/libcxx.cmake
#      sets to 1 in a copy searched first. libc++ documents no other way to
#      use its headers with another C library: without it, from 19 on,
#      <span> reaches the locale's headers, which stop on musl.
#   2. What shipped code uses of libc++ (span, string_view, array, optional,
#      atomic, the algorithms) lives in its headers and needs nothing from its
#      compiled library but what a failed check calls; libc++'s documentation
#      says that most of it lives in headers, not which part.
#   3. libc++ 14 calls its checked mode's handler through the pointer
#      std::__libcpp_debug_function, defined by its compiled library; its
#      DebugMode.rst documents setting the pointer, not defining it, which
#      runtime/libcxx14_debug_function.cpp does.
#
# A libc++ that changes any of these, or whose headers the compiler in use
# cannot compile (each release names the compilers it supports), stops here
# with the reason and the fix.
#
# Needs the flags of shipped code from cmake/musl.cmake: musl_compile_options,
# musl_link_options and musl_link_libraries.

set(probe_dir ${CMAKE_BINARY_DIR}/CMakeFiles/libcxx_on_musl)
set(runtime ${PROJECT_SOURCE_DIR}/runtime)
list(TRANSFORM VARNEL_CHECKED_MODE_SOURCES PREPEND ${runtime}/ OUTPUT_VARIABLE handler_sources)
try_compile(libcxx_serves ${probe_dir}
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/libcxx_on_musl_probe.cpp ${runtime}/failed_check.cpp ${handler_sources}
  COMPILE_DEFINITIONS ${musl_compile_options} -D${VARNEL_CHECKED_MODE_DEFINITION} -fno-exceptions -I${PROJECT_SOURCE_DIR}
  LINK_OPTIONS ${musl_link_options}
  LINK_LIBRARIES ${musl_link_libraries}
  CXX_STANDARD 20
  CXX_STANDARD_REQUIRED ON
  CXX_EXTENSIONS OFF
  OUTPUT_VARIABLE probe_output)
if(NOT libcxx_serves)
  get_filename_component(compiler ${CMAKE_CXX_COMPILER} NAME)
  set(compiler_version "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}")
  set(headers "libc++ ${VARNEL_LIBCXX_VERSION}'s headers")
  string(REGEX MATCHALL "undefined reference to [^\n]*" undefined "${probe_output}")
  if(undefined)
    list(REMOVE_DUPLICATES undefined)
    list(JOIN undefined "\n  " undefined)
    message(FATAL_ERROR "varnel: ${headers} need libc++'s compiled library.\n"
                        "Built for musl, which links no C++ library, they refer to:\n  ${undefined}\n"
                        "Build against the system's C library instead (-DVARNEL_LIBC=system), or with other headers "
                        "(-DVARNEL_LIBCXX_INCLUDE_DIR=DIR).")
  endif()
  # What libc++ says of the compiler, where it says something, else the
  # first error.
  string(REGEX MATCH "[^\n]*#warning[^\n]*" first_error "${probe_output}")
  if(NOT first_error)
    string(REGEX MATCH "[^\n]*error[^\n]*" first_error "${probe_output}")
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_COMPILER_VERSION MATCHES "^([0-9]+)"
     AND EXISTS /usr/lib/llvm-${CMAKE_MATCH_1}/include/c++/v1/__config)
    set(other "or the headers of clang ${CMAKE_MATCH_1}'s own libc++ (-DVARNEL_LIBCXX_INCLUDE_DIR=/usr/lib/llvm-${CMAKE_MATCH_1}/include/c++/v1)")
  else()
    set(other "or other headers (-DVARNEL_LIBCXX_INCLUDE_DIR=DIR)")
  endif()
  message(FATAL_ERROR "varnel: ${compiler} cannot build ${headers} for musl.\n"
                      "${compiler_version} stops in ${VARNEL_LIBCXX_INCLUDE_DIR}:\n"
                      "  ${first_error}\n"
                      "Each libc++ release supports the compilers its release notes name. Build with libc++ "
                      "${VARNEL_LIBCXX_VERSION}'s own clang (CXX=clang++-${VARNEL_LIBCXX_VERSION}, from the package "
                      "clang-${VARNEL_LIBCXX_VERSION}), ${other}.")
endif()
message(STATUS "varnel: libc++ ${VARNEL_LIBCXX_VERSION}'s headers serve the musl build with ${CMAKE_CXX_COMPILER_ID} "
               "${CMAKE_CXX_COMPILER_VERSION} (${VARNEL_CHECKED_MODE_DEFINITION})")
