# A test (ctest runs it as cmake -P): the README's table of time zones names
# the default zone file and the zone directories as localzone/zone_directories.h
# lists them, in their order.
#
#   cmake -DREADME=README.md -DDIRECTORIES=localzone/zone_directories.h -P readme_names_zone_directories.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/zone_directories.cmake)
varnel_read_zone_directories(${DIRECTORIES} directories default_file)
file(READ ${README} readme)
set(paths "")
foreach(directory IN LISTS directories)
  list(APPEND paths "`${directory}Europe/Paris`")
endforeach()
list(JOIN paths ", " paths)
foreach(expected "| unset | `${default_file}`;" "| the first of ${paths} that loads;")
  string(FIND "${readme}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${README} does not say, as the code does:\n  ${expected}")
  endif()
endforeach()
message(STATUS "the README names ${default_file} and the zone directories ${directories}")
