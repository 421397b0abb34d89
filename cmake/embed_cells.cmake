# Writes the status cells' committed pictures into a C++ header, in the
# order of their codes (slot = code - 50), so that a build without the
# Windows resources still shows the same cells. Run as a script:
#   cmake -DSOURCE_DIR=<repo> -DOUTPUT=<header> -P embed_cells.cmake
set(cells blank bomb level life
  digit_0 digit_1 digit_2 digit_3 digit_4 digit_5 digit_6 digit_7 digit_8 digit_9
  more score shield size minus plus)

set(body "// Made by cmake/embed_cells.cmake from resources/generated/cell_*.bmp.\n#pragma once\n\n#include <stddef.h>\n\n")
set(table "")
foreach(cell IN LISTS cells)
  set(file "${SOURCE_DIR}/resources/generated/cell_${cell}.bmp")
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND body "static const unsigned char cellBmp_${cell}[${size}] = {${bytes}};\n")
  string(APPEND table "    {cellBmp_${cell}, ${size}},\n")
endforeach()
string(APPEND body "\nstruct EmbeddedCell {\n    const unsigned char* bytes;\n    size_t size;\n};\n\n")
string(APPEND body "static const EmbeddedCell embeddedCells[] = {\n${table}};\n")

# Only a changed header is written, so that nothing rebuilds for nothing.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL body)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${body}")
