# The zone directories and the default zone file as localzone/zone_directories.h
# lists them, read from it for what documents them, the manual page's FILES
# (man/manual_page.cmake), and for the build's manifest, which the tools read
# (cmake/shipped_manifest.cmake).
#
#   include(zone_directories.cmake)
#   varnel_read_zone_directories(<header> <directories out> <default file out>)
#
# Fails when the header no longer reads as this expects, rather than write
# documents without the directories.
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
  if(NOT text MATCHES "default_zone_directory = zone_directory\\(\"([^\"]*)\"\\)")
    message(FATAL_ERROR "${header}: no default_zone_directory to read")
  endif()
  set(default_directory "${CMAKE_MATCH_1}")
  if(NOT text MATCHES "default_zone_name = \"([^\"]*)\"" OR NOT directories)
    message(FATAL_ERROR "${header}: no default_zone_name or no zone directory to read")
  endif()
  set(${directories_out} "${directories}" PARENT_SCOPE)
  set(${default_file_out} "${default_directory}${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
