# How the program's code is built: every library in two copies, each built
# only where something links it; the rules for shipped code are
# docs/design.md's, which the build enforces (cmake/shipped_code_probe.cmake).
#   shipped  what varnel links: against musl with libc++'s headers and no C++
#            library (cmake/musl.cmake), or against the system's C library
#   host     with the system's C and C++ libraries, for the tests, benchmarks,
#            fuzzers and the build's tools, since GoogleTest needs them
#   varnel_add_library(varnel_logger SOURCES logger.cpp ... DEPENDS varnel_timezone varnel_sync)
#   varnel_link_libraries(logger_tests host PRIVATE varnel_logger)
#   varnel_add_shipped_program(varnel SOURCES main.cpp LIBRARIES varnel_process_log)

# Every copy: warnings, hardening and what the target's row of
# cmake/architectures.txt adds; a 64-bit time_t and file size on 32-bit
# glibc too, so that an instant past 2038 and a size past 2 GiB read alike.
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
target_compile_definitions(varnel_options INTERFACE _FILE_OFFSET_BITS=64 _TIME_BITS=64)
set(VARNEL_GENERATED_INCLUDE_DIR ${PROJECT_BINARY_DIR}/generated)  # headers the build writes
target_include_directories(varnel_options INTERFACE ${PROJECT_SOURCE_DIR} ${VARNEL_GENERATED_INCLUDE_DIR})
target_link_options(varnel_options INTERFACE -Wl,-z,relro,-z,now)

# The host copy: libstdc++'s assertions stop a test at an out-of-bounds read,
# as the checked mode stops shipped code. Static under qemu-user, where a
# dynamic program that forks can hang in the child (Debian 12, arm64).
set(fortify $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3>)
add_library(varnel_host_options INTERFACE)
target_compile_definitions(varnel_host_options INTERFACE _GLIBCXX_ASSERTIONS)
target_compile_options(varnel_host_options INTERFACE ${fortify})
target_link_libraries(varnel_host_options INTERFACE varnel_options)
if(CMAKE_CROSSCOMPILING)
  target_link_options(varnel_host_options INTERFACE -static)
endif()

# The shipped copy, at -O3 and without link-time optimisation after any
# flags of a build type or a packager, so that a package ships the code the
# release preset measures: -O3 vectorises the checks of a zone file's
# transitions, and a New York run took 5,421 instructions, against 9,360 at
# dpkg-buildflags' -O2 (g++ 12). Off for Debug and for Debian's noopt. A
# section a function, which the link drops unused; on arm64 atomics inline,
# since libgcc's choose their instructions in start-up code.
option(VARNEL_FIXED_OPTIMIZATION "Shipped code at -O3 and without link-time optimisation, whatever the build's flags"
       ON)
add_library(varnel_shipped_options INTERFACE)
target_link_libraries(varnel_shipped_options INTERFACE varnel_options)
if(VARNEL_FIXED_OPTIMIZATION)
  target_compile_options(varnel_shipped_options INTERFACE $<$<NOT:$<CONFIG:Debug>>:-O3> -fno-lto)
  target_link_options(varnel_shipped_options INTERFACE -fno-lto)
endif()
target_compile_options(varnel_shipped_options INTERFACE -ffunction-sections -fdata-sections
                       $<$<STREQUAL:${VARNEL_TARGET_DEBIAN},arm64>:-mno-outline-atomics>)
set(VARNEL_STATIC_PIE ON)
if(VARNEL_LIBC STREQUAL musl)
  include(${CMAKE_CURRENT_LIST_DIR}/musl.cmake)
  target_link_libraries(varnel_shipped_options INTERFACE varnel_musl_compile)
else()
  # Fortified, but no libstdc++ assertions, which pull in its exceptions;
  # static-pie where the C library has its start file, else static.
  target_compile_options(varnel_shipped_options INTERFACE ${fortify})
  include(CheckLinkerFlag)
  check_linker_flag(CXX -static-pie VARNEL_C_LIBRARY_HAS_STATIC_PIE)
  if(NOT VARNEL_STATIC OR NOT VARNEL_C_LIBRARY_HAS_STATIC_PIE)
    set(VARNEL_STATIC_PIE OFF)
  endif()
endif()

# Links the copies of `role` (shipped or host), each target <library>_<role>.
#   varnel_link_libraries(<target> <role> [PUBLIC|PRIVATE|INTERFACE] <library>...)
function(varnel_link_libraries target role)
  if(NOT role MATCHES "^(shipped|host)$")
    message(FATAL_ERROR "${target}: a copy's role is shipped or host, not '${role}'")
  endif()
  set(scope PRIVATE)
  foreach(word IN LISTS ARGN)
    if(word MATCHES "^(PUBLIC|PRIVATE|INTERFACE)$")
      set(scope ${word})
      continue()
    endif()
    set(copy ${word}_${role})
    if(NOT TARGET ${copy})
      message(FATAL_ERROR "${target}: no library ${word} for the ${role} role (defined later, or not at all?)")
    endif()
    target_link_libraries(${target} ${scope} ${copy})
  endforeach()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/check_includes.cmake)

# Links a program or support library of the calling folder with the `role`
# copies of `libraries`, and lets the folder include from those alone.
#   varnel_target_uses(<target> <role> [PUBLIC|PRIVATE|INTERFACE] <library>...)
function(varnel_target_uses target role)
  varnel_link_libraries(${target} ${role} ${ARGN})
  set(libraries ${ARGN})
  list(REMOVE_ITEM libraries PUBLIC PRIVATE INTERFACE)
  varnel_check_includes(${target} ${CMAKE_CURRENT_SOURCE_DIR} ${libraries})
endfunction()

# A library of the calling folder, in the copies of ROLES (both by default),
# headers only without SOURCES, linked in each role with the same copy of
# DEPENDS; without exceptions, since the code reports errors as results.
#   varnel_add_library(<name> [SOURCES <file>...] [DEPENDS <library>...] [DEFINITIONS <definition>...]
#                      [ROLES shipped host])
function(varnel_add_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPENDS;DEFINITIONS;ROLES")
  if(NOT arg_ROLES)
    set(arg_ROLES shipped host)
  endif()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL PROPERTY VARNEL_FOLDER_${name} ${folder})
  foreach(role IN LISTS arg_ROLES)
    set(copy ${name}_${role})
    if(arg_SOURCES)
      add_library(${copy} STATIC EXCLUDE_FROM_ALL ${arg_SOURCES})
      target_compile_options(${copy} PRIVATE -fno-exceptions)
      target_compile_definitions(${copy} PRIVATE ${arg_DEFINITIONS})
      target_link_libraries(${copy} PRIVATE varnel_${role}_options)
      varnel_link_libraries(${copy} ${role} PUBLIC ${arg_DEPENDS})
      add_dependencies(${copy} ${name}_includes)
      if(role STREQUAL shipped)
        set_property(GLOBAL APPEND PROPERTY VARNEL_SHIPPED_OBJECT_TARGETS ${copy})
      endif()
    else()
      add_library(${copy} INTERFACE)
      target_link_libraries(${copy} INTERFACE varnel_options)
      varnel_link_libraries(${copy} ${role} INTERFACE ${arg_DEPENDS})
    endif()
  endforeach()
  if("shipped" IN_LIST arg_ROLES)
    set_property(GLOBAL APPEND PROPERTY VARNEL_SHIPPED_LIBRARIES ${name})
  endif()
  varnel_check_includes(${name} ${CMAKE_CURRENT_SOURCE_DIR} ${arg_DEPENDS})
endfunction()

# A program linked as varnel is, from the shipped copies of LIBRARIES: on
# musl static-pie with the checked mode's handler; else static-pie, static
# or a dynamic PIE as VARNEL_STATIC and the C library allow. The link drops
# what the program never reaches; WHOLE keeps it all, for the probe.
#   varnel_add_shipped_program(<name> SOURCES <file>... [LIBRARIES <library>...] [WHOLE])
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
