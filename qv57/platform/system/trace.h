// Trace column and status lines of the hidden 800x600 mode: the platform modules report
// through their wrappers here; on the ordinary 640x480 screen nothing of it is visible.
#pragma once

#include <cstdint>

/// Opens the trace font and switches the column on; 1 when on.
int Debug_Open();
/// Switches the column off and frees the trace font.
void Debug_Close();
/// One trace line at a level (0 never, 1..3 by the trace level, -1 always) in a 5-6-5 colour.
void Debug_Line(const char* text, int level, int colour);
/// Status line 0..12 below row 480.
void Status_Line(const char* text, int line, int colour);
/// Whether a trace line at `level` reaches anyone (the observer or the shown column): a caller
/// formats its text only then, since the polls and waits write theirs many times a second.
bool Debug_Line_Wanted(int level);
/// Whether status lines print their text (the trace font is open); otherwise they only clear.
bool Status_Text_Shown();

/// Module wrappers: Debug_Line(text, 3, the module's colour).
void Debug_Mem(const char* text);
void Debug_Pcx(const char* text);
void Debug_Gfx(const char* text);
void Debug_Sound(const char* text);
void Debug_Spr(const char* text);
void Debug_RP(const char* text);
void Debug_DD(const char* text);
/// The four wrappers nobody calls.
void Debug_Red_1(const char* text);
void Debug_Red_2(const char* text);
void Debug_Magenta(const char* text);
void Debug_Cyan(const char* text);

/// Every line that passes the level test also goes here (tests, and QV57_TRACE=1 to stderr);
/// the column itself shows only in the 800x600 mode.
using Debug_Observer_Fn = void (*)(const char* text, int level, int colour);
extern Debug_Observer_Fn Debug_Observer;

/// The line last written (0..58) and whether the column is on: read by tests.
int Debug_Current_Line();
bool Debug_Is_On();
