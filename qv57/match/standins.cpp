// Stand-ins for the match's Parts not built yet and for what the match day calls of the other
// subsystems; their owners replace them.
#include "league/standins.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "league/spieldaten.h"
#include "league/welt.h"
#include "match/elfmeter.h"
#include "match/hooks.h"
#include "match/interviews.h"
#include "match/live.h"
#include "match/minuten.h"
#include "match/spieltag.h"
#include "match/szene3d.h"
#include "platform/display/blit.h"
#include "platform/display/display.h"
#include "platform/display/rastport.h"
#include "platform/system/common.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"

void Aufstellung_Im_Spiel(int32_t) {}

void Auswechsel_Dialog(uint16_t, int32_t, int32_t) {}
void Liga_Tabelle_Zeigen(int32_t, uint16_t, int32_t) {}

// The live display's lines go to the protocol; the scoreboard shows the venue itself.
uint8_t Praesentation_Pause = 0;
std::vector<std::string> Praesentation_Protokoll;

namespace {

void note(const std::string& s) {
    if (Praesentation_Protokoll.size() < 4000) Praesentation_Protokoll.push_back(s);
}

}  // namespace

void Praesentation_Zeilen(const char* const* text, int32_t count, int32_t) {
    for (int i = 0; i < count && i < 2; ++i) note(std::string("Zeile ") + (text[i] ? text[i] : ""));
}
int32_t Pause_Menue(const char*) {
    return 0;
}
