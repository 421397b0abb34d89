# Measuring and hardening tools: the simulation benchmarks, the headless
# trace goldens, the allocation check and the fuzz targets natively; the GDI
# drawing benchmark in the Windows build; the comparison of the rasterizer
# with GDI in both.

if(WIN32)
  # A console tool of the Windows build that draws through the game's GDI
  # backend and palette, one static file as the game is.
  function(kravolt_gdi_tool target)
    add_executable(${target} ${ARGN} win32/sys_gdi.cpp win32/palette.cpp)
    target_link_libraries(${target} PRIVATE kravolt_render kravolt_sim gdi32 user32 kernel32)
    target_compile_definitions(${target} PRIVATE WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0501)
    if(MINGW)
      target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
    endif()
  endfunction()
endif()

include(cmake/gdi_compare.cmake)

if(WIN32)
  # Times FrameTick on the real backend against the bare GDI calls.
  kravolt_gdi_tool(kravolt-gdibench tools/gdi_bench/gdi_bench.cpp tools/bench/field.cpp)
  target_link_libraries(kravolt-gdibench PRIVATE kravolt_app advapi32)
  return()
endif()

# A backend that discards everything, so that a benchmark can measure the
# simulation alone. A program links exactly one backend.
add_library(kravolt_null STATIC tools/bench/sys_null.cpp)
target_link_libraries(kravolt_null PUBLIC kravolt_options)

# Required: a missing library must fail the configuration, not drop the
# benchmarks silently.
find_package(benchmark REQUIRED)
foreach(backend record null)
  if(backend STREQUAL "record")
    set(bench kravolt-bench)
  else()
    set(bench kravolt-bench-null)
  endif()
  add_executable(${bench} tools/bench/bench.cpp tools/bench/field.cpp)
  target_link_libraries(${bench} PRIVATE kravolt_sim kravolt_${backend} benchmark::benchmark)
  if(backend STREQUAL "record")
    target_compile_definitions(${bench} PRIVATE KRAVOLT_BENCH_RECORD)
  endif()
endforeach()
# The same on the portable shell's rasterizer, and against its bare drawing.
add_executable(kravolt-bench-shell tools/bench/bench.cpp tools/bench/field.cpp)
target_link_libraries(kravolt-bench-shell PRIVATE ${KRAVOLT_PICTURE_SHELL} benchmark::benchmark)
target_compile_definitions(kravolt-bench-shell PRIVATE KRAVOLT_BENCH_SHELL)

# The headless runner's state lines per second, through the game loop.
add_executable(kravolt-bench-runner tools/bench/runner_bench.cpp)
target_link_libraries(kravolt-bench-runner PRIVATE kravolt_runner kravolt_loop_seam benchmark::benchmark)

# Speed work must not change behaviour: every state line of a few random
# games, draw counts and drawing hash included, against golden traces.
foreach(case default wide-large narrow-small)
  add_test(NAME kravolt_sim_trace_${case}
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/tools/bench/trace_golden.py
            --sim $<TARGET_FILE:kravolt-sim> ${case})
endforeach()

# The run loop must not allocate: the runner again, with a counting
# allocator that fails the program when anything is allocated after the
# first frame tick. The sanitizers bring their own allocator, so not there.
if(NOT KRAVOLT_SANITIZE)
  get_target_property(simSources kravolt-sim SOURCES)
  get_target_property(simLibraries kravolt-sim LINK_LIBRARIES)
  add_executable(kravolt-sim-alloccheck ${simSources} tools/bench/alloc_count.cpp)
  target_link_libraries(kravolt-sim-alloccheck PRIVATE ${simLibraries})
  target_link_options(kravolt-sim-alloccheck PRIVATE -Wl,--wrap=_Z9FrameTickv -rdynamic)

  add_test(NAME kravolt_sim_no_allocation
    COMMAND kravolt-sim-alloccheck --check --random-keys 11 --frames 50000)
  # The check itself: one allocation on purpose must be reported.
  add_test(NAME kravolt_sim_alloccheck_reports
    COMMAND ${CMAKE_COMMAND} -E env KRAVOLT_ALLOCCHECK_PROBE=1
            $<TARGET_FILE:kravolt-sim-alloccheck> --frames 3)
  set_tests_properties(kravolt_sim_alloccheck_reports PROPERTIES
    PASS_REGULAR_EXPRESSION "1 allocations \\(16 bytes\\) after start-up")
endif()

# libFuzzer targets for every outside input: the settings conversions, the
# settings readers over the in-memory registry, the key-script and replay
# readers, whole replays watched through the shell, the best-games table
# read and saved over. Only with clang (scripts/fuzz.sh configures
# build/fuzz for them). The code under test is compiled into each target,
# so that it is instrumented.
option(KRAVOLT_FUZZ "Build the libFuzzer targets (clang)" OFF)
if(KRAVOLT_FUZZ)
  set(fuzzFlags -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  function(kravolt_fuzz_target name)
    add_executable(${name} ${ARGN})
    target_compile_options(${name} PRIVATE ${fuzzFlags})
    target_link_options(${name} PRIVATE ${fuzzFlags})
    target_link_libraries(${name} PRIVATE kravolt_options)
  endfunction()

  kravolt_fuzz_target(kravolt-fuzz-settings-text
    tools/fuzz/settings_text_fuzz.cpp app/settings_text.cpp render/colors.cpp)
  kravolt_fuzz_target(kravolt-fuzz-registry
    tools/fuzz/registry_fuzz.cpp app/settings.cpp app/setting_rows.cpp app/setting_table.cpp
    app/settings_text.cpp app/registry_memory.cpp render/colors.cpp)
  # The settings land in the simulation's globals.
  target_link_libraries(kravolt-fuzz-registry PRIVATE kravolt_sim kravolt_record)
  kravolt_fuzz_target(kravolt-fuzz-key-script
    tools/fuzz/key_script_fuzz.cpp shell/formats/key_script.cpp shell/formats/replay.cpp
    app/settings_text.cpp)

  kravolt_fuzz_target(kravolt-fuzz-ini
    tools/fuzz/ini_fuzz.cpp shell/formats/ini_store.cpp shell/formats/ini_value.cpp
    shell/formats/setting_lines.cpp app/settings.cpp app/setting_rows.cpp app/setting_table.cpp
    app/settings_text.cpp render/colors.cpp)
  target_link_libraries(kravolt-fuzz-ini PRIVATE kravolt_sim kravolt_record)

  # Whole replays through the shell's start and first frames: the game, the
  # loop, the rasterizer and the picture, all of them instrumented.
  set(replayFuzzSources tools/fuzz/replay_fuzz.cpp)
  foreach(lib kravolt_sim kravolt_draw_tally kravolt_render kravolt_app kravolt_shell
              kravolt_loop_seam kravolt_raster)
    get_target_property(libSources ${lib} SOURCES)
    list(APPEND replayFuzzSources ${libSources})
  endforeach()
  # A scripted game's start takes the recording backend, which this target
  # replaces with the rasterizer.
  list(FILTER replayFuzzSources EXCLUDE REGEX "shell/loop/script_game\\.cpp$")
  kravolt_fuzz_target(kravolt-fuzz-replay ${replayFuzzSources})
  target_include_directories(kravolt-fuzz-replay PRIVATE ${KRAVOLT_GENERATED_DIR})

  kravolt_fuzz_target(kravolt-fuzz-best-table
    tools/fuzz/best_table_fuzz.cpp shell/session/best_store.cpp shell/formats/best_table.cpp
    shell/formats/key_script.cpp shell/formats/replay.cpp app/settings_text.cpp)

  # The board's submission path: its JSON, the replay's reader and the
  # re-play of a short game, the game and the loop instrumented with it.
  set(boardFuzzSources tools/fuzz/board_submit_fuzz.cpp app/registry_memory.cpp
    shell/loop/loop.cpp shell/loop/script_game.cpp shell/formats/frame_controls.cpp
    shell/formats/key_script.cpp
    shell/formats/replay.cpp shell/formats/state_line.cpp)
  foreach(lib kravolt_sim kravolt_draw_tally kravolt_app kravolt_render kravolt_loop_seam
              kravolt_record_draw kravolt_board)
    get_target_property(libSources ${lib} SOURCES)
    list(APPEND boardFuzzSources ${libSources})
  endforeach()
  list(FILTER boardFuzzSources EXCLUDE REGEX "board/(routes|audit|board_page)\\.cpp$")
  kravolt_fuzz_target(kravolt-fuzz-board-submit ${boardFuzzSources})
  target_link_libraries(kravolt-fuzz-board-submit PRIVATE PkgConfig::KRAVOLT_BOARD_LIBS
    nlohmann_json::nlohmann_json)

  add_custom_target(kravolt-fuzz DEPENDS
    kravolt-fuzz-settings-text kravolt-fuzz-registry kravolt-fuzz-key-script kravolt-fuzz-ini
    kravolt-fuzz-replay kravolt-fuzz-best-table kravolt-fuzz-board-submit)
endif()

# The release packages, built by scripts/release.sh with its own builds
# inside this build directory, and checked: what each holds, the same bytes
# from a second clean build of a copy of the sources elsewhere, Debian's
# checks of the Debian package, and that package installed, started under
# Xvfb and purged (as root, as CI runs).
if(NOT KRAVOLT_SANITIZE AND NOT KRAVOLT_FUZZ)
  add_test(NAME kravolt_release_package
    COMMAND ${CMAKE_COMMAND} -E env RELEASE_BUILD_DIR=${CMAKE_BINARY_DIR}/release-win32
            RELEASE_NATIVE_BUILD_DIR=${CMAKE_BINARY_DIR}/release-native
            /usr/bin/python3 -m pytest -q -p no:cacheprovider ${CMAKE_CURRENT_SOURCE_DIR}/tests/release
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
endif()
