// kravolt-gdi-games: a game played by the headless runner, its drawing
// kept frame by frame as a case of the GDI comparison (a check after every
// frame, on the picture that persists from frame to frame).
//
//     kravolt-gdi-games OUT [kravolt-sim options]
//
// Appends one case to OUT. The game is the runner's: --seed, --frames,
// --width, --height, --field, --draw-delay and --random-keys as there.
#include <stdio.h>
#include <string.h>

#include "app/settings_text.h"
#include "core/motion.h"
#include "core/sys_record.h"
#include "shell/formats/key_script.h"
#include "sim/random_keys.h"
#include "sim/sim_options.h"
#include "sim/sim_run.h"
#include "tools/gdi_compare/case_file.h"

static FILE* out;
static int32_t drawnFieldSize;
static bool overflowed;

// After start-up and after every tick: the operations since the last call.
static void KeepFrame(uint64_t)
{
    if (recordLogCount >= RECORD_LOG_SIZE)
        overflowed = true;
    // A size command comes first in its frame: everything since the last
    // frame is drawn on the new field, which the game shows on a cleared
    // client area.
    if (fieldSize != drawnFieldSize) {
        fprintf(out, "f %d\nc\n", (int)fieldSize);
        drawnFieldSize = fieldSize;
    }
    for (int i = 0; i < recordLogCount; i++) {
        const RecordedOp& op = recordLog[i];
        switch (op.kind) {
        case RECORD_PEN:
            WritePen(out, op.index & 15);
            break;
        case RECORD_POLYLINE:
            if (op.count >= 1 && op.count <= MAX_SHAPE_POINTS)
                WritePolyline(out, op.points, op.count);
            break;
        case RECORD_PIXEL:
            WritePixel(out, op.points[0], op.index & 15);
            break;
        }
    }
    fputs("k\n", out);
    ClearRecordLog();
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: kravolt-gdi-games OUT [kravolt-sim options]\n");
        return 2;
    }
    const char* path = argv[1];
    char error[512];
    SimOptions options;
    argv[1] = argv[0];
    if (!ParseSimOptions(argc - 1, argv + 1, &options, error, sizeof error)) {
        fprintf(stderr, "kravolt-gdi-games: %s\n", error);
        return 2;
    }
    if (options.keysPath || options.replayPath) {
        fprintf(stderr, "kravolt-gdi-games: only games of --random-keys\n");
        return 2;
    }
    KeyScript script;
    if (options.randomKeys)
        GenerateRandomKeys(options.randomKeysSeed, options.frames, &script);
    out = fopen(path, "a");
    FILE* lines = fopen("/dev/null", "w");
    if (!out || !lines) {
        fprintf(stderr, "kravolt-gdi-games: cannot write %s\n", path);
        return 2;
    }
    drawnFieldSize = FieldSizeFromNumber(options.field);
    char label[CASE_LABEL_SIZE];
    snprintf(label, sizeof label, "game-%u", (unsigned)options.seed);
    WriteCaseBegin(out, options.width, options.height, drawnFieldSize, label);
    int code = RunSimulation(options, script, lines, KeepFrame);
    fputs("e\n", out);
    if (fclose(out) != 0 || code != 0) {
        fprintf(stderr, "kravolt-gdi-games: the game or the writing failed\n");
        return 2;
    }
    if (overflowed) {
        fprintf(stderr, "kravolt-gdi-games: a frame drew more than the %d operations the "
                        "recording keeps\n", RECORD_LOG_SIZE);
        return 2;
    }
    return 0;
}
