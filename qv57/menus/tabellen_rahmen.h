// The title line of every table screen and the frames of the season's tables: league table,
// strengths, competition pairings with their table, league pairings, the indoor tournament
// and the list of national teams, with the scroll callbacks of the last two.
#pragma once

#include <cstdint>

struct RastPort;

/// Rows and top of the last frame, and the first national team shown (kept between visits).
extern int32_t Rahmen_Zeilen;
extern int32_t Rahmen_Oben;
extern int32_t WM_Gegner_Erster;
/// The first indoor-tournament row shown (the tournament's scroll position).
extern int32_t Hallenturnier_Erster;

/// Prints "@TL0008<left>@TR0432<right>" at row y in the table font; x is passed on only.
int32_t Tabelle_Titel_Zeigen(RastPort* table, int32_t x, int32_t y);

int32_t Ligatabelle_Zeigen(RastPort* target, RastPort* background);
int32_t Staerken_Zeigen(RastPort* target, RastPort* background);
int32_t Wettbewerb_Zeigen(RastPort* target, RastPort* background);
int32_t Paarungen_Zeigen(RastPort* target, RastPort* background);
int32_t Hallenturnier_Zeigen(RastPort* target, RastPort* background);
int32_t WM_Gegner_Zeigen(RastPort* target, RastPort* background);

/// Scroll callbacks: position -1 (the drag ended) changes nothing.
void WM_Gegner_Rollen(int32_t position);
void Hallenturnier_Rollen(int32_t position);

/// Ranks the indoor tournament's clubs for its table; with flag 1 (the season menu) also builds
/// the prize text and sets up the tournament's scroll ball, `Hallenturnier_Rollen` its callback.
void Hallenturnier_Vorbereiten(int32_t flag);
/// Polls the tournament's scroll ball; true when it moved.
bool Hallenturnier_Rollen_Pruefen();
void Hallenturnier_Freigeben();
