# Helpers that give every target of the project the same flags and layout.
#
#   kvc_library(<name> SOURCES ... [DEPS ...] [PUBLIC_DEPS ...])
#   kvc_executable(<name> SOURCES ... [DEPS ...])
#   kvc_test(<name> SOURCES ... [DEPS ...])
#
# Headers are included by their path below src/ ("runtime/variant.h"), so a
# layer's includes show which layer they come from.

set(KVC_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)

function(kvc_apply_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  # GCC 12 reports impossible overlaps inside std::string at -O2 and above
  # (GCC bugs 105329 and 105651); the warning says nothing about our code there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

function(kvc_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${KVC_SOURCE_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS})
  kvc_apply_warnings(${name})
endfunction()

function(kvc_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  kvc_apply_warnings(${name})
endfunction()

# One GoogleTest program; every TEST in it becomes a CTest test.
function(kvc_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  kvc_apply_warnings(${name})
  # Parameter values stay out of the test names: printed structures hold
  # addresses that change from build to build.
  gtest_discover_tests(${name}
    NO_PRETTY_VALUES
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "KVC_FIXTURES=${PROJECT_SOURCE_DIR}/tests/fixtures"
    DISCOVERY_TIMEOUT 60)
endfunction()

# One test per kvc-host script (*.kvs) of FOLDER, each run by the real
# `kvc-host run` on the plug-in PLUGIN (a target) and checked against the
# expectations the script states in its comments.
function(kvc_host_script_tests name)
  cmake_parse_arguments(ARG "" "PLUGIN;FOLDER" "" ${ARGN})
  file(GLOB scripts CONFIGURE_DEPENDS ${ARG_FOLDER}/*.kvs)
  string(JOIN "|" scripts ${scripts})
  kvc_test(${name} SOURCES ${PROJECT_SOURCE_DIR}/tests/erp/host/script_files_test.cpp
    DEPS kvc_platform nlohmann_json::nlohmann_json)
  target_compile_definitions(${name} PRIVATE
    KVC_HOST="$<TARGET_FILE:kvc-host>"
    KVC_TEST_PLUGIN="$<TARGET_FILE:${ARG_PLUGIN}>"
    KVC_HOST_SCRIPTS="${scripts}")
  add_dependencies(${name} kvc-host ${ARG_PLUGIN} kvlanguage)
endfunction()
