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
# The resource compiler reports none of the files the script pulls in.
file(GLOB KRAVOLT_RESOURCE_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/resources/generated/*)
set_source_files_properties(resources/kravolt.rc PROPERTIES OBJECT_DEPENDS
  "${KRAVOLT_RESOURCE_FILES};${CMAKE_CURRENT_SOURCE_DIR}/resources/resource.h;${CMAKE_CURRENT_SOURCE_DIR}/resources/kravolt.manifest")
target_link_libraries(kravolt PRIVATE kravolt_shell kravolt_sim gdi32 user32 kernel32 advapi32)
target_compile_definitions(kravolt PRIVATE WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0501)
if(MINGW)
  target_link_options(kravolt PRIVATE -static -static-libgcc -static-libstdc++)
endif()
include(cmake/tools.cmake)

# The palette reads its colours from the settings store.
target_sources(kravolt-gdibench PRIVATE app/registry_win32.cpp)
