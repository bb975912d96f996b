// The dates menu: the calendar views ("Verlegen", "Kalender") and the training-camp view.
#pragma once

#include <cstdint>

struct Button;
struct RastPort;

/// The day a calendar quick call chose for a friendly (-1 none).
extern int32_t Gewaehlter_Tag;

void Kalender_Ansicht(RastPort* screen, Button* page, int32_t mode, int32_t club, int32_t second_club);
void Trainingslager_Ansicht(RastPort* screen, Button* page);
/// Frees both views' pictures and the calendar's evaluation; a quick call's choice stays.
void Termine_Aufraeumen();
