# The system calls man/system_calls.txt lists, read for the manual page
# (man/manual_page.cmake) and the tests' filter (tests/support/); it fails
# at a line not of the form "NAMES: when". Each call's names, separated by
# spaces, in <names out>, and when it is made in <uses out>, in the same
# order.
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
