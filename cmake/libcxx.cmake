# libc++, whose headers the shipped build compiles against: the one place
# that knows what each version of libc++ needs. Its compiled library is built
# for the system's C library and is never linked, so the build configures
# the headers for musl itself and supplies what a failed check calls
# (runtime/).
#
#   libc++  checked mode                                       a failed check calls
#   14      _LIBCPP_DEBUG=0                                    the pointer std::__libcpp_debug_function
#   15-17   _LIBCPP_ENABLE_ASSERTIONS=1                        std::__libcpp_verbose_abort
#   18 on   _LIBCPP_HARDENING_MODE=                            std::__libcpp_verbose_abort, through the
#             _LIBCPP_HARDENING_MODE_EXTENSIVE                 assertion handler written here
#
# From 18 on the extensive mode, not the fast one: it is what libc++ 18
# itself makes of _LIBCPP_ENABLE_ASSERTIONS=1, so every version checks the
# same things (the fast mode keeps only the bounds of element access and of
# input ranges, and leaves out, among others, the checks of pointers that
# must not be null). Built with libc++ 19 the program runs the same
# instructions in either mode; the extensive one adds 224 bytes of code.
#
# The headers are found, and can be chosen, with cache variables:
#   VARNEL_LIBCXX_INCLUDE_DIR  libc++'s headers (the folder of __config); by
#                              default the newest /usr/lib/llvm-N/include/c++/v1
#   VARNEL_LIBCXX_CONFIG_SITE  their __config_site, the settings libc++ was
#                              built with; by default beside __config, or in the
#                              target's folder of a layout that keeps it apart
# The version is read from the headers (_LIBCPP_VERSION in __config).
#
# The __config_site that comes with a system's libc++ is written for its own
# C library. The musl build compiles with a copy of it, with musl set in the
# form every version accepts (defined, and 1), and from 18 on with an
# assertion handler that names the failed check as earlier versions do
# rather than trap without a word (the header libc++ leaves to whoever
# configures it). Both are written into the build directory, in a folder
# searched before the headers.
#
# Sets, for cmake/musl.cmake, runtime/, the manifest and the checks:
#   VARNEL_LIBCXX_VERSION           the major version, 14 or later
#   VARNEL_LIBCXX_INCLUDE_DIRS      the folders to search, in order
#   VARNEL_CHECKED_MODE_DEFINITION  the definition that turns the checked mode on, which
#                                   every shipped source is compiled with
#   VARNEL_CHECKED_MODE_ENTRY       what a failed check calls: debug_function or verbose_abort
#   VARNEL_CHECKED_MODE_HANDLER     the symbol that runtime/ defines for it
#   VARNEL_CHECKED_MODE_ENTRY_DEFINITIONS  what runtime/'s definition of it needs

set(VARNEL_LIBCXX_PACKAGE libc++-dev)  # Debian's package of the default version's headers

# The newest libc++ installed where Debian and LLVM's own packages put it.
file(GLOB candidates LIST_DIRECTORIES true /usr/lib/llvm-*/include/c++/v1)
set(newest "")
set(newest_version 0)
foreach(candidate IN LISTS candidates)
  if(EXISTS ${candidate}/__config AND candidate MATCHES "/llvm-([0-9]+)/" AND CMAKE_MATCH_1 GREATER newest_version)
    set(newest ${candidate})
    set(newest_version ${CMAKE_MATCH_1})
  endif()
endforeach()
set(VARNEL_LIBCXX_INCLUDE_DIR "${newest}" CACHE PATH "libc++'s headers, the folder of __config (default: the newest installed)")
if(NOT VARNEL_LIBCXX_INCLUDE_DIR OR NOT EXISTS ${VARNEL_LIBCXX_INCLUDE_DIR}/__config)
  set(VARNEL_LIBCXX_VERSION "")
  return()
endif()

# Found again when the headers chosen change.
if(DEFINED VARNEL_LIBCXX_CONFIG_SITE_OF AND NOT VARNEL_LIBCXX_CONFIG_SITE_OF STREQUAL VARNEL_LIBCXX_INCLUDE_DIR)
  unset(VARNEL_LIBCXX_CONFIG_SITE CACHE)
endif()
if(NOT VARNEL_LIBCXX_CONFIG_SITE_OF STREQUAL VARNEL_LIBCXX_INCLUDE_DIR)
  set(VARNEL_LIBCXX_CONFIG_SITE_OF ${VARNEL_LIBCXX_INCLUDE_DIR} CACHE INTERNAL "the headers VARNEL_LIBCXX_CONFIG_SITE was found for")
endif()
find_file(VARNEL_LIBCXX_CONFIG_SITE __config_site
  PATHS ${VARNEL_LIBCXX_INCLUDE_DIR} ${VARNEL_LIBCXX_INCLUDE_DIR}/../../${CMAKE_LIBRARY_ARCHITECTURE}/c++/v1
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH DOC "libc++'s __config_site, the settings it was built with")
if(NOT VARNEL_LIBCXX_CONFIG_SITE)
  message(FATAL_ERROR "varnel: libc++'s headers in ${VARNEL_LIBCXX_INCLUDE_DIR} come without their __config_site; "
                      "name it with -DVARNEL_LIBCXX_CONFIG_SITE=FILE")
endif()

file(STRINGS ${VARNEL_LIBCXX_INCLUDE_DIR}/__config version_line REGEX "^#[ \t]*define[ \t]+_LIBCPP_VERSION[ \t]+[0-9]+")
string(REGEX REPLACE ".*_LIBCPP_VERSION[ \t]+([0-9]+).*" "\\1" version_number "${version_line}")
# 14000 until libc++ 15, then 160006 (major, minor and patch, two digits each).
if(version_number MATCHES "^[0-9]+$" AND version_number GREATER_EQUAL 100000)
  math(EXPR VARNEL_LIBCXX_VERSION "${version_number} / 10000")
elseif(version_number MATCHES "^[0-9]+$")
  math(EXPR VARNEL_LIBCXX_VERSION "${version_number} / 1000")
else()
  message(FATAL_ERROR "varnel: no _LIBCPP_VERSION in ${VARNEL_LIBCXX_INCLUDE_DIR}/__config")
endif()
if(VARNEL_LIBCXX_VERSION LESS 14)
  message(FATAL_ERROR "varnel: the shipped build needs libc++ 14 or later; ${VARNEL_LIBCXX_INCLUDE_DIR} is "
                      "libc++ ${VARNEL_LIBCXX_VERSION}. Choose others with -DVARNEL_LIBCXX_INCLUDE_DIR=DIR")
endif()

# The namespace the headers declare std in, as it is mangled (__1: 3__1).
file(STRINGS ${VARNEL_LIBCXX_CONFIG_SITE} namespace_line REGEX "^#[ \t]*define[ \t]+_LIBCPP_ABI_NAMESPACE[ \t]")
string(REGEX REPLACE ".*_LIBCPP_ABI_NAMESPACE[ \t]+([A-Za-z0-9_]+).*" "\\1" namespace "${namespace_line}")
if(NOT namespace MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
  set(namespace __1)
endif()
string(LENGTH ${namespace} namespace_length)
set(std_prefix _ZNSt${namespace_length}${namespace})

if(VARNEL_LIBCXX_VERSION EQUAL 14)
  set(VARNEL_CHECKED_MODE_DEFINITION _LIBCPP_DEBUG=0)
  set(VARNEL_CHECKED_MODE_ENTRY debug_function)
  set(VARNEL_CHECKED_MODE_HANDLER ${std_prefix}23__libcpp_debug_functionE)
elseif(VARNEL_LIBCXX_VERSION LESS 18)
  set(VARNEL_CHECKED_MODE_DEFINITION _LIBCPP_ENABLE_ASSERTIONS=1)
  set(VARNEL_CHECKED_MODE_ENTRY verbose_abort)
  set(VARNEL_CHECKED_MODE_HANDLER ${std_prefix}22__libcpp_verbose_abortEPKcz)
else()
  set(VARNEL_CHECKED_MODE_DEFINITION _LIBCPP_HARDENING_MODE=_LIBCPP_HARDENING_MODE_EXTENSIVE)
  set(VARNEL_CHECKED_MODE_ENTRY verbose_abort)
  set(VARNEL_CHECKED_MODE_HANDLER ${std_prefix}22__libcpp_verbose_abortEPKcz)
endif()
# A definition must be noexcept exactly where the declaration is, which
# later versions make it: read that from the declaration.
set(VARNEL_CHECKED_MODE_ENTRY_DEFINITIONS "")
if(VARNEL_CHECKED_MODE_ENTRY STREQUAL verbose_abort)
  file(READ ${VARNEL_LIBCXX_INCLUDE_DIR}/__verbose_abort declaration)
  if(declaration MATCHES "__libcpp_verbose_abort\\(const char ?\\* ?__format, \\.\\.\\.\\)[ \t\n]*(_NOEXCEPT|noexcept)")
    set(VARNEL_CHECKED_MODE_ENTRY_DEFINITIONS VARNEL_VERBOSE_ABORT_NOEXCEPT=noexcept)
  else()
    set(VARNEL_CHECKED_MODE_ENTRY_DEFINITIONS VARNEL_VERBOSE_ABORT_NOEXCEPT=)
  endif()
endif()

# The headers' settings for musl: the system's __config_site with musl set.
set(overlay ${CMAKE_BINARY_DIR}/libcxx-for-musl)
file(READ ${VARNEL_LIBCXX_CONFIG_SITE} config_site)
string(REGEX MATCH "[^\n]*[ \t]_LIBCPP_HAS_MUSL_LIBC[^\n]*" musl_line "${config_site}")
if(NOT musl_line)
  message(FATAL_ERROR "varnel: ${VARNEL_LIBCXX_CONFIG_SITE} has no _LIBCPP_HAS_MUSL_LIBC setting to change")
endif()
string(REPLACE "${musl_line}" "#define _LIBCPP_HAS_MUSL_LIBC 1  /* set for musl by varnel's build */"
  config_site "${config_site}")
file(CONFIGURE OUTPUT ${overlay}/__config_site CONTENT "${config_site}" @ONLY)
if(VARNEL_LIBCXX_VERSION GREATER_EQUAL 18)
  file(CONFIGURE OUTPUT ${overlay}/__assertion_handler @ONLY CONTENT
"// Written by varnel's build: a failed check of libc++'s hardening mode
// names itself through std::__libcpp_verbose_abort, which the program
// defines, and stops the program, as the checks of earlier versions do.
#ifndef _LIBCPP___ASSERTION_HANDLER
#define _LIBCPP___ASSERTION_HANDLER

#include <__config>
#include <__verbose_abort>

#if !defined(_LIBCPP_HAS_NO_PRAGMA_SYSTEM_HEADER)
#  pragma GCC system_header
#endif

#define _LIBCPP_ASSERTION_HANDLER(message) _LIBCPP_VERBOSE_ABORT(\"%s\", message)

#endif
")
else()
  file(REMOVE ${overlay}/__assertion_handler)
endif()

set(VARNEL_LIBCXX_INCLUDE_DIRS ${overlay} ${VARNEL_LIBCXX_INCLUDE_DIR})
