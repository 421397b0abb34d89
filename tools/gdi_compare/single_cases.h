// The generated single-operation cases of the GDI comparison.
#pragma once

#include <stdint.h>
#include <stdio.h>

#include "shell/picture/sys_raster.h"

// Writes the cases: for every client size and field size of the tables
// (and the client sizes whose viewport the isotropic mode trims to
// exactly a half on screen, or trims twice),
// lines of every slope and length, steps and points on exact and near
// halves, lines clipped near the edges and from far away, single-point
// and zero-length polylines, outlines and pixels; each case one
// operation, then a check. sample > 1 keeps one case in sample, spread
// over all of them. Returns the number written.
long WriteSingleCases(FILE* out, uint32_t sample, const FieldScreen& screen);
