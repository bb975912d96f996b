// The match commentary: what a scene step deserves to be said about it, one German line for the
// display and a speech script of sample codes, both from the commentary text table.
#pragma once

#include <cstdint>

constexpr int32_t Kommentar_Zeilen = 44;
constexpr int32_t Kommentar_Spalten = 40;
/// The commentary text table (Windows-1252 bytes); null where a slot holds no template.
extern const char* const Kommentar_Texte[Kommentar_Zeilen][Kommentar_Spalten];

/// The step's remark: kind (127 none), situation bytes 1-11, clubs, players, referee, distance.
extern uint8_t Kommentar_Ereignis[30];
/// The situation bytes, numbered from 1 (entry 12 the card colour).
extern uint8_t Kommentar_Lage[16];
/// The line's colour code (1-3), written as the line's first digit.
extern uint8_t Kommentar_Farbe;
/// The last-remark memory: action kind, mentioned player, ball player, side in possession.
extern int16_t Kommentar_Merker[4];
/// The speech script of the last remark (the display line is left in Line_Buffer).
extern char Kommentar_Skriptpuffer[256];

/// What the engine tells the situation step about a pass of the step.
struct Pass_Merkmale {
    uint8_t stil;       ///< 1 when the pass was led into the receiver's run
    uint8_t hoch;       ///< 1 when the ball came to the carrier as a difficult, high ball
    uint8_t ungenau;    ///< 1 when the pass was given a deviation
    uint8_t beruehrt;   ///< 1 when an opponent stood on the pass's line
    uint8_t raum;       ///< 1 when it was played into space (the target moved on)
    uint16_t beruehrer;  ///< the opponent found on the pass's line (slot, 4095 none)
    int32_t d0;         ///< the carrier's distance from the attacked goal line
};
extern Pass_Merkmale Pass_Info;

/// The expander's context: text number, the script buffers, mode, piece counter, variant.
struct Skript_Kontext_Daten {
    int32_t text;
    char puffer[5][200];
    int32_t modus;  ///< 0 question, 1 answer, 2 report, 3 commentary
    int32_t stueck;
    int32_t variante;
    int32_t aktuell;
    int32_t reporter;
};
extern Skript_Kontext_Daten Skript_Kontext;
/// Set when skipping nested alternatives gave up.
extern uint8_t Alternativen_Ueberlauf;

void Kommentar_Situation(int32_t slot, int32_t side, int32_t forced_kind);
void Kommentar_Erzeugen(const uint8_t* record);
/// Expands a template into out (a 200-byte buffer) and appends its codes to the current script
/// buffer; returns where the expansion stopped in the template.
const char* Text_Expandieren(const char* tpl, char* out, const uint8_t* record);
/// Skips one alternative of a template, nested blocks whole: returns the "#" that ends it or
/// the terminator (the scan the report language shares).
const char* Alternative_Ueberspringen(const char* p);
