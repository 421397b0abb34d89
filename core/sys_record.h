// The recording backend of the platform seam, for the native tests and the
// headless runner: every drawing operation is counted, hashed and, while
// room lasts, kept; keys and timers are whatever the test says.
#pragma once

#include <stdint.h>

#include "core/draw_tally.h"
#include "core/entity.h"

enum RecordedKind { RECORD_PEN = 1, RECORD_POLYLINE = 2, RECORD_PIXEL = 3 };

struct RecordedOp {
    int32_t kind;
    int32_t index;  // pen or pixel palette index
    int32_t count;  // polyline points
    FieldPoint points[MAX_SHAPE_POINTS];  // a pixel's position is points[0]
};

const int RECORD_LOG_SIZE = 8192;
const int RECORD_TIMER_COUNT = 4;

extern RecordedOp recordLog[RECORD_LOG_SIZE];
extern int recordLogCount;  // operations kept; later ones are only tallied
extern int openFieldDCs;    // taken and not yet released
extern uint32_t fieldDCsTaken;

struct RecordedTimer {
    bool running;
    int32_t milliseconds;
    uint32_t starts;  // how many times it was started
};
extern RecordedTimer recordTimers[RECORD_TIMER_COUNT];

// Forget the kept operations; the tally runs on.
void ClearRecordLog();

// The drawing half (core/sys_record.cpp) back as a fresh program has it:
// no drawing, nothing kept, no field DC taken. The headless runner links
// only this half, beside the shell's keys and timers.
void ResetRecording();

// The keys-and-timers half (core/sys_record_input.cpp), for the unit
// tests: no key held, no timer started.
void ResetRecordedInput();
void SetKeyHeld(int virtualKey, bool held);
void ReleaseAllKeys();
