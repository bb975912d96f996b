// What a match gives the 3-D world before each scene: the scene description's texture names,
// colours and stadium parts, the parts hung and taken down, the textures loaded into their
// slots and the team colours built into shade tables.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "match/szene3d.h"
#include "platform/system/trace.h"

namespace k = host::scene3d;

namespace {

// Marks a slot without a picture. Load_Texture_Slot leaves such a slot alone, and
// Load_Scene_Textures paints a board with this name plain grey.
constexpr const char* kNone = "[NONE]";

void name_slot(int slot, const char* format, int value) {
    std::snprintf(Scene.slots[slot].name, sizeof Scene.slots[slot].name, format, value);
}

/// Writes the error into the record's result text; false to stop.
bool fail(Scene_Description* d, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(d->Ergebnis, sizeof d->Ergebnis, format, args);
    va_end(args);
    // The constant false lets a check report and leave describe in one statement, so the first
    // error is the one that stays in Ergebnis.
    return false;
}

/// Spectator variant 1-3 as its letter A-C, else 0.
char letter(uint8_t v) {
    // Variant 2 gives 'B'. The 0 for anything outside 1-3 is what describe tests to reject the
    // value.
    return v >= 1 && v <= 3 ? char('A' + v - 1) : 0;
}

// Checks the record field by field and writes the results straight into Scene, stopping at the
// first bad value. What was set before that value stays set. Part visibility comes after the last
// check, so a rejected record switches no part on or off.
bool describe(Scene_Description* d) {
    struct Pitch {
        const char* name;
        uint32_t grass;
    };
    static constexpr Pitch pitches[8] = {{"RASEN05.15", 0x5A6E05}, {"RASEN03.15", 0x648208},
                                         {"RASEN01.15", 0x078207}, {"RASEN02.15", 0x078207},
                                         {"RASEN07.15", 0x8C5A37}, {"RASEN08.15", 0x505050},
                                         {"RASEN04.15", 0x648208}, {"RASEN06.15", 0x5A6E05}};
    const uint8_t r = d->Rasenzustand;
    // The state is checked even when snow replaces the pitch below. In these texts the hex escape
    // ends only because r and l are no hex digits; a letter from a to f straight after it would be
    // read as part of the number.
    if (r < 1 || r > 8) return fail(d, "Wert f\x81r Rasenzustand ung\x81ltig (%d)", r);
    std::snprintf(Scene.slots[Slot_Rasen].name, sizeof Scene.slots[0].name, "%s", pitches[r - 1].name);
    Scene.grass = pitches[r - 1].grass;
    if (d->Schnee) {
        std::snprintf(Scene.slots[Slot_Rasen].name, sizeof Scene.slots[0].name, "RASEN09.15");
        Scene.grass = 0x5A6E05;
        Scene.schnee = true;
    }
    const char a1 = letter(d->Zuschauer_Var1);
    if (!a1) return fail(d, "Wert f\x81r Zuschauer_Var1 ung\x81ltig (%d)", d->Zuschauer_Var1);
    const char a2 = letter(d->Zuschauer_Var2);
    if (!a2) return fail(d, "Wert f\x81r Zuschauer_Var2 ung\x81ltig (%d)", d->Zuschauer_Var2);
    // One section with a second tier is enough. Without any, the upper spectators and the three
    // roof values are not checked, and their slots keep the name [NONE].
    for (uint8_t b : d->Rang2) Scene.zweiter_rang |= b != 0;
    char b1 = 0, b2 = 0;
    if (Scene.zweiter_rang) {
        b1 = letter(d->Zuschauer_Var1_Trib2);
        if (!b1) return fail(d, "Wert f\x81r Zuschauer_Var1_Trib2 ung\x81ltig (%d)", d->Zuschauer_Var1_Trib2);
        b2 = letter(d->Zuschauer_Var2_Trib2);
        if (!b2) return fail(d, "Wert f\x81r Zuschauer_Var2_Trib2 ung\x81ltig (%d)", d->Zuschauer_Var2_Trib2);
        if (d->Dach_Innenflaechen < 1 || d->Dach_Innenflaechen > 4)
            return fail(d, "Wert f\x81r Dach_Innenflaechen ung\x81ltig (%d)", d->Dach_Innenflaechen);
        name_slot(Slot_DachA, "DACH%02d.15", d->Dach_Innenflaechen);
        if (d->Dach_Reeling < 1 || d->Dach_Reeling > 3)
            return fail(d, "Wert f\x81r Dach_Reeling ung\x81ltig (%d)", d->Dach_Reeling);
        name_slot(Slot_DachB, "RELING%02d.15", d->Dach_Reeling);
        if (d->Dach_Mittelflaeche < 1 || d->Dach_Mittelflaeche > 2)
            return fail(d, "Wert f\x81r Dach_Mittelflaeche ung\x81ltig (%d)", d->Dach_Mittelflaeche);
        name_slot(Slot_Halle, "TOP%02d.15", d->Dach_Mittelflaeche);
    }
    if (d->Bestuhl_Var1 < 1 || d->Bestuhl_Var1 > 8)
        return fail(d, "Wert f\x81r Bestuhl_Var1 ung\x81ltig (%d)", d->Bestuhl_Var1);
    if (d->Bestuhl_Var2 < 1 || d->Bestuhl_Var2 > 8)
        return fail(d, "Wert f\x81r Bestuhl_Var2 ung\x81ltig (%d)", d->Bestuhl_Var2);
    // Seating and spectators share one picture: seating 3 with spectators 'B' gives TRIB03B.15.
    // The upper tier reuses the seating number of the lower one and differs only in the letter.
    auto stand = [](int slot, int seating, char spectators) {
        std::snprintf(Scene.slots[slot].name, sizeof Scene.slots[slot].name, "TRIB%02d%c.15", seating,
                      spectators);
    };
    stand(Slot_Tribuene1, d->Bestuhl_Var1, a1);
    stand(Slot_Tribuene2, d->Bestuhl_Var2, a2);
    if (Scene.zweiter_rang) {
        stand(Slot_Rang2_1, d->Bestuhl_Var1, b1);
        stand(Slot_Rang2_2, d->Bestuhl_Var2, b2);
    }
    std::memcpy(Scene.variante, d->Tribuene_Variante, sizeof Scene.variante);
    // Boards count from 1 in the record but from 0 in the file names: value 1 is WERB00.15 and
    // value 11 is WERB10.15.
    for (int b = 0; b < Scene_Boards; ++b) {
        const uint8_t v = d->Bandenwerbung[b];
        if (v < 1 || v > 11) return fail(d, "Wert f\x81r Bandenwerbung[%d] ung\x81ltig (%d)", b, v);
        name_slot(Slot_Werbung + b, "WERB%02d.15", v - 1);
    }
    if (d->Wandteile < 1 || d->Wandteile > 6)
        return fail(d, "Wert f\x81r Wandteile ung\x81ltig (%d)", d->Wandteile);
    name_slot(Slot_Wand, "WAND%02d.15", d->Wandteile);
    if (d->Gelaender < 1 || d->Gelaender > 4)
        return fail(d, "Wert f\x81r Gelaender ung\x81ltig (%d)", d->Gelaender);
    name_slot(Slot_Gelaender, "MAUER%02d.15", d->Gelaender);
    // No check follows from here on. A hall forces both roof parts on for all eight sections by
    // writing into the caller's record, which has to happen before the section loop reads those
    // bytes.
    if (d->Halle) {
        Scene.halle = true;
        Scene.slots[Slot_Halle].marked = true;
        std::memset(d->DachA, 1, sizeof d->DachA);
        std::memset(d->DachB, 1, sizeof d->DachB);
    }
    Scene.slots[Slot_Wand].marked = true;
    // The index into p follows the order given at Scene_Section_Parts. Part 0 and the roofs 2 and
    // 3 are only switched on here; RemoveActors clears them. Marking a slot is what makes
    // Load_Scene_Textures load it later.
    for (int s = 0; s < Scene_Sections; ++s) {
        Stadium_Part* p = Scene.parts[s];
        if (d->Rang1[s]) p[0].visible = 1;
        // The second tier's parts follow its byte both ways.
        for (int part : {1, 4, 5, 6}) p[part].visible = d->Rang2[s] ? 1 : 0;
        if (d->Rang2[s]) Scene.slots[Slot_Gelaender].marked = true;
        if (d->DachA[s]) p[2].visible = 1, Scene.slots[Slot_DachA].marked = true;
        if (d->DachB[s]) p[3].visible = 1, Scene.slots[Slot_DachB].marked = true;
    }
    // Without detail every slot but the ball loses its name again. This comes last so that the
    // values are still checked and the parts still chosen.
    if (!Scene_Detail)
        for (int slot = Slot_Rasen; slot < Slot_Count; ++slot)
            std::snprintf(Scene.slots[slot].name, sizeof Scene.slots[slot].name, "%s", kNone);
    return true;
}

void trace(const char* text) {
    Debug_Line(text, 3, 0x07FF);
}

/// Loads a slot's picture; a picture of another size than the slot's leaves the slot untextured.
void Load_Texture_Slot(int slot) {
    Texture_Slot& s = Scene.slots[slot];
    // An early return leaves the material and the loaded flag as they were.
    if (!s.map || !s.material || std::string_view(s.name) == kNone) return;
    char path[600];
    std::snprintf(path, sizeof path, Scene_Hires ? "%s\\3D\\HIRES\\%s" : "%s\\3D\\LORES\\%s", Scene.path,
                  s.name);
    k::PixelMap* picture = k::loadPixelMap15(path);
    // The slot's own map sets the required size. A missing file and a wrong size both end in the
    // error branch.
    s.loaded = picture && picture->width == s.map->width && picture->height == s.map->height;
    if (s.loaded) {
        // The pixels are copied into the slot's map, two bytes each, so the material never points
        // at the picture freed below. Going row by row keeps the two maps independent of each
        // other's row spacing.
        for (int y = 0; y < s.map->height; ++y)
            std::memcpy(s.map->row8(y), picture->row8(y), size_t(s.map->width) * 2);
    } else {
        char line[64];
        std::snprintf(line, sizeof line, "%s Fehler", s.name);
        trace(line);
    }
    k::freePixelMap(picture);
    // The ball keeps its texture even without detail; the other slots fall back to no texture.
    s.material->texture = s.loaded && (Scene_Detail || slot == Slot_Ball) ? s.map : nullptr;
    k::updateMaterial(*s.material);
}

k::PixelMap* slot_picture(int slot) {
    const Texture_Slot& s = Scene.slots[slot];
    return Scene_Detail && s.loaded ? s.map : nullptr;
}

// Scales a colour from black at k = 0 to its full value at k = 63, rounding down: a channel of 255
// at k = 32 becomes 129.
uint32_t ramp(uint32_t colour, int k) {
    const uint32_t r = (colour >> 16 & 0xFF) * uint32_t(k) / 63, g = (colour >> 8 & 0xFF) * uint32_t(k) / 63,
                   b = (colour & 0xFF) * uint32_t(k) / 63;
    return r << 16 | g << 8 | b;
}

/// Row j of the shade ramp for one channel: darker below row 48, towards white above it.
int shade(int v, int j) {
    // With v = 200, row 24 gives 100, row 48 the colour itself, and row 56 is halfway to white at
    // 227.
    const double d = j / 64.0;
    if (d < 0.75) return int(v * d / 0.75);
    const double e = (d - 0.75) / 0.25;
    return int(v * (1 - e) + 255 * e);
}

void fill_table(k::ShadeTable* table, const k::Palette& palette) {
    for (int j = 0; j < k::kShadeRows; ++j)
        for (int i = 0; i < k::kShadeColumns; ++i) {
            const uint32_t c = palette[size_t(i)];
            const int r = shade(int(c >> 16 & 0xFF), j), g = shade(int(c >> 8 & 0xFF), j),
                      b = shade(int(c & 0xFF), j);
            // Packs eight bits per channel into 5-5-5 by dropping the low three: 0x5A6E05 in row
            // 48 becomes 11, 13, 0, which is 0x2DA0.
            table->entries[j][i] = uint16_t((r / 8) << 10 | (g / 8) << 5 | b / 8);
        }
}

}  // namespace

// Overwrites palette entries 32-95, 96-159 and 192-255 with the three ramps and leaves the rest of
// the player palette alone. Scene.palette is shared by all groups, so the table has to be filled
// before the next call; afterwards it holds finished colours and no longer depends on the palette.
void Make_Team_Shade_Table(k::ShadeTable* table, uint32_t a, uint32_t b, uint32_t c) {
    if (!table) return;
    for (int n = 0; n < 64; ++n) {
        Scene.palette[size_t(32 + n)] = ramp(a, n);
        Scene.palette[size_t(96 + n)] = ramp(b, n);
        Scene.palette[size_t(192 + n)] = ramp(c, n);
    }
    fill_table(table, Scene.palette);
}

// Call it after RemoveActors has taken down the previous scene, since RemoveActors clears the
// visible flags and Scene.halle that are set here. Textures and shade tables change only with
// Load_Scene_Textures, which reads the names, marks and colours left here.
void Set_Scene_Description(Scene_Description* d) {
    if (!d) return;
    // Resetting names and marks keeps a slot that this match does not use from loading the
    // previous match's picture.
    for (Texture_Slot& s : Scene.slots) {
        std::snprintf(s.name, sizeof s.name, "%s", kNone);
        s.marked = false;
    }
    Scene.schnee = false;
    Scene.zweiter_rang = false;
    for (int n = 0; n < 12; ++n)
        Scene.colours[n] = uint32_t(d->Farben[n][0]) << 16 | uint32_t(d->Farben[n][1]) << 8 | d->Farben[n][2];
    if (describe(d)) std::snprintf(d->Ergebnis, sizeof d->Ergebnis, "AOK");
}

void Show_Stadium_Parts() {
    // The shown flag keeps parts from being hung twice; a changed description shows only after
    // RemoveActors.
    if (Scene.shown || !Scene.world) return;
    if (Scene.halle && Scene.hall.actor) k::addChild(*Scene.world, *Scene.hall.actor);
    for (auto& section : Scene.parts)
        for (Stadium_Part& p : section)
            if (p.visible && p.actor) k::addChild(*Scene.world, *p.actor);
    Scene.shown = true;
}

// Detaches every part whether or not it is marked visible, then clears the flags, so a new
// description is needed before Show_Stadium_Parts can hang anything again.
void RemoveActors() {
    if (!Scene.shown) return;
    if (Scene.hall.actor) k::detach(*Scene.hall.actor);
    Scene.hall.visible = 0;
    for (auto& section : Scene.parts)
        for (Stadium_Part& p : section) {
            if (p.actor) k::detach(*p.actor);
            p.visible = 0;
        }
    Scene.halle = false;
    Scene.shown = false;
}

void Load_Scene_Textures() {
    if (!Scene.set_up) return;
    if (k::Material* white = k::findMaterial("WHITE")) {
        white->colour = Scene.schnee ? 0x5A5A5A : 0xF0DCD2;
        k::updateMaterial(*white);
    }
    // The ball is named here rather than in describe, which is why it also loads when detail is
    // off.
    std::snprintf(Scene.slots[Slot_Ball].name, sizeof Scene.slots[0].name,
                  Scene.schnee ? "SNOWBALL.15" : "BALL.15");
    // As 5-5-5 the snow value is 25, 25, 25, a light grey; the other is 0, 13, 3, a dark green.
    Scene.ground = Scene.schnee ? 0x6739 : 0x01A3;
    // The stand slots must be loaded before the section loop, because slot_picture hands out their
    // maps only once they are loaded.
    for (int slot : {Slot_Ball, Slot_Rasen, Slot_Tribuene1, Slot_Tribuene2}) Load_Texture_Slot(slot);
    if (Scene.zweiter_rang)
        for (int slot : {Slot_Rang2_1, Slot_Rang2_2}) Load_Texture_Slot(slot);
    // Eight sections share two pictures per tier; variante picks which one each section's material
    // points at. Material names count from 1, so section 0 is TRIBA01.
    for (int s = 0; s < Scene_Sections; ++s) {
        char name[16];
        std::snprintf(name, sizeof name, "TRIBA%02d", s + 1);
        if (k::Material* m = k::findMaterial(name)) {
            m->texture = slot_picture(Scene.variante[s] ? Slot_Tribuene2 : Slot_Tribuene1);
            k::updateMaterial(*m);
        }
        std::snprintf(name, sizeof name, "TRIBB%02d", s + 1);
        k::Material* m = Scene.zweiter_rang ? k::findMaterial(name) : nullptr;
        if (m) {
            m->texture = slot_picture(Scene.variante[s] ? Slot_Rang2_2 : Slot_Rang2_1);
            k::updateMaterial(*m);
        }
    }
    for (int slot : {Slot_Halle, Slot_DachA, Slot_DachB, Slot_Wand, Slot_Gelaender})
        if (Scene.slots[slot].marked) Load_Texture_Slot(slot);
    for (int b = 0; b < Scene_Boards; ++b) {
        Texture_Slot& s = Scene.slots[Slot_Werbung + b];
        if (std::string_view(s.name) != kNone) {
            Load_Texture_Slot(Slot_Werbung + b);
        } else if (s.material) {
            s.material->texture = nullptr;
            s.material->colour = 0xA0A0A0;
            k::updateMaterial(*s.material);
        }
    }
    // Group g takes three colours in a row and fills table 2 + g, matching Scene_Shade_Table_Of: g
    // = 1 uses colours 3-5 for table 3, the home players.
    for (int g = 0; g < 4; ++g)
        Make_Team_Shade_Table(Scene.shade[2 + g], Scene.colours[3 * g], Scene.colours[3 * g + 1],
                              Scene.colours[3 * g + 2]);
    for (int n = 0; n < Scene_Players; ++n)
        if (Scene.player[n] && Scene.player[n]->material) {
            Scene.player[n]->material->shadeTable = Scene.shade[Scene_Shade_Table_Of(n)];
            k::updateMaterial(*Scene.player[n]->material);
        }
    // With the grass colour in every column, a shadow's shade depends on the row alone, whatever
    // its palette index. Scene.grass must already come from the current description.
    if (Scene_Shadows && Scene.shade[6]) {
        k::Palette grass;
        grass.fill(Scene.grass);
        fill_table(Scene.shade[6], grass);
        for (k::Actor* a : Scene.shadow)
            if (a && a->material) {
                a->material->shadeTable = Scene.shade[6];
                k::updateMaterial(*a->material);
            }
    }
}
