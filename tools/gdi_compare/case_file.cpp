// The case file's lines.
#include "tools/gdi_compare/case_file.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>

// Counts the terminating null, so fgets stores at most 1023 characters: 1022 of text and the
// newline.
const size_t LINE_ROOM = 1024;

// Skips leading white space through strtoll and moves the cursor past the digits on success only.
// errno is cleared first because strtoll sets it on overflow and never resets it; long long keeps
// the INT32 range test meaningful where long has 32 bits.
static bool NextNumber(char** cursor, int32_t* value)
{
    char* end;
    errno = 0;
    long long v = strtoll(*cursor, &end, 10);
    if (end == *cursor || errno != 0 || v < INT32_MIN || v > INT32_MAX)
        return false;
    *value = (int32_t)v;
    *cursor = end;
    return true;
}

static bool AtEnd(const char* cursor)
{
    while (*cursor == ' ' || *cursor == '\t' || *cursor == '\r' || *cursor == '\n')
        cursor++;
    return *cursor == 0;
}

// True only when the whole line is used up, so trailing text makes it bad. Fields the kind has no
// use for keep their old values, and after a failure line may be half filled.
static bool ParseLine(char* text, CaseLine* line)
{
    char* cursor = text + 1;
    switch (text[0]) {
    case 'c':
        // Tested before the clear, which starts with the same letter; any other text after the c
        // then fails at AtEnd.
        if (strncmp(text, "case ", 5) == 0) {
            line->kind = CASE_BEGIN;
            cursor = text + 5;
            if (!NextNumber(&cursor, &line->width) || !NextNumber(&cursor, &line->height) ||
                !NextNumber(&cursor, &line->fieldSize))
                return false;
            // Both sides can pass and the area still fail: 4096 x 4096 is exactly CASE_PIXELS_MAX,
            // 4097 x 4096 is refused.
            if (line->width < 1 || line->height < 1 || line->width > CASE_SIZE_MAX ||
                line->height > CASE_SIZE_MAX ||
                (int64_t)line->width * line->height > CASE_PIXELS_MAX)
                return false;
            while (*cursor == ' ')
                cursor++;
            size_t n = strcspn(cursor, " \t\r\n");
            // At most 23 characters, which leaves room for the null.
            if (n == 0 || n >= CASE_LABEL_SIZE)
                return false;
            memcpy(line->label, cursor, n);
            line->label[n] = 0;
            return AtEnd(cursor + n);
        }
        line->kind = CASE_CLEAR;
        return AtEnd(cursor);
    case 'p':
        line->kind = CASE_PEN;
        return NextNumber(&cursor, &line->index) && line->index >= 0 && line->index < 16 &&
               AtEnd(cursor);
    case 'l':
        line->kind = CASE_POLYLINE;
        // The count has to be checked before the loop, since it bounds the writes into points.
        if (!NextNumber(&cursor, &line->count) || line->count < 1 ||
            line->count > MAX_SHAPE_POINTS)
            return false;
        for (int i = 0; i < line->count; i++) {
            if (!NextNumber(&cursor, &line->points[i].x) ||
                !NextNumber(&cursor, &line->points[i].y))
                return false;
        }
        return AtEnd(cursor);
    case 'x':
        line->kind = CASE_PIXEL;
        return NextNumber(&cursor, &line->points[0].x) &&
               NextNumber(&cursor, &line->points[0].y) && NextNumber(&cursor, &line->index) &&
               line->index >= 0 && line->index < 16 && AtEnd(cursor);
    case 'f':
        line->kind = CASE_FIELD;
        return NextNumber(&cursor, &line->fieldSize) && AtEnd(cursor);
    case 'k':
        line->kind = CASE_CHECK;
        return AtEnd(cursor);
    case 'e':
        line->kind = CASE_END;
        return AtEnd(cursor);
    }
    return false;
}

bool ReadCaseLine(FILE* in, CaseLine* line, long* lineNumber, char* error, size_t errorSize)
{
    char text[LINE_ROOM];
    // Callers tell the end of the file from a bad line by error staying empty.
    if (error && errorSize)
        error[0] = 0;
    for (;;) {
        if (!fgets(text, sizeof text, in))
            return false;
        ++*lineNumber;
        size_t length = strlen(text);
        // A full buffer without a newline holds only part of a line, whose rest would otherwise be
        // read as the next one.
        if (length + 1 == sizeof text && text[length - 1] != '\n') {
            snprintf(error, errorSize, "case file line %ld: longer than %u characters",
                     *lineNumber, (unsigned)(LINE_ROOM - 2));
            return false;
        }
        // Skipped lines are still counted, so reported numbers match the file.
        if (AtEnd(text) || text[0] == '#')
            continue;
        if (!ParseLine(text, line)) {
            text[strcspn(text, "\r\n")] = 0;
            snprintf(error, errorSize, "case file line %ld: not a case line: %.60s",
                     *lineNumber, text);
            return false;
        }
        return true;
    }
}

// The label must be one word of 1 to 23 characters, or ReadCaseLine refuses the line.
void WriteCaseBegin(FILE* out, int32_t width, int32_t height, int32_t fieldSize,
                    const char* label)
{
    fprintf(out, "case %d %d %d %s\n", (int)width, (int)height, (int)fieldSize, label);
}

void WritePen(FILE* out, int index)
{
    fprintf(out, "p %d\n", index);
}

void WritePixel(FILE* out, FieldPoint point, int index)
{
    fprintf(out, "x %d %d %d\n", (int)point.x, (int)point.y, index);
}

void WritePolyline(FILE* out, const FieldPoint* points, int count)
{
    fprintf(out, "l %d", count);
    for (int i = 0; i < count; i++)
        fprintf(out, " %d %d", (int)points[i].x, (int)points[i].y);
    fputc('\n', out);
}
