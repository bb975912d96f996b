// The modal message box every question, warning and notice of the game goes through, its
// three entry points, and the busy pointer.
#pragma once

#include <cstdint>

struct RastPort;
struct Button;

/// The box's two text buttons; labels are set from the text table on every call.
extern Button Dialog_Buttons[2];

/// Shows the box and waits: 1 for the first button, 0 for the second, 2 without buttons.
int32_t Dialog_Box(const char* title, const char* text, int32_t n, int32_t m, int32_t buttons, int32_t kind);
/// Flags: bits 0-5 the manager (4 and above: none in particular), 0x40 notice, 0x80 warning;
/// labels: bits 8-15 the first button's text 327 + n, bits 0-7 the second's 334 + m.
/// A box without a screen to show it on shows nothing: a question is answered "no" (0), the
/// safe answer, and a notice goes on (2). Its own file, so that scripted games can answer.
int32_t Dialog_Ohne_Schirm(const char* text, int32_t buttons);
int32_t Manager_Dialog(int32_t flags, const char* text, int32_t labels);
int32_t Manager_Hinweis(int32_t manager, const char* text);
int32_t Meldung(const char* text);
/// The notice of a feature the program does not have, in the current manager's box.
void Not_Implemented();
/// gfx.bin 511, 512 or 513 for k = 0, 1, 2, made transparent; null otherwise.
RastPort* Load_Dialog_Symbol(int32_t k);
void Show_Busy_Pointer();
