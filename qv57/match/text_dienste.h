// Three small services of the text output: the edit cursor drawn into each line the text box
// prints while the text entry runs, German hyphenation and the blanks of justified lines, and
// the info-file viewer of the old text interface.
#pragma once

#include <cstdint>

struct RastPort;

/// The 17 characters that count as vowels; every other one is a consonant.
extern const char Vokale[18];
/// Letter groups that are never split, tried in this order.
extern const char* const Trenn_Ausnahmen[30];

bool Ist_Vokal(uint8_t character);
/// The first n characters hold at least 2 characters and a vowel.
bool Hat_Vokal(const char* text, int32_t n);
/// The part behind index p does not begin with a vowel and no group of Trenn_Ausnahmen is cut.
bool Trennfuge_Erlaubt(const char* word, int32_t p);
/// The word may split after index p, its second part reaching to index end.
bool Trennbar(const char* word, int32_t p, int32_t end);
/// The split of a word starting at pixel x that must end before pixel limit: position is the
/// index of the last character of the first part. "ck" at the split becomes "kk".
bool Trennstelle_Suchen(RastPort* context, char* word, int32_t limit, int32_t x, int32_t* position);
/// Moves the text from position on (terminator included) one place right and writes a blank
/// there; returns the blank's address.
char* Leerzeichen_Einfuegen(char* text, int32_t position);

/// Draws the text entry's cursor into a line the text box has just printed at (x, y), the box
/// width from x being width; carries out a pending move one line up or down. A line over 149
/// characters is cut in the caller's buffer.
void Text_Cursor_Zeichnen(RastPort* context, char* line, int32_t x, int32_t y, int32_t width);

/// The info-file viewer: pages through the file named by text 839 in the old text output.
void Info_Datei_Zeigen();
/// Its page prompt: text 841 at (275, 238) in white, then a key or a click.
void Info_Seite_Warten();
