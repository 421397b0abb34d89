# The board's server: the game's loop and replay reader with the recording
# drawing backend, as the headless runner has them, behind an HTTP server
# on SQLite or PostgreSQL.

find_package(PkgConfig REQUIRED)
pkg_check_modules(KRAVOLT_BOARD_LIBS REQUIRED IMPORTED_TARGET cpp-httplib sqlite3 libpq libcrypto)
find_package(nlohmann_json 3 REQUIRED)

# The board without its main, for its tests and the fuzz target.
add_library(kravolt_board STATIC
  board/audit.cpp
  board/board_page.cpp
  board/db.cpp
  board/db_pg.cpp
  board/db_pool.cpp
  board/db_sqlite.cpp
  board/entries.cpp
  board/operator_token.cpp
  board/queue.cpp
  board/rate_limit.cpp
  board/routes.cpp
  board/schema.cpp
  board/submit.cpp
  board/tickets.cpp
  board/verify.cpp
  board/worker.cpp
)
target_link_libraries(kravolt_board PUBLIC kravolt_shell kravolt_sim kravolt_record_draw
  PkgConfig::KRAVOLT_BOARD_LIBS nlohmann_json::nlohmann_json)

add_executable(kravolt-board board/main.cpp)
target_link_libraries(kravolt-board PRIVATE kravolt_board kravolt_loop_seam)
