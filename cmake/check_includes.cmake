# Fails when a source or header in FOLDER includes a project header (a quoted
# include with a folder, "logger/logger.h") from a folder not in ALLOWED,
# the folder's own and those of the libraries that TARGET declares it uses
# (DECLARED, for the message); writes STAMP when every include is allowed.
# Run by the build (varnel_check_includes):
#
#   cmake -DFOLDER=<folder> -DALLOWED=<folder>,<folder>... -DDECLARED=<text> -DTARGET=<target>
#         -DSTAMP=<file> -P check_includes.cmake
string(REPLACE "," ";" allowed "${ALLOWED}")
file(GLOB files ${FOLDER}/*.h ${FOLDER}/*.cpp)
set(wrong "")
foreach(file IN LISTS files)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*/")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" included "${line}")
    set(found FALSE)
    foreach(folder IN LISTS allowed)
      string(FIND "${included}" "${folder}/" at)
      if(at EQUAL 0)
        set(found TRUE)
      endif()
    endforeach()
    if(NOT found)
      string(APPEND wrong "  ${file}: ${included}\n")
    endif()
  endforeach()
endforeach()
if(wrong)
  list(GET allowed 0 own)
  message(FATAL_ERROR "Includes from folders that ${own}/ does not use:\n${wrong}"
                      "${TARGET} uses ${DECLARED}. A library that comes only through another one does not "
                      "count: name the library of the folder included where ${TARGET} says what it uses "
                      "(DEPENDS, LIBRARIES or varnel_target_uses), or move the code, so that dependencies "
                      "point one way.")
endif()
file(TOUCH ${STAMP})
