// The newspaper report of a human manager's match: the report record the minute loop fills,
// the report template language, the choice of headline and sentences, the facts column, the
// television headline and the report kept as a news file of its own.
#pragma once

#include <cstdint>

/// The 80-byte report record of a match (one per match of a match state).
namespace SB {
constexpr int Tiefst_Stand = 0;   ///< goals of both clubs at the first club's lowest margin
constexpr int Hoechst_Stand = 2;  ///< goals of both clubs at its highest margin
constexpr int Tore = 4;           ///< goals of the first and the second club
constexpr int Wertung = 6;        ///< goals and chances: the match rating
constexpr int Differenz = 7;      ///< final margin of the first club (signed)
constexpr int Tiefst = 8;         ///< lowest margin of the first club (signed, 0 never behind)
constexpr int Hoechst = 9;        ///< highest margin of the first club (signed, 0 never ahead)
constexpr int Ergebnis = 10;      ///< 0 draw, 1 first club won, 2 second club won
constexpr int Ausverkauft = 11;
constexpr int Seite = 12;        ///< side of the reported club
constexpr int Vereine = 14;      ///< first and second club (16-bit)
constexpr int Beste = 18;        ///< best player of the first and the second club (16-bit)
constexpr int Schwaechste = 22;  ///< worst player of each club (16-bit)
constexpr int Zuschauer = 28;    ///< 32-bit
}  // namespace SB
constexpr int Bericht_Satz_Groesse = 80;

/// The report's condition table; %xz reads entry n + 1 for condition number n.
extern int32_t Bericht_Lage[20];
/// The record of the report being written, which the %y codes read (condition entry 16).
extern const uint8_t* Bericht_Satz;
/// The report templates (code page 437): 70 headlines, then the sentences; 179 is unused.
constexpr int Bericht_Texte_Anzahl = 180;
extern const char* const Bericht_Texte[Bericht_Texte_Anzahl];
/// A sentence's buffer; every expansion is cut to it.
constexpr int Bericht_Satz_Max = 150;
/// The facts column as last written: both line-ups, the goals, the chance ratio and the three
/// card colours.
extern char Bericht_Fakten[7][600];
/// Raised when the template language nested deeper than six levels.
extern uint8_t Bericht_Ueberlauf;

/// The report's ink on the newspaper (5-6-5).
constexpr int32_t Bericht_Tinte = 0x2104;

/// The ring index outside the news ring under which the last report is kept.
constexpr int Bericht_News_Index = 400;

/// A goal (kind 0) or a chance without a goal (kind 1) of a side; the players and the minute
/// are passed by the minute loop and not used.
void Bericht_Ereignis(uint8_t* record, int32_t kind, int32_t side, uint16_t scorer, uint16_t assist,
                      int32_t minute);
/// After a match day: a report for every played match of a human manager's club.
void Spielberichte();
/// Builds, stores and shows the report of match p of a state.
void Spielbericht(int32_t state, int32_t p);
/// Expands one template (out holds Bericht_Satz_Max bytes); returns where it stopped: after
/// "%ye" or "%e", at "#" or at the end.
const char* Bericht_Expandieren(int32_t manager, const char* tpl, char* out);
/// Headline h as one line (first line, a blank, second line) into Kommentar_Skriptpuffer.
void TV_Schlagzeile(int32_t manager, int32_t headline);

/// The headline groups whose conditions hold for the record being reported (bit g for group g);
/// the condition entries must be set.
uint32_t Bericht_Schlagzeilen_Gruppen(const uint8_t* record);
/// The sentences of the report in their order, one from each group whose condition holds;
/// their number.
int32_t Bericht_Saetze_Waehlen(const uint8_t* record, int32_t* sentences);
/// The headline: the qualifying groups in order, each putting up a candidate.
int32_t Bericht_Schlagzeile_Waehlen(const uint8_t* record);
