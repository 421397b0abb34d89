# The comparison of the portable rasterizer with GDI (tools/gdi_compare):
# the Windows program that draws the cases with GDI, and natively the
# program that draws them with the rasterizer and compares, and the one
# that records games as cases.

if(WIN32)
  kravolt_gdi_tool(kravolt-gdi-draw tools/gdi_compare/gdi_draw.cpp tools/gdi_compare/case_file.cpp)
  return()
endif()

add_executable(kravolt-gdi-compare
  tools/gdi_compare/compare.cpp
  tools/gdi_compare/case_file.cpp
  tools/gdi_compare/single_cases.cpp
)
target_link_libraries(kravolt-gdi-compare PRIVATE ${KRAVOLT_PICTURE_SHELL})

add_executable(kravolt-gdi-games
  tools/gdi_compare/record_games.cpp
  tools/gdi_compare/case_file.cpp
)
target_link_libraries(kravolt-gdi-games PRIVATE kravolt_runner kravolt_loop_seam)
