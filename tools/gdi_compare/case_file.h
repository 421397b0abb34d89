// The file of drawing cases that the GDI comparison draws both ways: its
// lines, read and written the same by the Windows program and the native
// one.
//
//     case W H FIELD LABEL   a client area of W x H pixels, cleared, and a
//                            field DC for FIELD (the field's half-height)
//     p INDEX                select pen INDEX
//     l N X0 Y0 ... X(N-1) Y(N-1)   a polyline, world units
//     x X Y INDEX            a pixel, world units
//     f FIELD                a new field DC for another field size
//     c                      the client area cleared (index 0)
//     k                      a check: the picture so far is compared
//     e                      the end of the case
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "core/entity.h"

enum CaseLineKind {
    CASE_BEGIN,
    CASE_PEN,
    CASE_POLYLINE,
    CASE_PIXEL,
    CASE_FIELD,
    CASE_CLEAR,
    CASE_CHECK,
    CASE_END
};

const size_t CASE_LABEL_SIZE = 24;
// Client areas the Windows program makes a bitmap of.
const int32_t CASE_SIZE_MAX = 32767;
const int64_t CASE_PIXELS_MAX = 16 * 1024 * 1024;

struct CaseLine {
    int32_t kind;
    int32_t width, height;  // CASE_BEGIN
    int32_t fieldSize;      // CASE_BEGIN, CASE_FIELD
    int32_t index;          // CASE_PEN, CASE_PIXEL
    int32_t count;          // CASE_POLYLINE: 1..MAX_SHAPE_POINTS points
    FieldPoint points[MAX_SHAPE_POINTS];  // a pixel's position is points[0]
    char label[CASE_LABEL_SIZE];          // CASE_BEGIN: the kind of case
};

// The next line of in; false at the end of the file, or at a bad line with
// a one-line reason naming its number in error (lineNumber counts them).
bool ReadCaseLine(FILE* in, CaseLine* line, long* lineNumber, char* error, size_t errorSize);

// Writing helpers for the makers of cases.
void WriteCaseBegin(FILE* out, int32_t width, int32_t height, int32_t fieldSize,
                    const char* label);
void WritePen(FILE* out, int index);
void WritePolyline(FILE* out, const FieldPoint* points, int count);
void WritePixel(FILE* out, FieldPoint point, int index);
