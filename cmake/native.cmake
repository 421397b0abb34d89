# The native configuration: the recording backend, the headless runner and
# the unit tests.

add_library(kravolt_record STATIC core/sys_record.cpp)
target_link_libraries(kravolt_record PUBLIC kravolt_options)

enable_testing()
find_package(GTest REQUIRED)

# Every tests/unit/*_test.cpp is a part of the one unit-test program.
file(GLOB UNIT_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/unit/*_test.cpp)
add_executable(kravolt_tests ${UNIT_TEST_SOURCES} tests/unit/sim_fixture.cpp
  app/registry_memory.cpp)
target_link_libraries(kravolt_tests PRIVATE kravolt_shell kravolt_sim kravolt_record GTest::gtest_main)

include(GoogleTest)
gtest_discover_tests(kravolt_tests DISCOVERY_TIMEOUT 60)
