# The probe of the rules for shipped code (docs/design.md): linked as varnel
# is, of every shipped object whole and a source that includes every header
# and instantiates each template, so that a broken rule fails its link.
if(VARNEL_LIBC STREQUAL musl)
  get_property(libraries GLOBAL PROPERTY VARNEL_SHIPPED_LIBRARIES)
  set(includes "// Written by the build: every header of the shipped libraries.\n")
  foreach(library IN LISTS libraries)
    get_property(folder GLOBAL PROPERTY VARNEL_FOLDER_${library})
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    foreach(header IN LISTS headers)
      string(APPEND includes "#include \"${header}\"\n")
    endforeach()
  endforeach()
  set(every_header ${CMAKE_BINARY_DIR}/shipped_code_probe_headers.cpp)
  file(CONFIGURE OUTPUT ${every_header} CONTENT "${includes}")
  get_property(object_targets GLOBAL PROPERTY VARNEL_SHIPPED_OBJECT_TARGETS)
  list(FILTER object_targets EXCLUDE REGEX "^varnel_checked_mode$")  # linked as a library already
  list(TRANSFORM object_targets REPLACE "(.+)" "$<TARGET_OBJECTS:\\1>" OUTPUT_VARIABLE objects)
  varnel_add_shipped_program(shipped_code_probe
    SOURCES ${PROJECT_SOURCE_DIR}/cmake/shipped_code_probe.cpp ${every_header} ${objects}
    LIBRARIES ${libraries} WHOLE)
endif()
