// The match commentary: the situation step that decides what a scene step deserves, the
// generator that picks a text, and the template expander that writes the line and the script.
#include "match/kommentar.h"

uint8_t Kommentar_Ereignis[30] = {127};
uint8_t Kommentar_Lage[16];
uint8_t Kommentar_Farbe = 1;
int16_t Kommentar_Merker[4] = {-1, -1, -1, -1};
char Kommentar_Skriptpuffer[256];
Pass_Merkmale Pass_Info{};
Skript_Kontext_Daten Skript_Kontext{};
uint8_t Alternativen_Ueberlauf = 0;
