// The match-day presentation as the quick calls see it: put away while a menu runs over the
// live match, then drawn anew.
#pragma once

/// Frees the presentation's pictures and backgrounds and leaves plain 640 x 480 backgrounds
/// showing the main-menu picture.
void Spieltag_Anzeige_Beenden();
/// Forgets what the presentation has drawn, so that its next output draws everything; the
/// scoreboard is asked for unless the match holds its output back.
void Spieltag_Anzeige_Neu();
/// Draws the scoreboard from its record.
void Anzeigetafel_Zeichnen();
