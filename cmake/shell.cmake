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

# The portable shell, a folder each: the file formats (shell/formats), the
# one game loop (shell/loop), the picture (shell/picture) and the session of
# the native program and the page around the loop (shell/session).
add_library(kravolt_shell STATIC
  shell/formats/best_table.cpp
  shell/formats/frame_controls.cpp
  shell/formats/ini_store.cpp
  shell/formats/ini_value.cpp
  shell/formats/key_script.cpp
  shell/formats/replay.cpp
  shell/formats/setting_lines.cpp
  shell/formats/state_line.cpp
  shell/loop/loop.cpp
  shell/picture/paint_notes.cpp
  shell/picture/status_strip.cpp
  shell/picture/stroke_text.cpp
  shell/picture/view_fit.cpp
  shell/session/best_games.cpp
  shell/session/best_store.cpp
  shell/session/clock.cpp
  shell/session/frames.cpp
  shell/session/gamepad.cpp
  shell/session/input.cpp
  shell/session/key_table.cpp
  shell/session/keymap.cpp
  shell/session/options.cpp
  shell/session/pause_clock.cpp
  shell/session/recording.cpp
  shell/session/screen.cpp
  shell/session/session_settings.cpp
  shell/session/setting_values.cpp
  shell/session/settings_notice.cpp
  shell/session/view.cpp
  shell/session/watch.cpp
  shell/session/window_fit.cpp
  ${KRAVOLT_CELL_HEADER}
)
target_include_directories(kravolt_shell PRIVATE ${KRAVOLT_GENERATED_DIR})
target_link_libraries(kravolt_shell PUBLIC kravolt_app kravolt_render kravolt_sim kravolt_draw_tally)

# The loop's half of core/sys.h: the key poll that answers from the frame's
# controls, and the message timers counted in frames; every frontend of the
# loop links it. Objects, not an archive: the simulation calls back into the
# seam, which an archive ahead of it on the link line would not supply.
add_library(kravolt_loop_seam OBJECT
  shell/loop/sys_keys.cpp
  shell/loop/sys_timers.cpp
)
target_link_libraries(kravolt_loop_seam PUBLIC kravolt_options)

# The drawing half for the frontends with a picture: the rasterizer.
add_library(kravolt_raster OBJECT shell/picture/sys_raster.cpp)
target_link_libraries(kravolt_raster PUBLIC kravolt_options)

# What a program with a picture links (the native program, the page, their
# tests and benchmarks): the shell and both halves of its seam. Object
# libraries count only where a program names them itself.
set(KRAVOLT_PICTURE_SHELL kravolt_shell kravolt_loop_seam kravolt_raster)
