include(GoogleTest)

# selftest_add_test(NAME SOURCES ... LIBS ... [JVM])
# Tests marked JVM start a Java virtual machine and run in the normal build only.
function(selftest_add_test name)
  cmake_parse_arguments(ARG "JVM" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(ARG_JVM)
    set(labels jvm)
  else()
    set(labels unit)
  endif()
  # Cases are named by their parameter's name, never its printed value: a value may hold
  # addresses, which would change the test's name from run to run.
  gtest_discover_tests(${name} NO_PRETTY_VALUES PROPERTIES LABELS "${labels}" DISCOVERY_TIMEOUT 60
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
