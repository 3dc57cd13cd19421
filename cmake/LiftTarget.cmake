# Helpers shared by every folder's CMakeLists.txt.

if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # -Wshadow-uncaptured-local is Clang's nearest to GCC's -Wshadow=local (a local hiding another local).
  set(LIFT_WARNINGS -Wall -Wextra -Wpedantic -Wshadow-uncaptured-local -Wno-unused-parameter
      -Wno-missing-field-initializers)
else()
  # -Wno-restrict: at -O3 GCC 12 reports overlaps inside libstdc++'s own string code ("x" + std::string)
  # that cannot happen (a known false positive of that compiler).
  set(LIFT_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wno-unused-parameter -Wno-missing-field-initializers
      -Wno-restrict)
endif()

# add_subdirectory for each folder that already has a CMakeLists.txt, so the tree grows folder by folder.
function(lift_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# lift_library(<target> SOURCES ... DEPS ...): one static library per folder.
# Headers are included by folder path from the repository root: #include "engine/core/Transform.h".
function(lift_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${LIFT_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# lift_test(<name> SOURCES ... DEPS ...): one GoogleTest program per test folder, run by CTest.
function(lift_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${LIFT_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} lift_test_support GTest::gtest GTest::gmock)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "LIFT_ASSETS=${PROJECT_SOURCE_DIR}/assets;LIFT_FIXTURES=${PROJECT_SOURCE_DIR}/tests/fixtures")
endfunction()

# lift_bench(<name> SOURCES ... DEPS ...): a Google Benchmark program under bench/.
function(lift_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${LIFT_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()
