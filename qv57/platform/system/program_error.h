// Numbered program errors, trace names, the play-time picture and the division trap.
#pragma once

#include <cstdint>

struct RastPort;

/// Shows the program-error notice for codes of 100 and above; the game then goes on.
void Program_Error(int32_t code);
/// Set once the program ends: a program error then prints its number and shows nothing.
extern uint8_t Program_Ending;
/// Returns the name unchanged: routines mark their steps with it.
const char* Trace_Name(const char* name);
/// Formats a trace line into the trace buffer; nothing is shown.
void Trace_Printf(const char* format, ...);
/// With PROTOKOLL, creates protokol.txt empty in the current directory.
void Open_Protocol();
/// Remembers the start of play and seeds the run-time generator from the local time.
void Init_Play_Time();
uint32_t Play_Time_Start();
/// Shows the play time over picture 888 and waits for input.
void Show_Play_Time();
/// Lays the play-time words for `seconds` from the digit sheet into the strip; its used width.
int32_t Compose_Play_Time(uint32_t seconds, RastPort* sheet, RastPort* strip);
int32_t Div_Trap_Install();
void Div_Trap_Remove();
int32_t Div_Trap_Count(int reset);
