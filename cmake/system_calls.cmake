# Reads a list of system calls such as man/system_calls.txt: each call's
# names, and when it is made; it fails at a line not "NAMES: when".
#   varnel_read_system_calls(<file> <names out> <uses out>)
function(varnel_read_system_calls file names_out uses_out)
  file(STRINGS ${file} lines REGEX "^[^#]")
  set(names "")
  set(uses "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^([a-z0-9_ ]+): (.+)$")
      message(FATAL_ERROR "${file}: not \"NAMES: when\": ${line}")
    endif()
    list(APPEND names "${CMAKE_MATCH_1}")
    string(REPLACE ";" "\\;" use "${CMAKE_MATCH_2}")  # one element, whatever it says
    list(APPEND uses "${use}")
  endforeach()
  set(${names_out} "${names}" PARENT_SCOPE)
  set(${uses_out} "${uses}" PARENT_SCOPE)
endfunction()
