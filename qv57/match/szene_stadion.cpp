// The stadium of a 3-D scene: the venue club's stands, roofs and crowd, its boards and both
// kits, kept as the colour block that a recording carries, so that a replay shows the ground
// the chance was played in.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/spieldaten.h"
#include "management/stadion.h"
#include "match/live.h"
#include "match/spiele_anlegen.h"
#include "match/spieltag.h"
#include "match/szene.h"
#include "match/szene3d.h"
#include "platform/display/colours.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/game_calls.h"
#include "platform/system/program_error.h"

namespace {

// Bytes of the colour block after the scene description's 104.
constexpr int kWetter = 104, kFuellung = 105, kPalette = 106;
constexpr int kBeschreibung = 104;
static_assert(kPalette + 12 <= int(sizeof Stadion_Farbblock));

// Kit colour n (a row of the line-up's colour picture) as 8-bit R, G, B: the row's middle entry.
void kit_rgb(RastPort* colours, int32_t n, uint8_t* rgb) {
    uint32_t p = 0x8410;
    if (colours && colours->bitmap && colours->bitmap->height > 0) {
        const int32_t row = std::clamp(n, 0, colours->bitmap->height - 1);
        p = uint32_t(Get_Pixel(colours, std::min(16, colours->bitmap->width - 1), row));
    }
    rgb[0] = uint8_t((p >> 11 & 31) * 255 / 31);
    rgb[1] = uint8_t((p >> 5 & 63) * 255 / 63);
    rgb[2] = uint8_t((p & 31) * 255 / 31);
    Trace_Printf("R:%d G:%d B:%d", rgb[0], rgb[1], rgb[2]);
}

void sections_from_record(const uint8_t* st, int32_t attendance, Scene_Description& d, int32_t* fill) {
    const int32_t capacity = st[ST::Gesamt] * 1000;
    *fill = capacity > 0 ? std::min(10, attendance * 10 / capacity) : 0;
    int roofed = 0;
    for (int b = 0; b < Scene_Sections; ++b) {
        const uint8_t flags = st[ST::Flags + b];
        const bool stand = st[ST::Plaetze + b] > 0;
        d.Rang1[b] = stand;
        d.Rang2[b] = stand && (flags & 1);
        d.DachA[b] = stand && (flags & 2);
        d.DachB[b] = d.Rang2[b] && (flags & 2);
        d.Tribuene_Variante[b] = flags & 1;
        roofed += d.DachA[b] != 0;
    }
    if (roofed == Scene_Sections) Trace_Printf("DACH:%d %d %d %d", d.DachA[0], d.DachA[2], d.DachA[4], d.DachA[6]);
}

void sections_from_name(const char* name, Scene_Description& d) {
    for (int b = 0; b < Scene_Sections; ++b) {
        d.Rang1[b] = 1;
        d.Rang2[b] = uint8_t(Name_Zufall(0, 1, name, 20 + b));
        d.DachA[b] = uint8_t(Name_Zufall(0, 1, name, 30 + b));
        d.DachB[b] = d.Rang2[b] && d.DachA[b];
        d.Tribuene_Variante[b] = uint8_t(Name_Zufall(0, 1, name, 40 + b));
    }
    Trace_Printf("DACH2:%d %d %d %d", d.DachA[0], d.DachA[2], d.DachA[4], d.DachA[6]);
}

// The crowd's look from the fill (0-10): sparse, half, full.
uint8_t crowd(int32_t fill) { return uint8_t(fill < 4 ? 1 : fill < 8 ? 2 : 3); }

// The description's fields in the block's order, one byte each.
template <class Each>
void felder(Scene_Description& d, Each each) {
    each(&d.Farben[0][0], 36);
    for (uint8_t* b : {&d.Rasenzustand, &d.Wandteile, &d.Gelaender, &d.Dach_Innenflaechen, &d.Dach_Reeling,
                       &d.Dach_Mittelflaeche, &d.Zuschauer_Var1, &d.Zuschauer_Var1_Trib2, &d.Zuschauer_Var2,
                       &d.Zuschauer_Var2_Trib2})
        each(b, 1);
    each(d.Bandenwerbung, 14);
    each(&d.Bestuhl_Var1, 1);
    each(&d.Bestuhl_Var2, 1);
    for (uint8_t* b : {d.Tribuene_Variante, d.Rang1, d.Rang2, d.DachA, d.DachB}) each(b, 8);
    each(&d.Halle, 1);
    each(&d.Schnee, 1);
}

}  // namespace

void Stadion_Szene_Aufbauen(uint16_t home, uint16_t away, int32_t state, int32_t pairing) {
    Scene_Description d = Preview_Description;
    const char* name = home < Anzahl_Teams ? Team_Name_Text(home) : "";
    // The boards: drawn from the club's name, the same for every scene in its ground.
    for (int i = 0; i < Scene_Boards; ++i) d.Bandenwerbung[i] = uint8_t((Name_Zufall(1, 11, name, 7 + i) - 1) % 11 + 1);
    Trikotfarben_Waehlen(4094, 0);
    Trikotfarben_Waehlen(home, 0);
    Trikotfarben_Waehlen(away, 1);
    uint8_t palette[12];
    RastPort* colours = Load_Gfx(68);
    for (int side = 0; side < 2; ++side)
        for (int c = 0; c < 2; ++c) kit_rgb(colours, Trikot_Anzeige[side][c], palette + 6 * side + 3 * c);
    if (colours) Free_RP(colours);
    // Players: shirt, shorts, shirt; the keepers keep their own colours.
    for (int side = 0; side < 2; ++side) {
        uint8_t* group = d.Farben[3 + 6 * side];
        std::memcpy(group, palette + 6 * side, 3);
        std::memcpy(group + 3, palette + 6 * side + 3, 3);
        std::memcpy(group + 6, palette + 6 * side, 3);
    }
    int32_t attendance = 0, weather = 0;
    if (state >= 0 && state < Spiel_Status_Anzahl && pairing >= 0 && pairing < Spiel_Status[state][SS::Anzahl]) {
        weather = Spiel_Status[state][SS::Wetter + pairing];
        attendance = int32_t(Spiel_Arbeit[state].Zuschauer[pairing]);
    }
    int32_t fill = 0;
    if (Hallenturnier_Aktiv) {
        d.Halle = 1;
        fill = 7;
    } else if (home < Anzahl_Vereine) {
        sections_from_record(Verein_Stadion[home], attendance, d, &fill);
    } else {
        sections_from_name(name, d);
        fill = Name_Zufall(3, 10, name, 50);
    }
    d.Zuschauer_Var1 = d.Zuschauer_Var2 = crowd(fill);
    d.Zuschauer_Var1_Trib2 = d.Zuschauer_Var2_Trib2 = crowd(std::max(0, fill - 3));
    d.Rasenzustand = uint8_t(Name_Zufall(1, 8, name, 60));
    d.Wandteile = uint8_t(Name_Zufall(1, 6, name, 61));
    d.Gelaender = uint8_t(Name_Zufall(1, 4, name, 62));
    Trace_Printf("FEUCHT:%d", weather);
    std::memset(Stadion_Farbblock, 0, sizeof Stadion_Farbblock);
    int at = 0;
    felder(d, [&](uint8_t* b, int n) {
        std::memcpy(Stadion_Farbblock + at, b, size_t(n));
        at += n;
    });
    Stadion_Farbblock[kWetter] = uint8_t(weather);
    Stadion_Farbblock[kFuellung] = uint8_t(fill);
    std::memcpy(Stadion_Farbblock + kPalette, palette, sizeof palette);
}

bool Szene_Beschreibung_Aus_Block(const uint8_t* block, Scene_Description* d) {
    // A block that was never filled holds no pitch (its condition is 1-8).
    if (!block || block[36] < 1 || block[36] > 8) return false;
    *d = Scene_Description{};
    int at = 0;
    felder(*d, [&](uint8_t* b, int n) {
        std::memcpy(b, block + at, size_t(n));
        at += n;
    });
    return at == kBeschreibung;
}
