# libc++, whose headers the shipped build compiles against, used as each
# release documents it (what is relied on beyond that is proved in
# cmake/libcxx_on_musl.cmake), its checked mode as cmake/libcxx_checked_modes.txt
# has it for the release.
# Sets VARNEL_LIBCXX_VERSION (the major version, empty without headers),
# VARNEL_LIBCXX_INCLUDE_DIRS and, from the row, VARNEL_CHECKED_MODE_DEFINITION,
# _OFF, _HANDLER and _SOURCES.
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

# Beside __config, or in the target's folder; found again for other headers.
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
# The settings with musl set, searched first (cmake/libcxx_on_musl.cmake).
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

# The version as the compiler reads it: 14000 until 15, then 160006.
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
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/libcxx_checked_modes.txt checked_modes REGEX "^[0-9]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/libcxx_checked_modes.txt)
foreach(row IN LISTS checked_modes)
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
  message(FATAL_ERROR "varnel: the shipped build needs libc++ 14 or later, the first row of "
                      "cmake/libcxx_checked_modes.txt; ${VARNEL_LIBCXX_INCLUDE_DIR} is libc++ ${VARNEL_LIBCXX_VERSION}. Choose others "
                      "with -DVARNEL_LIBCXX_INCLUDE_DIR=DIR")
endif()
