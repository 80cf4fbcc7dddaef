# Dependencies point one way: a build fails where a folder includes a header
# of a folder but its own and its declared libraries'. Included, this
# defines varnel_check_includes(<target> <folder> <library>...), called where
# a target declares what it uses; run as a script (-P), it writes STAMP.
if(NOT CMAKE_SCRIPT_MODE_FILE)
  function(varnel_check_includes target folder)
    file(RELATIVE_PATH own ${PROJECT_SOURCE_DIR} ${folder})
    set(allowed ${own})
    set(declared "")
    foreach(library IN LISTS ARGN)
      get_property(library_folder GLOBAL PROPERTY VARNEL_FOLDER_${library})
      if(NOT library_folder)
        message(FATAL_ERROR "${target}: ${library} is not a program library")
      endif()
      list(APPEND allowed ${library_folder})
      list(APPEND declared "${library} (${library_folder}/)")
    endforeach()
    file(GLOB files CONFIGURE_DEPENDS ${folder}/*.h ${folder}/*.cpp)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.includes)
    string(JOIN "," allowed_list ${allowed})
    if(NOT declared)
      set(declared none)
    endif()
    string(JOIN ", " declared_list ${declared})
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder} -DALLOWED=${allowed_list} "-DDECLARED=${declared_list}"
              -DTARGET=${target} -DSTAMP=${stamp} -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
      DEPENDS ${files} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
      COMMENT "Checking the includes of ${own}"
      VERBATIM)
    add_custom_target(${target}_includes ALL DEPENDS ${stamp})
  endfunction()
  return()
endif()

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
  message(FATAL_ERROR "Includes from folders that ${own}/ does not use:\n${wrong}${TARGET} uses ${DECLARED}; "
                      "name the library of the folder included where ${TARGET} says what it uses (DEPENDS, "
                      "LIBRARIES or varnel_target_uses), or move the code, so that dependencies "
                      "point one way.")
endif()
file(TOUCH ${STAMP})
