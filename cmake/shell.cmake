# The portable shell shared by the native SDL program, the browser build and
# the headless runner. It brings its own backend of core/sys.h and its own
# registry, so a program links it instead of the recording backend and the
# in-memory registry.

set(KRAVOLT_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(KRAVOLT_CELL_HEADER ${KRAVOLT_GENERATED_DIR}/shell_cell_data.h)
file(GLOB KRAVOLT_CELL_PICTURES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/resources/generated/cell_*.bmp)
add_custom_command(OUTPUT ${KRAVOLT_CELL_HEADER}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KRAVOLT_GENERATED_DIR}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}
          -DOUTPUT=${KRAVOLT_CELL_HEADER} -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/embed_cells.cmake
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/embed_cells.cmake ${KRAVOLT_CELL_PICTURES}
  COMMENT "Embedding the status cells")

# The portable shell: key scripts and replays, state lines, the clock, the
# key map, the INI settings store, the status strip and the game loop.
add_library(kravolt_shell STATIC
  shell/clock.cpp
  shell/ini_store.cpp
  shell/key_script.cpp
  shell/keymap.cpp
  shell/replay.cpp
  shell/shell.cpp
  shell/state_line.cpp
  shell/state_lines.cpp
  shell/status_strip.cpp
  ${KRAVOLT_CELL_HEADER}
)
target_include_directories(kravolt_shell PRIVATE ${KRAVOLT_GENERATED_DIR})
target_link_libraries(kravolt_shell PUBLIC kravolt_app kravolt_render kravolt_sim)

# The shell's backend of core/sys.h: the rasterizer, and the keys and
# message timers counted in frames. Objects, not an archive: the simulation
# calls back into the seam this brings, which an archive ahead of it on the
# link line would not supply.
add_library(kravolt_portable_shell OBJECT
  shell/frame_timers.cpp
  shell/raster.cpp
)
target_link_libraries(kravolt_portable_shell PUBLIC kravolt_shell kravolt_sim kravolt_draw_tally)
