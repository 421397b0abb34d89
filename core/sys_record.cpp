// The recording backend of the platform seam.
#include "core/sys_record.h"

#include <string.h>

#include "core/sys.h"

RecordedOp recordLog[RECORD_LOG_SIZE];
int recordLogCount;
int openFieldDCs;
uint32_t fieldDCsTaken;
RecordedTimer recordTimers[RECORD_TIMER_COUNT];

static bool keysHeld[256];
static int fieldContextTag;

static RecordedOp* KeepOp(int32_t kind)
{
    if (recordLogCount >= RECORD_LOG_SIZE)
        return nullptr;
    RecordedOp* op = &recordLog[recordLogCount++];
    op->kind = kind;
    op->index = 0;
    op->count = 0;
    return op;
}

void ClearRecordLog()
{
    recordLogCount = 0;
}

void SetKeyHeld(int virtualKey, bool held)
{
    if (virtualKey >= 0 && virtualKey < 256)
        keysHeld[virtualKey] = held;
}

void ReleaseAllKeys()
{
    memset(keysHeld, 0, sizeof keysHeld);
}

static void ResetRecordTimers()
{
    memset(recordTimers, 0, sizeof recordTimers);
}

void ResetRecording()
{
    ResetDrawTally();
    ClearRecordLog();
    ReleaseAllKeys();
    ResetRecordTimers();
    openFieldDCs = 0;
    fieldDCsTaken = 0;
}

FieldDC GetFieldDC()
{
    openFieldDCs++;
    fieldDCsTaken++;
    return (FieldDC)&fieldContextTag;
}

void ReleaseFieldDC(FieldDC)
{
    openFieldDCs--;
}

void SysSelectPen(FieldDC, int index)
{
    TallyPen(index);
    if (RecordedOp* op = KeepOp(RECORD_PEN))
        op->index = index;
}

void SysPolyline(FieldDC, const FieldPoint* points, int count)
{
    TallyPolyline(points, count);
    if (RecordedOp* op = KeepOp(RECORD_POLYLINE)) {
        op->count = count;
        for (int i = 0; i < count && i < MAX_SHAPE_POINTS; i++)
            op->points[i] = points[i];
    }
}

void SysSetPixel(FieldDC, int x, int y, int index)
{
    TallyPixel(x, y, index);
    if (RecordedOp* op = KeepOp(RECORD_PIXEL)) {
        op->index = index;
        op->points[0].x = x;
        op->points[0].y = y;
    }
}

bool SysKeyHeld(int virtualKey)
{
    return virtualKey >= 0 && virtualKey < 256 && keysHeld[virtualKey];
}

void SysStartTimer(int id, int milliseconds)
{
    if (id < 0 || id >= RECORD_TIMER_COUNT)
        return;
    recordTimers[id].running = true;
    recordTimers[id].milliseconds = milliseconds;
    recordTimers[id].starts++;
}

void SysStopTimer(int id)
{
    if (id >= 0 && id < RECORD_TIMER_COUNT)
        recordTimers[id].running = false;
}
