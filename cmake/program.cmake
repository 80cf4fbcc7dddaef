# How the program's code is built. Each of its libraries is built in up to
# two copies, one for each role: shipped, what varnel links (against musl
# with libc++'s headers and no C++ library, cmake/musl.cmake; or against the
# system's C library), and host, with the system's C and C++ libraries, what
# the tests, benchmarks, fuzzers and the build's tools link (GoogleTest and
# Google Benchmark need those). A copy is built only where something links
# it; code names a library by its plain name and a role:
#
#   varnel_add_library(varnel_logger SOURCES logger.cpp ... DEPENDS varnel_timezone varnel_sync)
#   varnel_link_libraries(logger_tests host PRIVATE varnel_logger)
#   varnel_add_shipped_program(varnel SOURCES main.cpp LIBRARIES varnel_logger varnel_local_zone)

# Warnings and hardening for all of the project's own code, with what the
# target's row of cmake/architectures.txt adds; headers from the root.
add_library(varnel_options INTERFACE)
target_compile_options(varnel_options INTERFACE
  -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow -Wnon-virtual-dtor
  -Wold-style-cast -Wcast-align -Wnull-dereference -Wimplicit-fallthrough
  -fstack-protector-strong -fstack-clash-protection)
include(${CMAKE_CURRENT_LIST_DIR}/architectures.cmake)
varnel_target_architecture(VARNEL_TARGET)
if(VARNEL_TARGET_HARDENING STREQUAL cet)
  target_compile_options(varnel_options INTERFACE -fcf-protection=full)
elseif(VARNEL_TARGET_HARDENING STREQUAL bti-pac)
  target_compile_options(varnel_options INTERFACE -mbranch-protection=standard)
endif()
# A 64-bit time_t and file size whatever the word size, as glibc's 32-bit
# targets give them when asked (musl and 64-bit targets always do): an
# instant past 2038 and a size past 2 GiB then read the same everywhere.
target_compile_definitions(varnel_options INTERFACE _FILE_OFFSET_BITS=64 _TIME_BITS=64)
# Headers the build writes (localzone/zone_directories.h) come from a folder
# of the build's own.
set(VARNEL_GENERATED_INCLUDE_DIR ${PROJECT_BINARY_DIR}/generated)
target_include_directories(varnel_options INTERFACE ${PROJECT_SOURCE_DIR} ${VARNEL_GENERATED_INCLUDE_DIR})
target_link_options(varnel_options INTERFACE -Wl,-z,relro,-z,now)

# The assertion policy of each role, here and nowhere else. _FORTIFY_SOURCE
# needs optimisation, so a Debug build goes without it.
set(fortify $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3>)
add_library(varnel_host_options INTERFACE)
# libstdc++'s assertions stop a test at an out-of-bounds read of a span,
# string_view or optional, as the shipped build's checked mode does.
target_compile_definitions(varnel_host_options INTERFACE _GLIBCXX_ASSERTIONS)
target_compile_options(varnel_host_options INTERFACE ${fortify})
target_link_libraries(varnel_host_options INTERFACE varnel_options)
if(CMAKE_CROSSCOMPILING)
  # Under qemu-user a dynamically linked program that forks can hang in the
  # child (Debian 12's qemu-aarch64, glibc for arm64), and the tests fork.
  target_link_options(varnel_host_options INTERFACE -static)
endif()

add_library(varnel_shipped_options INTERFACE)
target_link_libraries(varnel_shipped_options INTERFACE varnel_options)
# Shipped code at -O3 whatever the build type's or a packager's flags say
# (it comes after theirs), so that a package ships the code the release
# preset measures: with callgrind, when this was set, a run of the release
# binary (g++ 12) took 3,470 instructions with TZ unset and 5,421 for New
# York at -O3, against 3,483 and 9,360 at dpkg-buildflags' -O2; -O3
# vectorises the checks of a zone file's transitions (that their times
# ascend, 1,370 instructions against 3,639, and that each names a type that
# exists, 427 against 2,083). Nor does a packager's link-time optimisation
# (dpkg-buildflags' optimize=+lto, Ubuntu's default) reach it, which would
# make other code of the same source. A Debug build keeps its own level, and
# so does one with VARNEL_FIXED_OPTIMIZATION=OFF, as Debian's noopt asks.
option(VARNEL_FIXED_OPTIMIZATION "Shipped code at -O3 and without link-time optimisation, whatever the build's flags"
       ON)
if(VARNEL_FIXED_OPTIMIZATION)
  target_compile_options(varnel_shipped_options INTERFACE $<$<NOT:$<CONFIG:Debug>>:-O3> -fno-lto)
  target_link_options(varnel_shipped_options INTERFACE -fno-lto)
endif()
# A section for each function and object, which the link then drops unused.
target_compile_options(varnel_shipped_options INTERFACE -ffunction-sections -fdata-sections)
if(VARNEL_TARGET_DEBIAN STREQUAL arm64)
  # Atomic operations inline (the lazily parsed rule's): GCC's default calls
  # libgcc's helpers, which choose their instructions in a start-up
  # constructor that asks glibc's __getauxval; shipped code has neither.
  target_compile_options(varnel_shipped_options INTERFACE -mno-outline-atomics)
endif()
if(VARNEL_LIBC STREQUAL musl)
  include(${CMAKE_CURRENT_LIST_DIR}/musl.cmake)
  target_link_libraries(varnel_shipped_options INTERFACE varnel_musl_compile)
  set(VARNEL_STATIC_PIE ON)
else()
  # No libstdc++ assertions: in a program linked against libstdc++ they
  # would pull in its exception runtime.
  target_compile_options(varnel_shipped_options INTERFACE ${fortify})
  # Static-pie where the C library has its start file (rcrt1.o), else static.
  set(VARNEL_STATIC_PIE OFF)
  if(VARNEL_STATIC)
    include(CheckLinkerFlag)
    check_linker_flag(CXX -static-pie VARNEL_C_LIBRARY_HAS_STATIC_PIE)
    if(VARNEL_C_LIBRARY_HAS_STATIC_PIE)
      set(VARNEL_STATIC_PIE ON)
    endif()
  endif()
endif()

# The target of `library`'s copy for `role` (shipped or host), in `out`.
function(varnel_copy_name out library role)
  if(NOT role MATCHES "^(shipped|host)$")
    message(FATAL_ERROR "a copy's role is shipped or host, not '${role}'")
  endif()
  set(${out} ${library}_${role} PARENT_SCOPE)
endfunction()

# Links `target` with the `role` copies of program libraries:
#   varnel_link_libraries(<target> <role> [PUBLIC|PRIVATE|INTERFACE] <library>...)
function(varnel_link_libraries target role)
  set(scope PRIVATE)
  foreach(word IN LISTS ARGN)
    if(word MATCHES "^(PUBLIC|PRIVATE|INTERFACE)$")
      set(scope ${word})
      continue()
    endif()
    varnel_copy_name(copy ${word} ${role})
    if(NOT TARGET ${copy})
      message(FATAL_ERROR "${target}: no library ${word} for the ${role} role (defined later, or not at all?)")
    endif()
    target_link_libraries(${target} ${scope} ${copy})
  endforeach()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/check_includes.cmake)

# What the code of `target`, in the folder of the CMakeLists.txt that calls
# this, uses: links it with the `role` copies of `libraries`, and checks that
# the folder includes from those alone (varnel_check_includes). For programs
# and support libraries; a library names its own in varnel_add_library.
#   varnel_target_uses(<target> <role> [PUBLIC|PRIVATE|INTERFACE] <library>...)
function(varnel_target_uses target role)
  varnel_link_libraries(${target} ${role} ${ARGN})
  set(libraries ${ARGN})
  list(REMOVE_ITEM libraries PUBLIC PRIVATE INTERFACE)
  varnel_check_includes(${target} ${CMAKE_CURRENT_SOURCE_DIR} ${libraries})
endfunction()

# A library of the program's code, in the folder of the CMakeLists.txt that
# calls it, in the copies of ROLES (both by default); without SOURCES it is
# headers only. DEPENDS names program libraries, each linked in the same
# role; EXTERNAL anything else, as it stands. Built without exceptions: the
# code reports errors as results, and no unwinder is needed.
#   varnel_add_library(<name> [SOURCES <file>...] [DEPENDS <program library>...]
#                      [EXTERNAL <outside library>...] [DEFINITIONS <definition>...] [ROLES shipped host])
function(varnel_add_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPENDS;EXTERNAL;DEFINITIONS;ROLES")
  if(NOT arg_ROLES)
    set(arg_ROLES shipped host)
  endif()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL PROPERTY VARNEL_FOLDER_${name} ${folder})
  foreach(role IN LISTS arg_ROLES)
    varnel_copy_name(copy ${name} ${role})
    if(arg_SOURCES)
      add_library(${copy} STATIC EXCLUDE_FROM_ALL ${arg_SOURCES})
      target_compile_options(${copy} PRIVATE -fno-exceptions)
      target_compile_definitions(${copy} PRIVATE ${arg_DEFINITIONS})
      target_link_libraries(${copy} PUBLIC ${arg_EXTERNAL} PRIVATE varnel_${role}_options)
      varnel_link_libraries(${copy} ${role} PUBLIC ${arg_DEPENDS})
      add_dependencies(${copy} ${name}_includes)
      if(role STREQUAL shipped)
        set_property(GLOBAL APPEND PROPERTY VARNEL_SHIPPED_OBJECT_TARGETS ${copy})
      endif()
    else()
      add_library(${copy} INTERFACE)
      target_link_libraries(${copy} INTERFACE ${arg_EXTERNAL} varnel_options)
      varnel_link_libraries(${copy} ${role} INTERFACE ${arg_DEPENDS})
    endif()
  endforeach()
  if("shipped" IN_LIST arg_ROLES)
    set_property(GLOBAL APPEND PROPERTY VARNEL_SHIPPED_LIBRARIES ${name})
  endif()
  varnel_check_includes(${name} ${CMAKE_CURRENT_SOURCE_DIR} ${arg_DEPENDS})
endfunction()

# A program linked as varnel is, from the shipped copies of LIBRARIES (what
# its folder uses): against musl, static-pie with musl and the checked mode's
# handler; against the system's C library static-pie, static or a dynamic
# PIE as VARNEL_STATIC and the C library allow. The link drops every
# function and object the program never reaches; WHOLE keeps them all, for
# the probe of the rules for shipped code.
#   varnel_add_shipped_program(<name> SOURCES <file>... [LIBRARIES <program library>...] [WHOLE])
function(varnel_add_shipped_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WHOLE" "" "SOURCES;LIBRARIES")
  add_executable(${name} ${arg_SOURCES})
  target_compile_options(${name} PRIVATE -fno-exceptions)
  target_link_libraries(${name} PRIVATE varnel_shipped_options)
  varnel_target_uses(${name} shipped PRIVATE ${arg_LIBRARIES})
  if(NOT arg_WHOLE)
    target_link_options(${name} PRIVATE -Wl,--gc-sections)
  endif()
  if(VARNEL_LIBC STREQUAL musl)
    target_link_libraries(${name} PRIVATE varnel_checked_mode varnel_musl_link)
  elseif(VARNEL_STATIC_PIE)
    target_link_options(${name} PRIVATE -static-pie)
  elseif(VARNEL_STATIC)
    target_link_options(${name} PRIVATE -static)
  else()
    target_link_options(${name} PRIVATE -pie)
  endif()
endfunction()
