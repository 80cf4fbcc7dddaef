# Writes the manual page from its template (cmake -P), naming the zone
# directories as their list has them, the limits as the code holds them
# (FACTS, the object of manual_facts.cpp), the system calls as
# man/system_calls.txt lists them, and the zone database the build packed
# into the binary:
#
#   cmake -DTEMPLATE=varnel.1.in -DOUTPUT=varnel.1 -DVERSION=1.0.0 -DDIRECTORIES=localzone/zone_directories.txt
#         -DFACTS=manual_facts.cpp.o -DSYSTEM_CALLS=system_calls.txt [-DSUMMARY=zone_archive.txt] -P manual_page.cmake
#
# SUMMARY is what the archive packer wrote ("version=2026f", "names=599",
# "zones=447", "bytes=255626"); without it the build has no archive.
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
set(VARNEL_ZONE_ARCHIVE "This build of\n.B varnel\nholds no zone archive: a zone is read from the directories above, or is UTC.")
if(SUMMARY)
  file(STRINGS ${SUMMARY} lines)
  foreach(line IN LISTS lines)
    if(line MATCHES "^(version|names|zones|bytes)=(.*)$")
      set(${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
    endif()
  endforeach()
  if(names GREATER 0)
    set(VARNEL_ZONE_ARCHIVE "The zone archive built into\n.B varnel\nholds the ${names} names of the zone database\n\
(tzdata) ${version} of the machine it was built on, the ${zones} zones it\n\
describes and the names that link to them, stored slim in ${bytes} bytes:\n\
each zone file without the transitions that its rule string gives,\n\
which answer the same.\n\
Newer rules come with the system's zone files, which are read first.\n\
A name is looked up in the archive as the file system resolves it below a\n\
directory:\n.BR /Europe/Paris ,\n.B Europe//Paris\nand\n.B ./Europe/Paris\n\
are\n.BR Europe/Paris ,\nwhile\n.B Europe/Paris/\nnames a directory and gives UTC.\n\
The archive is never used for\n.B TZ\nunset, empty or\n.BR UTC .")
  endif()
endif()
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
