// The player's input between frames: the keys and pads held, and the
// commands queued for the next frame (the public side is in
// shell/session/session.h).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "shell/formats/key_script.h"
#include "shell/loop/loop.h"

// Commands wait here for the next frame; more than this between two
// frames are dropped (a key held on auto-repeat fills a few at most).
const int PENDING_ROOM = 64;

// A game starts: nothing held, nothing queued.
void ResetInput();

// The view changed size under the player's game: the next frame's input
// begins with the resize.
void MarkSizePending();

// The commands queued for the next frame (their frames not yet given).
const ScriptItem* PendingCommands(size_t* count);

// The player's input for tick k: a resize of the window first, then the
// commands in the order given, and the controls the keys and pads hold
// now. commands is the room for them; the queue is emptied.
FrameInput PlayerInput(uint32_t k, ScriptItem commands[PENDING_ROOM + 1]);
