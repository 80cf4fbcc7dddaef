# A test (ctest runs it as cmake -P): the README's layout table has a row for
# every library of the program, its folder and its name as the folder's
# CMakeLists.txt declares it (varnel_add_library).
#
#   cmake -DSOURCE=<source tree> -P readme_lists_every_library.cmake
file(READ ${SOURCE}/README.md readme)
file(GLOB_RECURSE lists RELATIVE ${SOURCE} ${SOURCE}/*/CMakeLists.txt)
set(found 0)
foreach(list IN LISTS lists)
  if(list MATCHES "^(build|tests)")
    continue()
  endif()
  file(READ ${SOURCE}/${list} text)
  string(REGEX MATCHALL "varnel_add_library\\(([a-z_]+)" declarations "${text}")
  get_filename_component(folder ${list} DIRECTORY)
  foreach(declaration IN LISTS declarations)
    string(REGEX REPLACE "varnel_add_library\\(" "" library "${declaration}")
    set(row "| `${folder}/` | `${library}` |")
    string(FIND "${readme}" "${row}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "README.md's layout table has no row for the library ${library} in ${folder}/:\n  ${row}")
    endif()
    math(EXPR found "${found} + 1")
  endforeach()
endforeach()
if(found EQUAL 0)
  message(FATAL_ERROR "no varnel_add_library found under ${SOURCE}")
endif()
message(STATUS "README.md's layout table names the ${found} libraries of the program")
