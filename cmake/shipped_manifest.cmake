# What the checks read of the shipped build (.ci/check-hardening), written
# to shipped_manifest.txt in the build directory, one "key=value" a line:
# the program and its linker map, the C library, whether the link is
# static-pie, the target's architecture (its Debian name, a row of
# cmake/architectures.txt), libc++'s version and checked mode,
# what of others' the program is built from (libc++'s headers, musl's libc.a,
# the compiler's support library, the zone database packed), the zone
# directories it searches and its default zone file, the build
# directory (where the linker ran) and the compile commands, and one
# "object=" line for every object of the program and of the shipped
# libraries.
function(varnel_write_shipped_manifest program)
  set(map $<TARGET_FILE:${program}>.map)
  target_link_options(${program} PRIVATE "LINKER:-Map=${map}")
  get_property(object_targets GLOBAL PROPERTY VARNEL_SHIPPED_OBJECT_TARGETS)
  set(objects "$<TARGET_OBJECTS:${program}>")
  foreach(target IN LISTS object_targets)
    list(APPEND objects "$<TARGET_OBJECTS:${target}>")
  endforeach()
  if(VARNEL_STATIC_PIE)
    set(static_pie yes)
  else()
    set(static_pie no)
  endif()
  set(libcxx "")
  if(VARNEL_LIBC STREQUAL musl)
    string(CONCAT libcxx "libcxx_version=${VARNEL_LIBCXX_VERSION}\n"
                         "libcxx_headers=${VARNEL_LIBCXX_INCLUDE_DIR}/__config\n"
                         "checked_mode_definition=${VARNEL_CHECKED_MODE_DEFINITION}\n"
                         "checked_mode_handler=${VARNEL_CHECKED_MODE_HANDLER}\n"
                         "c_library_archive=${VARNEL_MUSL_LIBRARY_DIR}/libc.a\n"
                         "compiler_support_library=${VARNEL_COMPILER_SUPPORT_LIBRARY}\n")
  endif()
  set(zones "")
  if(VARNEL_EMBED_ZONES AND VARNEL_ZONE_DATABASE)
    set(zones "zone_database=${VARNEL_ZONE_DATABASE}\n")
  endif()
  # Where the program looks for zone files, from their one list.
  include(${PROJECT_SOURCE_DIR}/cmake/zone_directories.cmake)
  varnel_read_zone_directories(${PROJECT_SOURCE_DIR}/localzone/zone_directories.h directories default_file)
  list(JOIN directories "\nzone_directory=" directories)
  string(APPEND zones "zone_directory=${directories}\ndefault_zone_file=${default_file}\n")
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/localzone/zone_directories.h)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/shipped_manifest.txt CONTENT
"# What varnel is built from, written by the build for the checks.
program=$<TARGET_FILE:${program}>
link_map=${map}
c_library=${VARNEL_LIBC}
static_pie=${static_pie}
architecture=${VARNEL_TARGET_DEBIAN}
${libcxx}${zones}build_directory=${CMAKE_BINARY_DIR}
compile_commands=${CMAKE_BINARY_DIR}/compile_commands.json
object=$<JOIN:${objects},\nobject=>
")
endfunction()
