# Reads localzone/zone_directories.txt, for the code, the manual page and the
# build's manifest, and stops at a path not written as the file says.
#   varnel_read_zone_directories(<file> <directories out> <default file out>)
function(varnel_read_zone_directories file directories_out default_out)
  file(STRINGS ${file} paths REGEX "^[^#]")
  list(POP_FRONT paths default)
  foreach(path IN LISTS paths)
    if(NOT path MATCHES "^/(.*/)?$" OR path MATCHES "//|/\\.\\.?/")
      message(FATAL_ERROR "${file}: a zone directory is an absolute path ending in \"/\", with no empty, . or .. "
                          "part, not \"${path}\"")
    endif()
  endforeach()
  if(NOT paths OR NOT default MATCHES "^/(.+/)?[^/]+$")
    message(FATAL_ERROR "${file}: no default zone file, an absolute path, then the zone directories")
  endif()
  set(${directories_out} "${paths}" PARENT_SCOPE)
  set(${default_out} "${default}" PARENT_SCOPE)
endfunction()
