# kestrova_library(<name> [PUBLIC_INCLUDE <dir>...] [LIBS <lib>...])
#
# Builds one static library from every C++ source in the calling folder (and
# its src/ subfolder). New files are picked up without editing any list.
function(kestrova_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC_INCLUDE;LIBS;SOURCES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  add_library(${name} STATIC ${sources} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${ARG_PUBLIC_INCLUDE})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

include(GoogleTest)

# kestrova_test(<name> DIR <folder> LIBS <lib>... LABEL <area> [TIMEOUT <seconds>])
#
# One GoogleTest executable per area, so a failing run names its area. Every
# test executable links the shared test support (temporary C: drive, the local
# tools server, temporary folders).
#
# ctest lists each test case on its own, found by asking the executable when
# ctest runs, so a failure or a hang names its test. Each case carries the
# label <area> and may run for TIMEOUT seconds (60 unless given). Suites that
# need more are described with kestrova_test_suites().
function(kestrova_test name)
  cmake_parse_arguments(ARG "" "DIR;LABEL;TIMEOUT" "LIBS" ${ARGN})
  if(NOT ARG_LABEL)
    message(FATAL_ERROR "kestrova_test(${name}): LABEL names the test area")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 60)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE kestrova_test_support ${ARG_LIBS})
  # The headers every test file uses come precompiled (tests/CMakeLists.txt).
  target_precompile_headers(${name} REUSE_FROM kestrova_test_pch)
  # With them precompiled, GCC 12 warns about the standard library's own
  # inlined code as if it were the test's: std::string's copies, where a
  # constant text is appended to another (std::string(KESTROVA_SOURCE_DIR) +
  # "/skin"), are taken for out-of-bounds reads and writes, false warnings
  # the same code does not get without them. Which of the family shows
  # depends on the texts' lengths, and so on the folder of the build. The
  # tests run under AddressSanitizer, which stops any real out-of-bounds
  # access.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
    target_compile_options(${name} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict)
  endif()
  set_target_properties(${name} PROPERTIES
    KESTROVA_TEST_LABEL ${ARG_LABEL}
    KESTROVA_TEST_TIMEOUT ${ARG_TIMEOUT})
  # The cases no kestrova_test_suites() call claims are listed once the
  # folder's CMakeLists has been read to its end, when every claim is known.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _kestrova_discover_other_cases [[${name}]])")
endfunction()

# kestrova_test_suites(<name> <filter> [LABELS <label>...] [TIMEOUT <seconds>]
#                      [RUN_SERIAL] [LOCK <resource>])
#
# Gives the cases of test executable <name> that match a GoogleTest filter
# ("ProcessSnapshot.*:OpenProcess.*", positive patterns only) extra labels
# (display, process, network, slow), their own timeout, RUN_SERIAL for cases
# that must not share the machine with other tests (those that read the
# machine's process list), or a LOCK on a resource that cases sharing it take
# in turn (files beside the test executable). A case belongs to the first call
# whose filter matches it, so a single slow case is described before its
# whole suite.
function(kestrova_test_suites name filter)
  cmake_parse_arguments(ARG "RUN_SERIAL" "TIMEOUT;LOCK" "LABELS" ${ARGN})
  if(filter MATCHES "-")
    message(FATAL_ERROR "kestrova_test_suites(${name}): '${filter}' must list positive patterns only")
  endif()
  get_target_property(label ${name} KESTROVA_TEST_LABEL)
  get_target_property(timeout ${name} KESTROVA_TEST_TIMEOUT)
  if(ARG_TIMEOUT)
    set(timeout ${ARG_TIMEOUT})
  endif()
  set(properties TIMEOUT ${timeout})
  if(ARG_RUN_SERIAL)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  if(ARG_LOCK)
    list(APPEND properties RESOURCE_LOCK ${ARG_LOCK})
  endif()
  get_target_property(claimed ${name} KESTROVA_TEST_CLAIMED)
  set(own "${filter}")
  if(claimed)
    list(JOIN claimed ":" claimed)
    set(own "${filter}-${claimed}")
  endif()
  _kestrova_discover(${name} "${own}" "${label};${ARG_LABELS}" ${properties})
  set_property(TARGET ${name} APPEND PROPERTY KESTROVA_TEST_CLAIMED "${filter}")
endfunction()

function(_kestrova_discover_other_cases name)
  get_target_property(label ${name} KESTROVA_TEST_LABEL)
  get_target_property(timeout ${name} KESTROVA_TEST_TIMEOUT)
  get_target_property(claimed ${name} KESTROVA_TEST_CLAIMED)
  set(filter "")
  if(claimed)
    list(JOIN claimed ":" claimed)
    set(filter "-${claimed}")
  endif()
  _kestrova_discover(${name} "${filter}" "${label}" TIMEOUT ${timeout})
endfunction()

# Lists the cases of <name> that match <filter> as ctest tests with the given
# labels and further (single-valued) properties.
function(_kestrova_discover name filter labels)
  get_property(count TARGET ${name} PROPERTY KESTROVA_TEST_DISCOVERIES)
  if(NOT count)
    set(count 0)
  endif()
  math(EXPR count "${count} + 1")
  set_property(TARGET ${name} PROPERTY KESTROVA_TEST_DISCOVERIES ${count})
  set(cases ${name}_cases_${count})
  # Listing the cases starts the executable; a sanitizer build starts slowly
  # on a busy machine.
  gtest_discover_tests(${name}
    TEST_FILTER "${filter}"
    TEST_LIST ${cases}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES ${ARGN})
  # The labels are set by a script of our own that ctest reads after the
  # listing: gtest_discover_tests() cannot pass a property holding a list.
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${cases}_labels.cmake)
  file(WRITE ${script}
    "foreach(test IN LISTS ${cases})\n"
    "  set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${labels}\")\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
