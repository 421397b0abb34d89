# The Windows program: a 32-bit GUI executable using the ANSI API, linked
# statically so that it needs no DLL beyond Windows' own.
enable_language(RC)

add_executable(kravolt WIN32
  win32/about.cpp
  win32/help_box.cpp
  win32/main.cpp
  win32/registry_win32.cpp
  win32/sys_gdi.cpp
  win32/window.cpp
  win32/palette.cpp
  win32/status_line.cpp
  win32/window_frame.cpp
  resources/kravolt.rc
)
# The resource compiler reports none of the files the script pulls in.
file(GLOB KRAVOLT_RESOURCE_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/resources/generated/*)
set_source_files_properties(resources/kravolt.rc PROPERTIES OBJECT_DEPENDS
  "${KRAVOLT_RESOURCE_FILES};${CMAKE_CURRENT_SOURCE_DIR}/resources/resource.h;${CMAKE_CURRENT_SOURCE_DIR}/resources/kravolt.manifest")
target_link_libraries(kravolt PRIVATE kravolt_app kravolt_render kravolt_sim gdi32 user32 kernel32 advapi32)
target_compile_definitions(kravolt PRIVATE WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0501)
if(MINGW)
  # The linker stamps the build's time into the PE header (and so into its
  # checksum) unless told not to: two builds of the same sources must match.
  target_link_options(kravolt PRIVATE -static -static-libgcc -static-libstdc++
    -Wl,--no-insert-timestamp)
endif()
include(cmake/tools.cmake)

# The palette reads its colours from the settings store.
target_sources(kravolt-gdibench PRIVATE win32/registry_win32.cpp)

# No name of ours may clash with one of windows.h: every header of core/,
# game/, render/, app/ and shell/ (everything portable) is compiled beside the whole of windows.h,
# after it (its macros must not touch our declarations) and before it (our
# declarations must not meet its own). Nothing links the objects.
file(GLOB KRAVOLT_ALL_HEADERS CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
  core/*.h game/*.h render/*.h app/*.h shell/*/*.h)
list(SORT KRAVOLT_ALL_HEADERS)
set(kravoltHeaderLines "")
foreach(header ${KRAVOLT_ALL_HEADERS})
  string(APPEND kravoltHeaderLines "#include \"${header}\"\n")
endforeach()
set(headerCheckDir ${CMAKE_CURRENT_BINARY_DIR}/header_check)
file(WRITE ${headerCheckDir}/windows_first.cpp.in
  "// Generated: windows.h, then every header of ours.\n#include <windows.h>\n\n${kravoltHeaderLines}")
file(WRITE ${headerCheckDir}/windows_last.cpp.in
  "// Generated: every header of ours, then windows.h.\n${kravoltHeaderLines}\n#include <windows.h>\n")
configure_file(${headerCheckDir}/windows_first.cpp.in ${headerCheckDir}/windows_first.cpp COPYONLY)
configure_file(${headerCheckDir}/windows_last.cpp.in ${headerCheckDir}/windows_last.cpp COPYONLY)
add_library(kravolt_windows_headers OBJECT
  ${headerCheckDir}/windows_first.cpp ${headerCheckDir}/windows_last.cpp)
target_link_libraries(kravolt_windows_headers PRIVATE kravolt_options)
