# The browser build: the game compiled to WebAssembly as a static page in
# the build directory: index.html and kravolt.js (the page's script in
# front, then the module with its WebAssembly inside, so that the page also
# plays opened from disk, where a browser fetches no file beside it); and
# for the installed, offline page its manifest, icons and worker. Nothing
# else is fetched: html5.h for the keys, the canvas drawn from the shell's
# picture.

# The page's scripts, in the order they run: its notes, its storage and
# its bar's message before the page's own, then its picture, its settings'
# rows and values, its best games, their board and when the page saves
# them; then the page's parts, which reach it through Module.kravoltPage.
set(WEB_PAGE_SCRIPTS notes storage message page picture setting_rows best board saves focus help
  settings_panel gamepad touch fullscreen)
list(TRANSFORM WEB_PAGE_SCRIPTS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/web/)
list(TRANSFORM WEB_PAGE_SCRIPTS APPEND .js)
set(WEB_PRE_JS)
foreach(script ${WEB_PAGE_SCRIPTS})
  list(APPEND WEB_PRE_JS "SHELL:--pre-js ${script}")
endforeach()

add_executable(kravolt-web web/main.cpp web/best_games.cpp web/devices.cpp web/page_text.cpp
  web/settings_panel.cpp)
target_link_libraries(kravolt-web PRIVATE ${KRAVOLT_PICTURE_SHELL})
set_target_properties(kravolt-web PROPERTIES
  OUTPUT_NAME kravolt
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
  LINK_DEPENDS "${WEB_PAGE_SCRIPTS}")
target_link_options(kravolt-web PRIVATE
  ${WEB_PRE_JS}
  -sENVIRONMENT=web
  -sSINGLE_FILE=1
  -sFILESYSTEM=0
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_FUNCTIONS=_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8)

configure_file(web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
configure_file(web/offline.js ${CMAKE_BINARY_DIR}/offline.js COPYONLY)
configure_file(web/kravolt.webmanifest ${CMAKE_BINARY_DIR}/kravolt.webmanifest COPYONLY)
# The worker's copy is named for the release, so that a new one replaces it.
configure_file(web/service-worker.js ${CMAKE_BINARY_DIR}/service-worker.js @ONLY)
foreach(size 192 512)
  configure_file(resources/generated/icon_game_${size}.png
    ${CMAKE_BINARY_DIR}/icon_game_${size}.png COPYONLY)
endforeach()

# The benchmark page (tools/web_bench), beside the game's page and not part
# of it: frames per second at the full pool.
set(WEB_BENCH_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/tools/web_bench/bench_page.js)
add_executable(kravolt-web-bench tools/web_bench/bench.cpp tools/bench/field.cpp)
target_link_libraries(kravolt-web-bench PRIVATE ${KRAVOLT_PICTURE_SHELL})
set_target_properties(kravolt-web-bench PROPERTIES
  OUTPUT_NAME bench
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench
  LINK_DEPENDS ${WEB_BENCH_SCRIPT})
target_link_options(kravolt-web-bench PRIVATE
  --pre-js ${WEB_BENCH_SCRIPT}
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString)
configure_file(tools/web_bench/bench.html ${CMAKE_BINARY_DIR}/bench/bench.html COPYONLY)
