// Shared routines of the football game: number and money texts with thousands dots, the game
// calendar, the two random generators, sorting over parallel arrays, clamps, swaps, byte moves,
// the final freeing of the tables, the turn time limit, and the empty routines left from the
// old 320x200 interface.
#pragma once

#include <cstdint>

struct RastPort;

extern char Number_Buffer[64];
extern int32_t Currency_Factor;
extern int32_t Currency_Divisor;

extern uint8_t Date_Day;
extern uint8_t Date_Month;
extern uint16_t Date_Year;
extern uint8_t Date_Weekday;
extern uint8_t Feb_Days;
extern uint8_t Month_Days[12];

/// Flags: bits 0-5 width in digits, 0x40 no thousands dots, 0x80 empty the text first.
char* Format_Digits(char* text, int32_t value, int32_t flags);
char* Format_Number(char* text, int32_t value, int32_t flags);
char* Format_Money_Scaled(char* text, int32_t value, int32_t flags);
/// With flag 0x100 a scaled amount and "  DM"; then the suffix.
char* Format_Money(char* text, int32_t value, int32_t flags, const char* suffix);

int32_t Abs_Diff(int32_t a, int32_t b);
int32_t Clamp_Int(int32_t* variable, int32_t lo, int32_t hi);
int16_t Clamp_Short(int16_t* variable, int16_t lo, int16_t hi);
int8_t Clamp_Byte(int8_t* variable, int8_t lo, int8_t hi);
void Swap_Byte(uint8_t* a, uint8_t* b);
void Swap_Word(uint16_t* a, uint16_t* b);
void Swap_Int(int32_t* a, int32_t* b);
void Swap_Memory(void* a, void* b, int32_t n);
void Fill_Bytes(void* buffer, int32_t n, uint8_t value);
void Fill_Words(void* buffer, int32_t n, uint16_t value);
void Move_Bytes(const void* source, void* destination, int32_t n);
void Move_Dwords(const void* source, void* destination, int32_t n);
uint16_t Swap_Bytes16(uint16_t value, uint16_t* out);
uint32_t Swap_Bytes32(uint32_t value, uint16_t* out);
int32_t Call_If_Set(int32_t (*routine)());

/// Sets the date globals for a game day (day 0 is Saturday 04.07.1998) and, with a text,
/// appends the date, with the weekday's name first when asked.
char* Date_Text(uint32_t day, char* text, int with_weekday);

/// The run-time generator: seeded once, values 0-32767.
void Runtime_Srand(uint32_t seed);
int32_t Runtime_Rand();
int32_t Random_Range(int32_t lo, int32_t hi);
int32_t Random_Lcg(int32_t lo, int32_t hi);
int32_t Random_Stir();

void Sort_By_Value(uint16_t* ids, uint32_t* values, int32_t count, uint8_t ascending);
void Sort_Exchange(uint16_t* ids, uint32_t* values, int32_t count, int flag);

void Shutdown(int flag);
/// The turn time limit: 1 when the current manager's turn time is up, else 0. Without a limit
/// (200 minutes or more) or a turn start time it answers 0 at once. The percent of the time
/// left is remembered; the limit bar is redrawn when it changes (or with redraw set).
int Time_Limit_Check(int redraw);
/// The percent of the turn time left at the last check (-1 before the first).
extern int32_t Time_Limit_Percent;

// The old interface's empty routines.
void No_Op(...);
intptr_t Return_Arg(intptr_t a, ...);
bool Always_False(...);
bool Always_True(...);
int32_t Return_Minus1(...);
void* Return_Null(...);
int32_t Always_255(...);
int32_t Always_3(...);
int32_t Mask_Low_Byte(int32_t a, ...);
int32_t Set_Low_Byte(int32_t a, ...);
int32_t Return_1_Low(int32_t a, ...);
/// The line-up tab marks the team window's opening with it (1, "DatenAB") and its close (0).
void Leer_Marke(int32_t flag, const char* text);
/// The old picture transition; the first picture comes back unchanged.
RastPort* Bild_Uebergang_Leer(RastPort* picture, RastPort* other, int32_t number);
/// Run around a quick call's menu when its pause flag is set.
void Schnellaufruf_Pause();
void Schnellaufruf_Weiter();
/// Run before the other matches are shown during a live match.
void Spiel_Hook_Leer();
/// The old sound request: clears its request byte; answers `a`, or 1 while interface switch 5 is
/// off (not 0).
extern uint8_t Old_Sound_Request;
int32_t Settings_Answer(int32_t a, ...);

/// The old palette change: request byte 2, the palette (null: the game palette) handed on.
extern uint8_t Old_Palette_Request;
intptr_t Old_Palette_Set(const uint8_t* palette);
/// The old text box, drawn through empty routines in colour 252 (kind not 0) or 255; returns
/// that colour.
int32_t Old_Text_Box(int32_t kind, int32_t x, int32_t y, const char* text);
/// The divisor b of Colour_Scale.
extern int32_t Colour_Scale_Base;
/// Scales the three 5-bit channels of each 15-bit pixel whose mask word is not 0 by
/// a / Colour_Scale_Base, rounded to the nearest and kept within 5 bits.
void Colour_Scale(uint16_t* pixels, const uint16_t* mask, int32_t n, int32_t a);
