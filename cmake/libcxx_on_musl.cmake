# What the musl build relies on of libc++ beyond its documentation, proved
# at configure by building and linking cmake/libcxx_on_musl_probe.cpp as
# shipped code is; a libc++ that changes any of it stops here, saying why:
#   1. The headers name the C library they serve in __config_site, which
#      libc++'s build writes (BuildingLibcxx.rst: LIBCXX_HAS_MUSL_LIBC), as
#      _LIBCPP_HAS_MUSL_LIBC, which cmake/libcxx.cmake sets in a copy
#      searched first; from 19 on <span> otherwise reaches locale headers.
#   2. What shipped code uses of libc++ needs nothing of its compiled
#      library but what a failed check calls.
#   3. libc++ 14 calls its handler through std::__libcpp_debug_function, of
#      its compiled library; DebugMode.rst documents setting that pointer,
#      not defining it, as runtime/libcxx14_debug_function.cpp does.
# And the checked mode is proved in effect: a bounds-checked access compiles
# to other code with the row's definition than with the one off.
# One command, each option one word, the build's own flags first.
set(probe_dir ${CMAKE_BINARY_DIR}/CMakeFiles/libcxx_on_musl)
file(MAKE_DIRECTORY ${probe_dir})
set(runtime ${PROJECT_SOURCE_DIR}/runtime)
list(TRANSFORM VARNEL_CHECKED_MODE_SOURCES PREPEND ${runtime}/ OUTPUT_VARIABLE handler_sources)
separate_arguments(build_flags NATIVE_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_EXE_LINKER_FLAGS}")
execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${build_flags} -std=c++20 ${musl_compile_options}
                        -D${VARNEL_CHECKED_MODE_DEFINITION} -fno-exceptions -I${PROJECT_SOURCE_DIR}
                        ${CMAKE_CURRENT_LIST_DIR}/libcxx_on_musl_probe.cpp ${runtime}/failed_check.cpp ${handler_sources}
                        ${musl_link_options} ${musl_link_libraries} -o ${probe_dir}/probe
  RESULT_VARIABLE probe_failed OUTPUT_VARIABLE probe_output ERROR_VARIABLE probe_output)
# What failed, and its fix: a symbol of libc++'s compiled library; headers
# the compiler cannot build (libc++'s own clang can); anything else.
if(probe_failed)
  set(headers "libc++ ${VARNEL_LIBCXX_VERSION}'s headers")
  string(REGEX MATCHALL "undefined reference to [^\n]*" undefined "${probe_output}")
  string(REGEX MATCH "[^\n]*#warning[^\n]*" unsupported "${probe_output}")
  string(REGEX MATCH "[^\n]*error[^\n]*" first_error "${probe_output}")
  string(FIND "${first_error}" "${VARNEL_LIBCXX_INCLUDE_DIR}/" in_headers)
  if(undefined)
    list(REMOVE_DUPLICATES undefined)
    list(JOIN undefined "\n  " undefined)
    message(FATAL_ERROR "varnel: ${headers} need libc++'s compiled library, which musl's build does not link:\n"
                        "  ${undefined}\nBuild against the system's C library (-DVARNEL_LIBC=system), or with other "
                        "headers (-DVARNEL_LIBCXX_INCLUDE_DIR=DIR).")
  elseif(unsupported OR in_headers GREATER_EQUAL 0)
    get_filename_component(compiler ${CMAKE_CXX_COMPILER} NAME)
    if(NOT unsupported)
      set(unsupported "${first_error}")
    endif()
    message(FATAL_ERROR "varnel: ${compiler} cannot build ${headers} for musl. ${CMAKE_CXX_COMPILER_ID} "
                        "${CMAKE_CXX_COMPILER_VERSION} stops in ${VARNEL_LIBCXX_INCLUDE_DIR}:\n  "
                        "${unsupported}\nEach libc++ release supports the compilers its release notes "
                        "name: build with libc++ ${VARNEL_LIBCXX_VERSION}'s own clang (CXX=clang++-${VARNEL_LIBCXX_VERSION}"
                        ", from clang-${VARNEL_LIBCXX_VERSION}), or other headers (-DVARNEL_LIBCXX_INCLUDE_DIR=DIR).")
  endif()
  message(FATAL_ERROR "varnel: the probe of ${headers} for musl (cmake/libcxx_on_musl_probe.cpp and runtime/, built "
                      "as shipped code is) does not build:\n  ${first_error}\n${probe_output}")
endif()

file(WRITE ${probe_dir}/checked_access.cpp
  "#include <cstddef>\n#include <span>\nint element(std::span<const int> v, std::size_t i) { return v[i]; }\n")
set(definition_on -D${VARNEL_CHECKED_MODE_DEFINITION})
list(TRANSFORM VARNEL_CHECKED_MODE_OFF PREPEND -D OUTPUT_VARIABLE definition_off)
foreach(mode on off)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -O2 ${musl_compile_options} ${definition_${mode}}
                          -fno-exceptions -I${PROJECT_SOURCE_DIR} -c ${probe_dir}/checked_access.cpp
                          -o ${probe_dir}/checked_access_${mode}.o
    RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(failed)
    message(FATAL_ERROR "varnel: libc++ ${VARNEL_LIBCXX_VERSION}'s headers do not compile with the checked mode "
                        "${mode} as cmake/libcxx_checked_modes.txt says (${definition_${mode}}):\n${output}")
  endif()
  file(SHA256 ${probe_dir}/checked_access_${mode}.o code_${mode})
endforeach()
if(code_on STREQUAL code_off)
  message(FATAL_ERROR "varnel: libc++ ${VARNEL_LIBCXX_VERSION} does not act on ${VARNEL_CHECKED_MODE_DEFINITION}: a "
                      "bounds-checked access compiles to the same code with it as without. The row of "
                      "cmake/libcxx_checked_modes.txt that applies to libc++ ${VARNEL_LIBCXX_VERSION} does not fit "
                      "it; add a row with the switch its documentation gives.")
endif()
message(STATUS "varnel: libc++ ${VARNEL_LIBCXX_VERSION}'s headers serve the musl build with ${CMAKE_CXX_COMPILER_ID} "
               "${CMAKE_CXX_COMPILER_VERSION}, its checked mode in effect (${VARNEL_CHECKED_MODE_DEFINITION})")
