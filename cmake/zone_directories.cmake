# The zone directories and the default zone file as localzone/zone_directories.h
# lists them, read for the manual page (man/manual_page.cmake) and the
# build's manifest, which the tools read (cmake/shipped_manifest.cmake); it
# fails where the header no longer reads as it expects.
#   varnel_read_zone_directories(<header> <directories out> <default file out>)
function(varnel_read_zone_directories header directories_out default_file_out)
  file(READ ${header} text)
  if(NOT text MATCHES "zone_directories = {([^}]*)}")
    message(FATAL_ERROR "${header}: no list `zone_directories = { zone_directory(\"...\"), ... }` to read")
  endif()
  string(REGEX MATCHALL "zone_directory\\(\"[^\"]*\"\\)" entries "${CMAKE_MATCH_1}")
  set(directories "")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^zone_directory\\(\"([^\"]*)\"\\)$" "\\1" directory "${entry}")
    list(APPEND directories "${directory}")
  endforeach()
  if(NOT directories OR NOT text MATCHES "default_zone_directory = zone_directory\\(\"([^\"]*)\"\\);.*default_zone_name = \"([^\"]*)\"")
    message(FATAL_ERROR "${header}: no zone directory, or no default_zone_directory and default_zone_name, to read")
  endif()
  set(${directories_out} "${directories}" PARENT_SCOPE)
  set(${default_file_out} "${CMAKE_MATCH_1}${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()
