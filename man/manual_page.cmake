# Writes the manual page from its template (cmake -P) with the zone
# directories of their list, the limits as the code holds them (FACTS, the
# object of manual_facts.cpp), the system calls of their list and the zone
# archive as the packer's SUMMARY has it, without which there is none.
#   cmake -DTEMPLATE=varnel.1.in -DOUTPUT=varnel.1 -DVERSION=1.0.0 -DDIRECTORIES=zone_directories.txt
#         -DFACTS=manual_facts.cpp.o -DSYSTEM_CALLS=system_calls.txt [-DSUMMARY=zone_archive.txt] -P manual_page.cmake
set(VARNEL_VERSION ${VERSION})
file(STRINGS ${FACTS} facts REGEX "varnel-fact [a-z_]+=-?[0-9]+")
foreach(fact IN LISTS facts)
  string(REGEX MATCH "varnel-fact ([a-z_]+)=(-?[0-9]+)" fact "${fact}")
  set(${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
endforeach()
# The page says these in whole units: 10 MiB, 64 KiB, and the offsets of 25
# hours or more west of UTC and of 26 or more east that no type may have.
math(EXPR VARNEL_MAX_ZONE_FILE_MIB "${max_zone_file_size} / 1048576")
math(EXPR VARNEL_ZONE_FILE_BUFFER_KIB "${zone_file_buffer_size} / 1024")
math(EXPR VARNEL_WEST_HOURS "(1 - ${min_utc_offset}) / 3600")
math(EXPR VARNEL_EAST_HOURS "(${max_utc_offset} + 1) / 3600")
math(EXPR whole "${max_zone_file_size} % 1048576 + ${zone_file_buffer_size} % 1024 + (1 - ${min_utc_offset}) % 3600 \
                 + (${max_utc_offset} + 1) % 3600")
if(NOT whole EQUAL 0)
  message(FATAL_ERROR "${FACTS}: the limits are not the whole units the manual page states: ${facts}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/zone_directories.cmake)
varnel_read_zone_directories(${DIRECTORIES} directories VARNEL_DEFAULT_ZONE_FILE)
list(GET directories 0 VARNEL_FIRST_ZONE_DIRECTORY)
# ".IR /usr/share/zoneinfo/ \", \" /usr/share/lib/zoneinfo/ ...": italic, with roman commas.
list(JOIN directories " \", \" " VARNEL_ZONE_DIRECTORIES)
set(VARNEL_ZONE_DIRECTORIES ".IR ${VARNEL_ZONE_DIRECTORIES}")
# A row of the table for each call: its names in bold, when it is made.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/system_calls.cmake)
varnel_read_system_calls(${SYSTEM_CALLS} call_names call_uses)
set(VARNEL_SYSTEM_CALLS "")
foreach(names use IN ZIP_LISTS call_names call_uses)
  string(REPLACE " " "\\fR, \\fB" names "${names}")
  string(APPEND VARNEL_SYSTEM_CALLS "\\fB${names}\\fR\tT{\n${use}\nT}\n")
endforeach()
string(CONFIGURE "${VARNEL_SYSTEM_CALLS}" VARNEL_SYSTEM_CALLS @ONLY)  # a use may name a limit
# The template's paragraph on the zone archive, or the one for a build without.
set(names 0)
if(SUMMARY)
  file(STRINGS ${SUMMARY} lines REGEX "^(version|names|zones|bytes)=")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^([a-z]+)=(.*)$" line "${line}")
    set(${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
  endforeach()
endif()
file(READ ${TEMPLATE} page)
set(kept "\\1")
if(NOT names GREATER 0)
  set(kept "\\2")
endif()
string(REGEX REPLACE "[.]\\\\\" With a zone archive[^\n]*\n(.*)[.]\\\\\" Without one:\n(.*)[.]\\\\\" End.\n" "${kept}"
       page "${page}")
string(CONFIGURE "${page}" page @ONLY)
file(WRITE ${OUTPUT} "${page}")
