// The control panel under a playing goal scene: four camera buttons, four label-mode rows and
// the text buttons "Replay", "Zurück", "Loop" and "Pause". The scene playback reads the poll's
// codes, the loop flag and the pause count.
#pragma once

#include <cstdint>

struct RastPort;

/// The loop flag and the pause count, read by the scene playback.
extern int32_t Szenen_Loop;
extern int32_t Szenen_Pause;
/// The last group C result (-1 none).
extern int32_t Szenen_Letztes_Ergebnis;

/// One poll: 0-3 a camera, 4-7 a label-mode row, 8-11 a text button, 9 the right button, -1.
int32_t Szenen_Panel_Pruefen();
int32_t Szenen_Zeile_Pruefen();
int32_t Szenen_Knopf_Pruefen();
void Szenen_Ansicht_Zeichnen(RastPort* picture, int32_t button);
void Szenen_Zeile_Zeichnen(RastPort* picture, int32_t row);
void Szenen_Knoepfe_Zeichnen(RastPort* picture, int32_t highlighted);
/// What a scoreboard redraw request resets: the camera and row choices, the text buttons'
/// hover and choice.
void Szenen_Panel_Zuruecksetzen();
/// Work pictures of the panel still held (none are kept between draws).
void Szenen_Panel_Freigeben();
/// The current camera button and label-mode row (-1 none), for the playback and tests.
int32_t Szenen_Kamera();
int32_t Szenen_Zeile();
