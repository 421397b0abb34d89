// The recording backend of the platform seam: its drawing half.
#include "core/sys_record.h"

#include "core/sys.h"

// Stands in for a display: each drawing call goes to the tally first, then KeepOp gives it a slot
// in recordLog while there is room. GetFieldDC and ReleaseFieldDC only move counters, so
// openFieldDCs is back at 0 when the calls balance.
RecordedOp recordLog[RECORD_LOG_SIZE];
int recordLogCount;
int openFieldDCs;
uint32_t fieldDCsTaken;

static int fieldContextTag;

static RecordedOp* KeepOp(int32_t kind)
{
    if (recordLogCount >= RECORD_LOG_SIZE)
        return nullptr;
    RecordedOp* op = &recordLog[recordLogCount++];
    op->kind = kind;
    // The slot may hold an operation from before ClearRecordLog; its points keep their old
    // contents wherever the caller writes none.
    op->index = 0;
    op->count = 0;
    return op;
}

void ClearRecordLog()
{
    recordLogCount = 0;
}

void ResetRecording()
{
    ResetDrawTally();
    ClearRecordLog();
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
        // op->count keeps the full number even when only the first 14 points fit.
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
