# The native configuration: the recording backend, the headless runner and
# the unit tests.

# The recording backend: its drawing half alone for the headless runner
# (the loop brings the keys and timers), both halves for the unit tests.
add_library(kravolt_record_draw STATIC core/sys_record.cpp)
target_link_libraries(kravolt_record_draw PUBLIC kravolt_options kravolt_draw_tally)
add_library(kravolt_record STATIC core/sys_record_input.cpp)
target_link_libraries(kravolt_record PUBLIC kravolt_record_draw)

enable_testing()
find_package(GTest REQUIRED)

# Every tests/unit/*_test.cpp is a part of the one unit-test program.
file(GLOB UNIT_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/unit/*_test.cpp)
# The shell's tests link the shell's own backend and registry instead.
list(FILTER UNIT_TEST_SOURCES EXCLUDE REGEX "/shell_[^/]*_test\\.cpp$")
add_executable(kravolt_tests ${UNIT_TEST_SOURCES} tests/unit/sim_fixture.cpp
  app/registry_memory.cpp sim/invariants.cpp)
target_link_libraries(kravolt_tests PRIVATE kravolt_shell kravolt_app kravolt_sim kravolt_record GTest::gtest_main)

include(GoogleTest)
# The names CTest lists are the test programme's own: parameter values
# printed as raw bytes would hold pointers that change from build to build.
gtest_discover_tests(kravolt_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)

# The headless runner, its tests and the soak (quick natively, and clean
# under the sanitizers).
add_library(kravolt_runner STATIC
  sim/invariants.cpp
  sim/random_keys.cpp
  sim/sim_options.cpp
  sim/sim_run.cpp
)
target_link_libraries(kravolt_runner PUBLIC kravolt_shell kravolt_sim kravolt_record_draw)
add_executable(kravolt-sim sim/main.cpp)
target_link_libraries(kravolt-sim PRIVATE kravolt_runner kravolt_loop_seam)

# The runner's game again, after other games in the same process: the
# reset must leave nothing of them behind.
add_executable(kravolt-sim-after-games tests/sim/after_games.cpp)
target_link_libraries(kravolt-sim-after-games PRIVATE kravolt_runner kravolt_loop_seam)

# The runner with an invariant broken through its loop's seam for the
# tests: --check must report it.
add_executable(kravolt-sim-violation tests/sim/violation.cpp)
target_link_libraries(kravolt-sim-violation PRIVATE kravolt_runner kravolt_loop_seam)

add_test(NAME kravolt_sim_tests
  COMMAND ${CMAKE_COMMAND} -E env KRAVOLT_SIM=$<TARGET_FILE:kravolt-sim>
          KRAVOLT_SIM_AFTER_GAMES=$<TARGET_FILE:kravolt-sim-after-games>
          KRAVOLT_SIM_VIOLATION=$<TARGET_FILE:kravolt-sim-violation>
          /usr/bin/python3 -m pytest -q -p no:cacheprovider ${CMAKE_CURRENT_SOURCE_DIR}/tests/sim
  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})

# The layers stand on each other: the check passes on the tree and fails on
# a copy with an include against them.
add_test(NAME kravolt_layers
  COMMAND /usr/bin/python3 -m pytest -q -p no:cacheprovider tests/layers
  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})

# The committed pictures are exactly what their art makes, and the compiled
# resource script holds everything the program loads.
add_test(NAME kravolt_resources
  COMMAND /usr/bin/python3 -m pytest -q -p no:cacheprovider tests/resources
  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})

foreach(seed 1 2 3 4 5 6 7 8)
  add_test(NAME kravolt_sim_soak_${seed}
    COMMAND kravolt-sim --check --random-keys ${seed} --frames 50000)
  set_tests_properties(kravolt_sim_soak_${seed} PROPERTIES LABELS soak)
endforeach()
include(cmake/board.cmake)
include(cmake/tools.cmake)

# The portable shell's unit tests: a program of their own, since the shell
# brings its own backend of the seam and its own registry.
file(GLOB SHELL_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/unit/shell_*_test.cpp)
add_executable(kravolt_shell_tests ${SHELL_TEST_SOURCES} sdl/best_files.cpp sdl/help_text.cpp
  sdl/kept_copy.cpp sdl/files.cpp sdl/box_layout.cpp)
target_link_libraries(kravolt_shell_tests PRIVATE ${KRAVOLT_PICTURE_SHELL} GTest::gtest_main)
target_include_directories(kravolt_shell_tests PRIVATE ${KRAVOLT_GENERATED_DIR})
gtest_discover_tests(kravolt_shell_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)

# The native Linux program.
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
# The board's client: cpp-httplib's, with its own threads.
pkg_check_modules(KRAVOLT_HTTP REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(Threads REQUIRED)
set(KRAVOLT_NATIVE_LIBRARIES ${KRAVOLT_PICTURE_SHELL} SDL2::SDL2 SDL2_ttf::SDL2_ttf
  PkgConfig::KRAVOLT_HTTP Threads::Threads)
# Its sources, once for both builds of it below (objects: each program names
# the shell itself).
add_library(kravolt_native OBJECT sdl/main.cpp sdl/best_files.cpp sdl/best_games.cpp
  sdl/best_screen.cpp sdl/box.cpp sdl/box_draw.cpp sdl/box_font.cpp sdl/box_layout.cpp
  sdl/settings_input.cpp sdl/settings_screen.cpp sdl/gamepad.cpp sdl/help.cpp sdl/help_text.cpp
  sdl/kept_copy.cpp sdl/present.cpp sdl/settings_file.cpp sdl/board_client.cpp sdl/files.cpp
  sdl/window_place.cpp sdl/x11_desktop.cpp)
target_link_libraries(kravolt_native PUBLIC ${KRAVOLT_NATIVE_LIBRARIES})
add_executable(kravolt sdl/no_test_pad.cpp)
target_link_libraries(kravolt PRIVATE kravolt_native ${KRAVOLT_NATIVE_LIBRARIES})

# The same program with the end-to-end tests' virtual game controller
# (KRAVOLT_TEST_PAD): built for the tests, in no package.
add_executable(kravolt-test-pad sdl/test_pad.cpp)
target_link_libraries(kravolt-test-pad PRIVATE kravolt_native ${KRAVOLT_NATIVE_LIBRARIES})

# The reset's order, seen from inside the pool's build (wrapped at link time).
add_executable(kravolt_reset_order_tests tests/unit/reset_order.cpp)
target_link_libraries(kravolt_reset_order_tests PRIVATE kravolt_sim kravolt_record GTest::gtest_main)
target_link_options(kravolt_reset_order_tests PRIVATE -Wl,--wrap=_Z14InitEntityPoolv)
gtest_discover_tests(kravolt_reset_order_tests DISCOVERY_TIMEOUT 60)
