# libc++, whose headers the shipped build compiles against: the one place
# that knows which version that is and what is particular to it. Debian's
# libc++-14-dev provides the headers (its compiled library is built for the
# system's C library and is never linked). The checked mode's handler in
# runtime/ is written for the same version and says so when it is not.
#
# Sets, for cmake/musl.cmake, the manifest and the checks:
#   VARNEL_LIBCXX_VERSION           14
#   VARNEL_LIBCXX_PACKAGE           the Debian package of the headers
#   VARNEL_LIBCXX_INCLUDE_DIR       the headers
#   VARNEL_LIBCXX_DEFINITIONS       what every shipped source is compiled with
#   VARNEL_CHECKED_MODE_DEFINITION  the definition that turns the checked mode on
#   VARNEL_CHECKED_MODE_HANDLER     the symbol the handler defines

set(VARNEL_LIBCXX_VERSION 14)
set(VARNEL_LIBCXX_PACKAGE libc++-${VARNEL_LIBCXX_VERSION}-dev)
find_path(VARNEL_LIBCXX_INCLUDE_DIR __config_site PATHS /usr/lib/llvm-${VARNEL_LIBCXX_VERSION}/include/c++/v1
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH DOC "libc++ ${VARNEL_LIBCXX_VERSION}'s headers")

# libc++ 14's checked mode: span, string_view, array and optional check their
# bounds and call the handler, through the pointer std::__libcpp_debug_function,
# on a violation. (Later versions name the switch and the handler otherwise.)
set(VARNEL_CHECKED_MODE_DEFINITION _LIBCPP_DEBUG=0)
set(VARNEL_CHECKED_MODE_HANDLER _ZNSt3__123__libcpp_debug_functionE)

set(VARNEL_LIBCXX_DEFINITIONS
  # What a libc++ configured for musl records: which C functions exist.
  _LIBCPP_HAS_MUSL_LIBC
  ${VARNEL_CHECKED_MODE_DEFINITION})
