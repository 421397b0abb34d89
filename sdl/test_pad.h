// A virtual game controller for the end-to-end tests, driven from a file:
// with KRAVOLT_TEST_PAD naming a file, the program reads the lines added to
// it as it runs and works SDL's virtual joystick by them, so that a test
// plays with a pad through the very path a plugged-in one takes. Off
// without the variable. Only kravolt-test-pad, the tests' build, holds it;
// the shipped kravolt links sdl/no_test_pad.cpp instead.
//
//   attach            plugs in a standard controller
//   detach            unplugs it
//   button a 1        presses a button (SDL's names: a, b, x, y, back,
//   button a 0        start, dpup, dpdown, dpleft, dpright), releases it
//   axis leftx -32768 moves an axis (leftx, triggerleft, triggerright, ...)
#pragma once

// At start-up, after the controller subsystem; false with a message when
// the variable names a file that cannot be read.
bool StartTestPad();

// In every turn of the event loop: the new lines.
void PollTestPad();
