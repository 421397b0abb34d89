// The recording backend of the platform seam: its keys and message timers,
// whatever the test driving it says.
#include "core/sys_record.h"

#include <string.h>

#include "core/sys.h"

RecordedTimer recordTimers[RECORD_TIMER_COUNT];

static bool keysHeld[256];

void SetKeyHeld(int virtualKey, bool held)
{
    if (virtualKey >= 0 && virtualKey < 256)
        keysHeld[virtualKey] = held;
}

void ReleaseAllKeys()
{
    memset(keysHeld, 0, sizeof keysHeld);
}

void ResetRecordedInput()
{
    ReleaseAllKeys();
    memset(recordTimers, 0, sizeof recordTimers);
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
