# What the checks and tools read of the shipped build, "key=value" a line in
# shipped_manifest.txt: the program, its map, C library, link, architecture,
# checked mode and what of others' it holds, the zone directories, and every
# object of it and its shipped libraries.
block()
  set(program varnel)
  set(map $<TARGET_FILE:${program}>.map)
  target_link_options(${program} PRIVATE "LINKER:-Map=${map}")
  get_property(object_targets GLOBAL PROPERTY VARNEL_SHIPPED_OBJECT_TARGETS)
  set(objects "$<TARGET_OBJECTS:${program}>")
  foreach(target IN LISTS object_targets)
    list(APPEND objects "$<TARGET_OBJECTS:${target}>")
  endforeach()
  set(static_pie no)
  if(VARNEL_STATIC_PIE)
    set(static_pie yes)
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
  list(JOIN VARNEL_ZONE_DIRECTORIES "\nzone_directory=" directories)
  string(APPEND zones "zone_directory=${directories}\ndefault_zone_file=${VARNEL_DEFAULT_ZONE_FILE}\n")
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/shipped_manifest.txt CONTENT
"# What varnel is built from, written by the build for the checks.
program=$<TARGET_FILE:${program}>
version=${PROJECT_VERSION}
link_map=${map}
c_library=${VARNEL_LIBC}
static_pie=${static_pie}
architecture=${VARNEL_TARGET_DEBIAN}
oci_platform=${VARNEL_TARGET_OCI}
hardening=${VARNEL_TARGET_HARDENING}
${libcxx}${zones}build_directory=${CMAKE_BINARY_DIR}
compile_commands=${CMAKE_BINARY_DIR}/compile_commands.json
object=$<JOIN:${objects},\nobject=>
")
endblock()
