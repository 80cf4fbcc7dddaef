# libc++, whose headers the shipped build compiles against, used as each
# release of it documents. Its compiled library is built for the system's C
# library and is never linked, and its headers' settings are the system C
# library's: what the build relies on beyond libc++'s documentation to use
# them on musl, and configure proves, is named in cmake/libcxx_on_musl.cmake.
#
# libc++'s checked mode stands in for _FORTIFY_SOURCE, which musl lacks: it
# bounds span, string_view, array and optional, and a failed check ends the
# program at once. Each release turns it on as its documentation says, one
# row each from the release it applies from (a new switch is a new row): the
# definition that turns it on, the one that turns it off (or none), the
# document, and what a failed check calls in the program (nm -C), with its
# source in runtime/, or nothing where libc++'s own handler ends the program
# by the processor's trap, writing nothing. configure proves that libc++
# acts on the row's definitions (cmake/libcxx_on_musl.cmake).
set(varnel_checked_modes
  "14 | _LIBCPP_DEBUG=0 | | DebugMode.rst | std::__libcpp_debug_function | libcxx14_debug_function.cpp"
  "15 | _LIBCPP_ENABLE_ASSERTIONS=1 | _LIBCPP_ENABLE_ASSERTIONS=0 | UsingLibcxx.rst
       | std::__libcpp_verbose_abort(char const*, ...) | libcxx15_verbose_abort.cpp"
  # From 16 libc++ calls the macro _LIBCPP_VERBOSE_ABORT, which a program
  # may define (UsingLibcxx.rst, "Overriding the default termination
  # handler"): runtime/failed_check.h, which every shipped source includes
  # first. libc++ calls it too where code built without exceptions would
  # have thrown.
  "16 | _LIBCPP_ENABLE_ASSERTIONS=1 | _LIBCPP_ENABLE_ASSERTIONS=0 | UsingLibcxx.rst
       | varnel::runtime::stop_at_failed_check(char const*, ...) |"
  # The extensive mode, which is what libc++ 18 makes of
  # _LIBCPP_ENABLE_ASSERTIONS=1, so every release checks the same things
  # (the fast mode leaves out, among others, the checks of pointers that must
  # not be null). Only the vendor who builds libc++ may replace its handler.
  "18 | _LIBCPP_HARDENING_MODE=_LIBCPP_HARDENING_MODE_EXTENSIVE | _LIBCPP_HARDENING_MODE=_LIBCPP_HARDENING_MODE_NONE
       | Hardening.rst | |")
#
# Needs VARNEL_MUSL_INCLUDE_DIR and compiler_include_dir (cmake/musl.cmake);
# sets VARNEL_LIBCXX_VERSION (the major version, empty without headers),
# VARNEL_LIBCXX_INCLUDE_DIRS (libc++'s folders, in order) and, from the row,
# VARNEL_CHECKED_MODE_DEFINITION, _OFF, _HANDLER and _SOURCES.

set(VARNEL_LIBCXX_PACKAGE libc++-dev)  # Debian's package of the default version's headers

# The newest libc++ installed where Debian and LLVM's own packages put it.
file(GLOB candidates /usr/lib/llvm-*/include/c++/v1/__config)
list(SORT candidates COMPARE NATURAL)
set(newest "")
if(candidates)
  list(GET candidates -1 newest)
  get_filename_component(newest ${newest} DIRECTORY)
endif()
set(VARNEL_LIBCXX_INCLUDE_DIR "${newest}" CACHE PATH "libc++'s headers, the folder of __config (default: the newest installed)")
set(VARNEL_LIBCXX_VERSION "")
if(NOT VARNEL_LIBCXX_INCLUDE_DIR OR NOT EXISTS ${VARNEL_LIBCXX_INCLUDE_DIR}/__config)
  return()
endif()

# Beside __config, or in the target's folder of a layout that keeps it
# apart; found again when the headers chosen change.
if(DEFINED VARNEL_LIBCXX_CONFIG_SITE_OF AND NOT VARNEL_LIBCXX_CONFIG_SITE_OF STREQUAL VARNEL_LIBCXX_INCLUDE_DIR)
  unset(VARNEL_LIBCXX_CONFIG_SITE CACHE)
endif()
set(VARNEL_LIBCXX_CONFIG_SITE_OF ${VARNEL_LIBCXX_INCLUDE_DIR} CACHE INTERNAL "the headers VARNEL_LIBCXX_CONFIG_SITE was found for")
find_file(VARNEL_LIBCXX_CONFIG_SITE __config_site
  PATHS ${VARNEL_LIBCXX_INCLUDE_DIR} ${VARNEL_LIBCXX_INCLUDE_DIR}/../../${CMAKE_LIBRARY_ARCHITECTURE}/c++/v1
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH DOC "libc++'s __config_site, the settings it was built with")
if(NOT VARNEL_LIBCXX_CONFIG_SITE)
  message(FATAL_ERROR "varnel: libc++'s headers in ${VARNEL_LIBCXX_INCLUDE_DIR} come without their __config_site; "
                      "name it with -DVARNEL_LIBCXX_CONFIG_SITE=FILE")
endif()
# The headers' settings for musl: the system's __config_site with musl set,
# in a folder searched before the headers (cmake/libcxx_on_musl.cmake).
set(overlay ${CMAKE_BINARY_DIR}/libcxx-for-musl)
file(READ ${VARNEL_LIBCXX_CONFIG_SITE} config_site)
string(REGEX MATCHALL "[^\n]*[ \t]_LIBCPP_HAS_MUSL_LIBC[^\n]*" musl_lines "${config_site}")
list(LENGTH musl_lines musl_line_count)
if(NOT musl_line_count EQUAL 1)
  message(FATAL_ERROR "varnel: ${VARNEL_LIBCXX_CONFIG_SITE} does not name the C library in one _LIBCPP_HAS_MUSL_LIBC "
                      "line, which the musl build sets (cmake/libcxx_on_musl.cmake); this libc++ cannot be used "
                      "with musl. Choose other headers with -DVARNEL_LIBCXX_INCLUDE_DIR=DIR, or build against the "
                      "system's C library (-DVARNEL_LIBC=system)")
endif()
string(REPLACE "${musl_lines}" "#define _LIBCPP_HAS_MUSL_LIBC 1  /* set for musl by varnel's build */"
  config_site "${config_site}")
file(CONFIGURE OUTPUT ${overlay}/__config_site CONTENT "${config_site}" @ONLY)
set(VARNEL_LIBCXX_INCLUDE_DIRS ${overlay} ${VARNEL_LIBCXX_INCLUDE_DIR})

# The version, read by the compiler as every program reads it: 14000 until
# libc++ 15, then 160006 (major, minor and patch, two digits each). Headers
# that the compiler cannot build still say their version; whether they
# build is proved after (cmake/libcxx_on_musl.cmake).
list(TRANSFORM VARNEL_LIBCXX_INCLUDE_DIRS PREPEND -isystem OUTPUT_VARIABLE includes)
list(APPEND includes -isystem${compiler_include_dir} -isystem${VARNEL_MUSL_INCLUDE_DIR})
file(WRITE ${CMAKE_BINARY_DIR}/CMakeFiles/libcxx_version.cpp "#include <version>\nvarnel_libcxx_version=_LIBCPP_VERSION\n")
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -E -P -nostdinc -nostdinc++ ${includes}
                        ${CMAKE_BINARY_DIR}/CMakeFiles/libcxx_version.cpp
  OUTPUT_VARIABLE preprocessed ERROR_VARIABLE errors)
if(NOT preprocessed MATCHES "varnel_libcxx_version=([0-9]+)")
  message(FATAL_ERROR "varnel: ${CMAKE_CXX_COMPILER} finds no _LIBCPP_VERSION in <version> of ${VARNEL_LIBCXX_INCLUDE_DIR}; "
                      "name libc++'s headers with -DVARNEL_LIBCXX_INCLUDE_DIR=DIR\n${errors}")
endif()
set(scale 1000)
if(CMAKE_MATCH_1 GREATER_EQUAL 100000)
  set(scale 10000)
endif()
math(EXPR VARNEL_LIBCXX_VERSION "${CMAKE_MATCH_1} / ${scale}")

# The last row from the version or before.
set(VARNEL_CHECKED_MODE_DEFINITION "")
foreach(row IN LISTS varnel_checked_modes)
  string(REPLACE "|" ";" fields "${row}")
  list(TRANSFORM fields STRIP)
  list(GET fields 0 from)
  if(VARNEL_LIBCXX_VERSION GREATER_EQUAL from)
    list(GET fields 1 VARNEL_CHECKED_MODE_DEFINITION)
    list(GET fields 2 VARNEL_CHECKED_MODE_OFF)
    list(GET fields 4 VARNEL_CHECKED_MODE_HANDLER)
    list(GET fields 5 VARNEL_CHECKED_MODE_SOURCES)
  endif()
endforeach()
if(NOT VARNEL_CHECKED_MODE_DEFINITION)
  message(FATAL_ERROR "varnel: the shipped build needs libc++ 14 or later, the first row of cmake/libcxx.cmake's "
                      "checked modes; ${VARNEL_LIBCXX_INCLUDE_DIR} is libc++ ${VARNEL_LIBCXX_VERSION}. Choose others "
                      "with -DVARNEL_LIBCXX_INCLUDE_DIR=DIR")
endif()
