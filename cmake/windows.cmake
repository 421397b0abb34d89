# The Windows program: a 32-bit GUI executable using the ANSI API, linked
# statically so that it needs no DLL beyond Windows' own.
enable_language(RC)

add_executable(kravolt WIN32
  app/about.cpp
  app/main.cpp
  app/registry_win32.cpp
  app/sys_gdi.cpp
  app/window.cpp
  render/palette.cpp
  render/status_line.cpp
  render/window_frame.cpp
  resources/kravolt.rc
)
target_link_libraries(kravolt PRIVATE kravolt_shell kravolt_sim gdi32 user32 kernel32 advapi32)
target_compile_definitions(kravolt PRIVATE WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0501)
if(MINGW)
  target_link_options(kravolt PRIVATE -static -static-libgcc -static-libstdc++)
endif()
include(cmake/tools.cmake)

# The palette reads its colours from the settings store.
if(TARGET kravolt-gdibench)
  target_sources(kravolt-gdibench PRIVATE app/registry_win32.cpp)
endif()
