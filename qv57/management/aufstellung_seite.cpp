// The line-up screen's records, pictures and drawing.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/aufstellung.h"
#include "league/saison.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/aufstellung_intern.h"
#include "management/aufstellung_symbole.h"
#include "management/transfermarkt.h"
#include "match/live.h"
#include "match/mannschaftswerte.h"
#include "match/spiele_anlegen.h"
#include "match/spieltag.h"
#include "match/szene.h"
#include "platform/archives/portraits.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/effects.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/kit/crests.h"
#include "platform/kit/shapes.h"
#include "platform/kit/tables.h"
#include "platform/kit/tmp_files.h"
#include "platform/game_calls.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// Turns the squad slots of the manager's club and of the next opponent into two working records
// and paints them as a 440 x 350 picture. Aufstellung_Init loads the records, prepares symbols,
// pitch and background, draws the zone overlay and only then has bild_aufbauen stack these layers
// into B.tabelle. The small repaint functions copy parts of that last picture to the screen, whose
// matching corner is (100, 60), so they show changes only after a rebuild. The records, the
// switches and the pictures in B are globals shared by all drawing steps. DeInit releases the
// pictures and, during a match, writes the substitution count back to the club.
Aufstellung_Ansicht Aufstellung_Team;
Aufstellung_Ansicht Aufstellung_Gegner;
int32_t Aufstellung_Verein = Kein_Verein;
int32_t Aufstellung_Gegnerverein = -1;
int32_t Aufstellung_Wechsel = 0;
int32_t Aufstellung_Auslaender = 0;
int32_t Staerke_Kleinste = 0, Staerke_Groesste = 0;
uint8_t Gegner_Zeigen = 0;
uint8_t Raumdeckung_Zeigen = 0;
int32_t Aufstellung_Auswahl = -1;
const int32_t Regler_Bereich[4] = {66, 98, 98, 98};

uint8_t Verein_Platzart(uint16_t club) {
    // A club number outside the table yields kind 0 without its name being looked up. The result
    // is an offset from picture 70, so the drawn range has to stay 0 to 2.
    return club < Anzahl_Vereine ? uint8_t(Name_Zufall(0, 2, Team_Name_Text(club), 70)) : 0;
}

namespace aufstellung {

Bilder B;
uint8_t Geoeffnet = 0;

namespace {

// The colour pair the cached symbols were made from (-1: none this run).
int32_t cache_paar = -1;
// Byte counts handed to Save_Tmp and Load_Tmp for each symbol: 26 x 52 pixels at two bytes make
// 2704, 32 x 44 make 2816. They must change together with the symbol sizes.
constexpr int32_t kSymbolBytes[8] = {2704, 2704, 2704, 2704, 2704, 2704, 2816, 2816};

}  // namespace

// Numbers above 4 fall back to manager 0, so callers can index with the result without a check of
// their own.
int32_t manager() { return Aktueller_Manager <= 4 ? Aktueller_Manager : 0; }
// Reads Aufstellung_Verein, so that has to be set before this or slot_anzahl is called.
uint16_t erster_slot() {
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(uint16_t(Aufstellung_Verein), &first, &count);
    return first;
}
int32_t slot_anzahl() {
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(uint16_t(Aufstellung_Verein), &first, &count);
    // The working records hold 24 entries, so a larger squad is cut off here.
    return std::min<int32_t>(count, 24);
}
bool im_spiel() { return Spiel_Laeuft != 0; }

// Low byte first, and the cast to int16_t restores the sign: the bytes FE FF read as -2.
int32_t eintrag_u16(const uint8_t* e, int offset) { return int16_t(e[offset] | e[offset + 1] << 8); }
// Counterpart of eintrag_u16: only the low 16 bits are kept, so values from -32768 to 32767 come
// back unchanged.
void eintrag_u16_setzen(uint8_t* e, int offset, int32_t v) {
    e[offset] = uint8_t(v);
    e[offset + 1] = uint8_t(v >> 8);
}
int32_t eintrag_x(const uint8_t* e) { return eintrag_u16(e, AE::X); }
int32_t eintrag_y(const uint8_t* e) { return eintrag_u16(e, AE::Y); }
void eintrag_punkt(uint8_t* e, int32_t x, int32_t y) {
    eintrag_u16_setzen(e, AE::X, x);
    eintrag_u16_setzen(e, AE::Y, y);
}

// Bits 16 to 20 of the status word are tested as one number; anything but zero counts as absent. A
// player number past the table is reported as present.
bool abwesend(uint16_t pl) { return pl < Anzahl_Spieler && (Spieler_Status[pl] >> 16 & 31) != 0; }
// The top five bits of the skill word mean injured only together with an absence. abwesend also
// does the range check, so it has to stand first.
bool verletzt(uint16_t pl) { return abwesend(pl) && (Spieler_Skills[pl] >> 27) != 0; }
// Same skill bits as verletzt but for a player who is not absent, so no player is both at once.
bool angeschlagen(uint16_t pl) { return pl < Anzahl_Spieler && !abwesend(pl) && (Spieler_Skills[pl] >> 27) != 0; }
bool auslaender(uint16_t pl) { return pl < Anzahl_Spieler && !Nation_Gleichgestellt(Get_Spieler_Nation(pl)); }

namespace {

void laden(Aufstellung_Ansicht& v, uint16_t club, bool opponent) {
    // Clearing first means that places without a player keep flags 0, which the drawing code and
    // Spieler_Info_Zeigen take as empty.
    std::memset(&v, 0, sizeof v);
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(club, &first, &count);
    uint8_t m = Kein_Manager;
    // Only managers 0 to 4 count as human here; m then indexes Aufstellung further down.
    const bool human = Ist_Manager_Verein(club, &m) && m <= 4;
    Trikotfarben_Waehlen(club, opponent ? 1 : 0);
    v.farben[0] = Trikot_Anzeige[opponent ? 1 : 0][0];
    v.farben[1] = Trikot_Anzeige[opponent ? 1 : 0][1];
    v.farben[2] = club < Anzahl_Teams ? Team_Trikot[club] : 0;
    // Starting values that the first player replaces in both directions.
    Staerke_Kleinste = 999;
    Staerke_Groesste = 0;
    for (int32_t p = 0; p < 24; ++p) {
        // Set before the skips below, so empty places too carry their own index.
        v.platz[p] = p;
        if (p >= count) continue;
        const uint16_t word = Kader_Slots[first + p];
        // The low 12 bits of a slot word are the player number; 0x4000 marks the bench and 0x8000
        // the pitch.
        const uint16_t pl = word & 0x0FFF;
        if (pl == Kein_Spieler || pl >= Anzahl_Spieler) continue;
        int32_t f;
        // Absence is tested before the slot bits, so an absent player is shown as a reserve even
        // if his word still marks him for pitch or bench. During a match the other reserves are
        // locked as well.
        if (abwesend(pl)) f = AF::Reservist;
        else if (word & 0x4000) f = AF::Bankspieler;
        else if (word & 0x8000) f = AF::Feldspieler;
        else f = Spiel_Laeuft ? AF::Reservist | AF::Gesperrt : AF::Reservist;
        if ((Spieler_Status[pl] & 3) == 0) f |= AF::Torwart;
        // Fest contains the Gesperrt bit, so a test for Gesperrt also catches these entries.
        if (opponent || !human) f |= AF::Fest;
        v.flags[p] = f;
        // The stored number runs from 0 to 31 and is shown as 1 to 32.
        v.nummer[p] = (Spieler_Nummer[pl] & 31) + 1;
        int32_t x, y;
        Spieler_Position(human ? m : -1, club, p, &x, &y);
        // Mirrors the opponent so that he faces the own team: a corner at x = 100 moves to 310.
        if (opponent) x = 410 - x;
        v.pos[p][0] = x;
        v.pos[p][1] = y;
        if (angeschlagen(pl)) v.art[p] = 5;
        else if (opponent || !human) v.art[p] = 2;
        else v.art[p] = std::max(Spieler_Platz_Abstand(first + p, x, y), 0) * 4 / 9;
        if (human)
            for (int k = 0; k < 4; ++k) v.regler[p][k] = Aufstellung[m][p][AE::Ordnung + k] * Regler_Bereich[k] / 39;
        const int32_t s = Spieler_Staerke(Spieler_Skills[pl], 1);
        Staerke_Kleinste = std::min(Staerke_Kleinste, s);
        Staerke_Groesste = std::max(Staerke_Groesste, s);
    }
    // With no player loaded the values are still 999 and 0; this makes both 0 so that the scale is
    // never reversed.
    if (Staerke_Kleinste > Staerke_Groesste) Staerke_Kleinste = Staerke_Groesste;
}

bool squad_club(int32_t club) {
    // The range is tested before the cast, because -1 for no opponent would otherwise turn into
    // club 65535.
    if (club < 0 || club > 0xFFFF) return false;
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(uint16_t(club), &first, &count);
    return count > 0;
}

// Colours the manager's eight symbols, or reads them from the work files made for the same pair.
void eigene_symbole(int32_t colour_byte) {
    // The old symbols go first, since both the file path and the colouring path below store new
    // pictures in the same places.
    for (RastPort*& p : B.eigene)
        if (p) p = Free_RP(p);
    const int32_t a = colour_byte & 15, b = colour_byte >> 4 & 15;
    // The two halves of the colour byte change places in the key: 0x5A gives a = 10, b = 5 and
    // pair 0xA5. Keys lie between 0 and 255, so the initial -1 matches none and the first opening
    // always colours anew.
    const int32_t pair = a << 4 | b;
    char name[16];
    bool cached = pair == cache_paar;
    // Stops at the first symbol that cannot be opened or read; the whole set is then coloured
    // again, never a mixture.
    for (int n = 0; n < 8 && cached; ++n) {
        const Symbol_Rechteck r = Symbol_Maske(n);
        B.eigene[n] = Open_Lock_RP(r.w, r.h, 16);
        std::snprintf(name, sizeof name, "tr%d.tmp", n);
        cached = B.eigene[n] && Load_Tmp(name, B.eigene[n]->bitmap->plane, kSymbolBytes[n]);
    }
    if (cached) return;
    // Drops the symbols that were read before one failed, so that the loop below does not
    // overwrite live pointers.
    for (RastPort*& p : B.eigene)
        if (p) p = Free_RP(p);
    for (int n = 0; n < 8; ++n) {
        B.eigene[n] = Symbol_Faerben(n, 68, a, b);
        std::snprintf(name, sizeof name, "tr%d.tmp", n);
        if (B.eigene[n]) Save_Tmp(name, B.eigene[n]->bitmap->plane, kSymbolBytes[n]);
    }
    cache_paar = pair;
}

void fremde_symbole(int32_t colour_byte) {
    // The first symbol stands for the whole set: if it exists and the colour is the same, nothing
    // is redone. DeInit resets the colour to -1 along with the pictures.
    if (colour_byte == B.fremde_farbe && B.fremde[0]) return;
    for (RastPort*& p : B.fremde)
        if (p) p = Free_RP(p);
    for (int n = 0; n < 6; ++n) B.fremde[n] = Symbol_Faerben(n, 69, colour_byte & 15, colour_byte >> 4 & 15);
    B.fremde_farbe = colour_byte;
}

int32_t pitch_kind() {
    // The order decides: a hall tournament overrides the club, and a missing club must be caught
    // before the venue is looked up. Clubs yield 0 to 2, so 3 and 4 stay free for these two cases.
    if (Hallenturnier_Aktiv) return 4;
    if (Aufstellung_Verein == Kein_Verein) return 3;
    const int32_t m = manager();
    int32_t venue = Aufstellung_Verein;
    // Playing away, the pitch is that of the opponent's ground; without a known opponent the own
    // ground stays.
    if (m < 4 && Manager_Auswaerts[m] && Aufstellung_Gegnerverein >= 0) venue = Aufstellung_Gegnerverein;
    return venue < Anzahl_Vereine ? Verein_Platzart(uint16_t(venue)) : 0;
}

void number(RastPort* rp, int32_t n, int32_t cx, int32_t y) {
    if (!Helv08) return;
    char text[8];
    std::snprintf(text, sizeof text, "%d", n);
    Set_Font(rp, Helv08, 16, 1);
    // Centres the text on cx: a number 10 pixels wide at cx = 16 starts at 11. The y value is the
    // top passed to Print_Text, not a centre.
    Print_Text(rp, text, cx - int32_t(Text_Width(Helv08, text)) / 2, y, 0xFFFF);
}

void symbol(RastPort* t, RastPort* s, int32_t x, int32_t y) {
    if (s) Blit_Transp(s, 0, 0, s->bitmap->width, s->bitmap->height, t, x, y, 0);
}

void blend_over(RastPort* overlay, RastPort* t, int32_t dx, int32_t dy) {
    if (!overlay || !t) return;
    const BitMap* o = overlay->bitmap;
    BitMap* d = t->bitmap;
    for (int32_t j = 0; j < o->height; ++j) {
        const int32_t ty = dy + j;
        // Rows and columns outside the target are skipped one by one, so an overlay may hang over
        // any edge.
        if (ty < 0 || ty >= d->height) continue;
        for (int32_t i = 0; i < o->width; ++i) {
            const int32_t tx = dx + i;
            if (tx < 0 || tx >= d->width) continue;
            const uint16_t c = uint16_t(o->plane[j * o->row_bytes + 2 * i] | o->plane[j * o->row_bytes + 2 * i + 1] << 8);
            // Colour 0 is a hole in the overlay. That is why overlays are filled with 0 before
            // ellipses are drawn into them.
            if (!c) continue;
            uint8_t* p = d->plane + ty * d->row_bytes + 2 * tx;
            uint16_t v = uint16_t(p[0] | p[1] << 8);
            Blend_Pixel(c, &v, 11);
            p[0] = uint8_t(v), p[1] = uint8_t(v >> 8);
        }
    }
}

// Pitch symbols of a record drawn from the top down.
void pitch_symbols(RastPort* t, const Aufstellung_Ansicht& v, RastPort* const* symbols, int32_t drag, int32_t dx,
                   int32_t dy) {
    int32_t order[24], n = 0;
    // The dragged entry is taken in whatever its flags say. All kinds share the bit Da, so the
    // full mask has to be compared; a test for nonzero would match every occupied place.
    for (int32_t p = 0; p < 24; ++p)
        if ((v.flags[p] & AF::Feldspieler) == AF::Feldspieler || p == drag) order[n++] = p;
    auto y_of = [&](int32_t p) { return p == drag ? dy : v.pos[p][1]; };
    // Sorting by height lets a lower symbol cover the one above it. The stable sort keeps entries
    // of equal height in slot order, so their overlap does not change between rebuilds.
    std::stable_sort(order, order + n, [&](int32_t a, int32_t b) { return y_of(a) < y_of(b); });
    int32_t drawn = 0;
    // At most 11 symbols, or 12 while one is being dragged.
    for (int32_t i = 0; i < n && drawn < 11 + (drag >= 0); ++i) {
        const int32_t p = order[i];
        const int32_t x = p == drag ? dx : v.pos[p][0], y = y_of(p);
        // The point (0, 0) means no position; such an entry is left out and does not use up one of
        // the 11.
        if (x == 0 && y == 0) continue;
        symbol(t, symbols[std::clamp(v.art[p], 0, 5)], x, y);
        number(t, v.nummer[p], x + 13, y + 14);
        ++drawn;
    }
}

}  // namespace

void panel_loeschen() {
    // Row 256 of the picture lies on screen row 60 + 256 = 316.
    if (B.tabelle && ScreenRP) Blit(B.tabelle, 0, 256, 440, 74, ScreenRP, 100, 316);
}

void feld_zeigen() {
    // The 229 rows are the 47 of the strip and the 182 of the pitch.
    if (B.tabelle && ScreenRP) Blit(B.tabelle, 0, 0, 440, 229, ScreenRP, 100, 60);
}

void streifen_zeigen() {
    if (B.tabelle && ScreenRP) Blit(B.tabelle, 0, 232, 440, 23, ScreenRP, 100, 292);
}

void rahmen(const Aufstellung_Ansicht& v, int32_t e, int32_t colour) {
    if (!ScreenRP || e < 0 || e >= 24) return;
    int32_t x, y, w, h;
    if ((v.flags[e] & AF::Feldspieler) == AF::Feldspieler) {
        // Positions are relative to the picture, so its screen corner is added; 26 x 52 is the
        // size of a pitch symbol.
        x = 100 + v.pos[e][0], y = 60 + v.pos[e][1], w = 26, h = 52;
    } else {
        // The n-th bench or reserve entry sits in the n-th frame of its row.
        const bool bench = (v.flags[e] & AF::Bankspieler) == AF::Bankspieler;
        int32_t n = 0;
        for (int32_t p = 0; p < e; ++p)
            n += bench ? (v.flags[p] & AF::Bankspieler) == AF::Bankspieler
                       : (v.flags[p] & AF::Reservist) == AF::Reservist;
        // Must match the layout in bild_aufbauen: the reserve row starts at 100 + 192 = 292, so
        // the third reserve, n = 2, is framed from x = 354.
        x = bench ? 100 + 32 * n : 292 + 31 * n, y = 60, w = bench ? 32 : 31, h = 44;
    }
    Draw_Rect(ScreenRP, x, y, x + w - 1, y + h - 1, colour);
}

// Paints from back to front: background, pitch, zones, bench and reserve, opponent, own players,
// formation strip. A drag of -1 means that nothing is dragged; otherwise it indexes the flags and
// must be below 24.
void bild_aufbauen(int32_t drag, int32_t dx, int32_t dy, bool show) {
    if (!B.grund) return;
    if (!B.tabelle) B.tabelle = Open_Lock_RP(440, 350, 16);
    RastPort* t = B.tabelle;
    if (!t) return;
    Blit(B.grund, 0, 0, 440, 350, t, 0, 0);
    const int32_t kind = pitch_kind();
    if (B.feld && kind <= 4) Blit(B.feld, 0, 0, 440, 182, t, 0, 47);
    // Blended before the symbols, so zones tint the pitch but not the players on it.
    if (Raumdeckung_Zeigen) blend_over(B.raum, t, 0, 0);
    const Aufstellung_Ansicht& v = Aufstellung_Team;
    int32_t bench = 0, reserve = 0;
    for (int32_t p = 0; p < 24; ++p) {
        // The dragged player gives up his frame, and those after him move up by one while he is in
        // the air.
        if (p == drag) continue;
        if ((v.flags[p] & AF::Bankspieler) == AF::Bankspieler && !(v.flags[p] & AF::Feld)) {
            // Six bench frames of 32 pixels end at 192, where eight reserve frames of 31 follow
            // and end exactly at 440. Further players are counted but not drawn.
            if (bench < 6) {
                symbol(t, B.eigene[6], 32 * bench, 0);
                number(t, v.nummer[p], 32 * bench + 16, 14);
            }
            ++bench;
        } else if ((v.flags[p] & AF::Reservist) == AF::Reservist) {
            if (reserve < 8) {
                symbol(t, B.eigene[7], 192 + 31 * reserve, 0);
                number(t, v.nummer[p], 192 + 31 * reserve + 16, 19);
            }
            ++reserve;
        }
    }
    if (Gegner_Zeigen && !im_spiel() && Aufstellung_Gegnerverein >= 0) pitch_symbols(t, Aufstellung_Gegner, B.fremde, -1, 0, 0);
    if (drag >= 0 && (v.flags[drag] & AF::Feldspieler) != AF::Feldspieler) {
        // A bench or reserve player dragged onto the pitch carries the pitch symbol of his kind.
        Aufstellung_Ansicht moving = v;
        // In the copy only the dragged entry keeps a flag. The second pass therefore draws him
        // alone, and last, so he lies over the whole team.
        for (int32_t p = 0; p < 24; ++p) moving.flags[p] = p == drag ? AF::Feldspieler : 0;
        pitch_symbols(t, v, B.eigene, -1, 0, 0);
        pitch_symbols(t, moving, B.eigene, drag, dx, dy);
    } else {
        pitch_symbols(t, v, B.eigene, drag, dx, dy);
    }
    Formationen_Zeichnen(t, 0, 232);
    if (show && ScreenRP) Blit(t, 0, 0, 440, 350, ScreenRP, 100, 60);
}

}  // namespace aufstellung

using namespace aufstellung;

void Aufstellung_Laden() {
    const int32_t m = manager();
    const uint16_t club = Manager_Verein(m);
    // Set ahead of everything else, because erster_slot and slot_anzahl further down read it.
    Aufstellung_Verein = club;
    // Runs before laden, which reads the slot words afterwards. It is left out during a match.
    if (!im_spiel()) Auto_Aufstellung(club, 228);
    // The substitution count sits in bits 5 to 7 of the tactics word, so it ranges from 0 to 7;
    // DeInit puts it back there.
    Aufstellung_Wechsel = club < Anzahl_Teams ? Team_Taktik[club] >> 5 & 7 : 0;
    Aufstellung_Gegnerverein = -1;
    // No opponent is shown during a match, nor one without a squad or one that is the own club.
    if (!im_spiel() && m < 8 && squad_club(Tages_Gegner[m]) && Tages_Gegner[m] != club)
        Aufstellung_Gegnerverein = Tages_Gegner[m];
    Trikotfarben_Waehlen(4094, 0);
    laden(Aufstellung_Team, club, false);
    if (Aufstellung_Gegnerverein >= 0) laden(Aufstellung_Gegner, uint16_t(Aufstellung_Gegnerverein), true);
    else std::memset(&Aufstellung_Gegner, 0, sizeof Aufstellung_Gegner);
    const uint16_t first = erster_slot();
    Aufstellung_Auslaender = Auslaender_Zaehlen(first, first + slot_anzahl());
    Aufstellung_Auswahl = -1;
}

void Aufstellung_Init(RastPort* destination, RastPort* background) {
    Aufstellung_Laden();
    // Ellipse and own symbols are made once per opening; DeInit clears the mark. The steps after
    // this block run at each call, as opponent and pitch may have changed.
    if (!Geoeffnet) {
        B.ellipse = Load_Gfx(77);
        if (B.ellipse) Make_Transparent(B.ellipse);
        const uint16_t club = uint16_t(Aufstellung_Verein);
        eigene_symbole(club < Anzahl_Teams ? Team_Trikot[club] : 0);
        Geoeffnet = 1;
    }
    if (Aufstellung_Gegnerverein >= 0) fremde_symbole(Team_Trikot[Aufstellung_Gegnerverein]);
    if (B.feld) B.feld = Free_RP(B.feld);
    const int32_t kind = pitch_kind();
    // Kinds 0 to 4 select pictures 70 to 74.
    if (kind <= 4) B.feld = Load_Gfx(70 + kind);
    if (!B.grund) B.grund = Open_Lock_RP(440, 350, 16);
    if (B.grund) {
        Bar(B.grund, 0, 0, 440, 350, 0);
        if (background) Blit(background, 100, 60, 440, 350, B.grund, 0, 0);
        // The title bar takes the last 16 rows, 334 to 349, and is blended into the copied
        // background, so it has to come after the Blit.
        Blend_Colour(B.grund, 0, 334, 440, 16, 0, 60);
        // Has to precede the snprintf below, which reads the two title texts.
        Titel_Aufstellung();
        Set_Font(B.grund, Helv09, 16, 1);
        char line[200];
        std::snprintf(line, sizeof line, "@TL0004%s@TR0436%s", Tabelle_Titel_Links, Tabelle_Titel_Rechts);
        Print_Layout(B.grund, line, 0, 336, 0xFFFF, nullptr);
    }
    // The overlay must exist before bild_aufbauen, which blends it in when the switch is on. The
    // picture is built without showing because Show_Tabelle brings it up.
    Raumdeckung_Zeichnen(-1);
    bild_aufbauen(-1, 0, 0, false);
    if (B.tabelle && destination) Show_Tabelle(B.tabelle, destination, -1, 100, 60);
}

void DeInit() {
    Trace_Printf(" DeInit: Tabelle MaskeRP");
    for (RastPort** p : {&B.tabelle, &B.grund})
        if (*p) *p = Free_RP(*p);
    Trace_Printf(" DeInit: Ersetz SP Tribue SP");
    for (RastPort*& p : B.eigene)
        if (p) p = Free_RP(p);
    Trace_Printf(" DeInit: Norm SP");
    for (RastPort*& p : B.fremde)
        if (p) p = Free_RP(p);
    // Goes with the freed symbols, so that fremde_symbole does not take an old colour for a
    // finished set.
    B.fremde_farbe = -1;
    Trace_Printf(" DeInit: Schiebe Button");
    Trace_Printf(" DeInit: VScroll Delete");
    Regler_Freigeben();
    Trace_Printf(" DeInit: Bewegung");
    if (B.ellipse) B.ellipse = Free_RP(B.ellipse);
    Trace_Printf(" DeInit: Fussballfeld");
    if (B.feld) B.feld = Free_RP(B.feld);
    Trace_Printf(" DeInit: Raumdeckung");
    if (B.raum) B.raum = Free_RP(B.raum);
    Geoeffnet = 0;
    Aufstellung_Auswahl = -1;
    // Between matches nothing is written back. The test also keeps the club number within
    // Team_Taktik.
    if (!im_spiel() || Aufstellung_Verein >= Anzahl_Teams) return;
    // Replaces bits 5 to 7 only: two substitutions are stored as 0x40, and the other tactics bits
    // stay as they were.
    Team_Taktik[Aufstellung_Verein] =
        uint16_t((Team_Taktik[Aufstellung_Verein] & ~0xE0) | (Aufstellung_Wechsel & 7) << 5);
    const uint16_t first = erster_slot();
    for (int32_t p = 0; p < 11 && p < slot_anzahl(); ++p) {
        const uint16_t word = Kader_Slots[first + p];
        const uint16_t pl = word & 0x0FFF;
        // Sets status bit 12 for each of the first 11 slots whose word marks pitch or bench. Since
        // the bit is only ever set here, closing the screen repeatedly changes nothing further.
        if ((word & 0xC000) && pl < Anzahl_Spieler) Spieler_Status[pl] |= 1u << 12;
    }
}

// Rebuilds the overlay from the sliders of all pitch players except skip; -1 leaves nobody out.
// The picture is kept between calls and only refilled.
void Raumdeckung_Zeichnen(int32_t skip) {
    if (!B.raum) B.raum = Open_Lock_RP(440, 229, 16);
    if (!B.raum) return;
    Bar(B.raum, 0, 0, 440, 229, 0);
    const Aufstellung_Ansicht& v = Aufstellung_Team;
    for (int32_t p = 0; p < 24; ++p) {
        if (p == skip || (v.flags[p] & AF::Feldspieler) != AF::Feldspieler) continue;
        // The second slider widens the zone from 120 to 218 pixels, the third raises its height
        // from 41 to 90.
        const int32_t w = 120 + v.regler[p][1], h = 41 + v.regler[p][2] / 2;
        RastPort* scaled = B.ellipse ? Open_Lock_RP(w, h, 16) : nullptr;
        if (!scaled) continue;
        Blit_Scaled(B.ellipse, scaled, w, h);
        // The first slider runs from 0 to 66, so its middle, 33, leaves the zone in place and the
        // ends shift it by 33 pixels to either side.
        const int32_t cx = v.pos[p][0] + v.regler[p][0] - 33, cy = v.pos[p][1];
        Blit_Transp(scaled, 0, 0, w, h, B.raum, cx - w / 2, cy - h / 2, 0);
        Free_RP(scaled);
    }
}

void Raumdeckung_Hervorheben(int32_t e, int32_t colour) {
    const Aufstellung_Ansicht& v = Aufstellung_Team;
    if (e < 0 || e >= 24 || (v.flags[e] & AF::Feldspieler) != AF::Feldspieler || !B.ellipse || !ScreenRP) return;
    const int32_t w = 120 + v.regler[e][1], h = 41 + v.regler[e][2] / 2;
    RastPort* scaled = Open_Lock_RP(w, h, 16);
    if (!scaled) return;
    Blit_Scaled(B.ellipse, scaled, w, h);
    // A negative colour keeps the ellipse as it is; otherwise each pixel that is not 0 is
    // recoloured and the holes remain.
    if (colour >= 0)
        for (int32_t j = 0; j < h; ++j)
            for (int32_t i = 0; i < w; ++i)
                if (Get_Pixel(scaled, i, j)) Set_Pixel(scaled, i, j, colour);
    // Puts the stored picture back first, which removes an earlier highlight even if the buffers
    // below cannot be opened.
    feld_zeigen();
    const int32_t cx = v.pos[e][0] + v.regler[e][0] - 33, cy = v.pos[e][1];
    RastPort* area = Open_Lock_RP(440, 229, 16);
    if (area && B.tabelle) {
        // The highlight is blended into a copy, so B.tabelle stays unmarked and can be used to
        // wipe it again.
        Blit(B.tabelle, 0, 0, 440, 229, area, 0, 0);
        RastPort* layer = Open_Lock_RP(440, 229, 16);
        if (layer) {
            // Filled with 0 so that blend_over touches only the pixels of the ellipse.
            Bar(layer, 0, 0, 440, 229, 0);
            Blit_Transp(scaled, 0, 0, w, h, layer, cx - w / 2, cy - h / 2, 0);
            blend_over(layer, area, 0, 0);
            Free_RP(layer);
        }
        Blit(area, 0, 0, 440, 229, ScreenRP, 100, 60);
    }
    if (area) Free_RP(area);
    Free_RP(scaled);
}

namespace {

int32_t skala(int32_t value, int32_t lo, int32_t hi) {
    // Places the value on 62 steps from lo to hi: 50 between 40 and 60 gives 10 * 61 / 20 = 30. An
    // empty range would divide by zero and takes the middle instead.
    const int32_t d = hi > lo ? std::clamp((value - lo) * 61 / (hi - lo), 0, 61) : 30;
    // Low values are red, the middle is yellow and high ones are green: d = 0 gives r 31, g 0; d =
    // 30 gives 31, 30; d = 61 gives 0, 31. Green is doubled because its field has six bits.
    const int32_t r = std::min(61 - d, 31), g = std::min(d, 31);
    return r << 11 | (g * 2) << 5;
}

}  // namespace

void Spieler_Info_Zeigen(const Aufstellung_Ansicht* v, int32_t e) {
    if (!ScreenRP || !v || e < 0 || e >= 24 || !v->flags[e]) return;
    // The address decides the side: any view other than Aufstellung_Team is looked up in the
    // opponent's squad.
    const bool own = v == &Aufstellung_Team;
    const uint16_t club = uint16_t(own ? Aufstellung_Verein : Aufstellung_Gegnerverein);
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(club, &first, &count);
    if (e >= count) return;
    const uint16_t pl = Kader_Slots[first + e] & 0x0FFF;
    if (pl >= Anzahl_Spieler) return;
    RastPort* panel = Open_Lock_RP(440, 74, 16);
    if (!panel) return;
    // Starts from the stored picture, so the text of the previous player disappears.
    if (B.tabelle) Blit(B.tabelle, 0, 256, 440, 74, panel, 0, 0);
    Draw_SpieKo(pl, panel, 0, 2, 66, 70);
    Draw_Hand(v->art[e] % 5, panel, 76, 0);
    const uint32_t skills = Spieler_Skills[pl];
    if (RastPort* block = Open_Lock_RP(306, 26, 16)) {
        // The text is drawn on a copy of this part of the panel and put back at the same place,
        // which keeps the background behind the letters.
        Blit(panel, 134, 4, 306, 26, block, 0, 0);
        char line[256];
        Set_Font(block, Helv08, 16, 1);
        Print_Layout(block, "@TL0003Name@TL0112Art@TL0137L,R@TL0160D,O@TL0182Ko,Te,Fo (})@TL0260Er@TL0278Land", 0, 0,
                     int32_t(Colour_Table[27]), nullptr);
        // Three values of seven bits each are unpacked from the skill word; the third is shown as
        // 65 at most.
        std::snprintf(line, sizeof line, "%02d,%02d,%02d", int32_t(skills >> 14 & 127), int32_t(skills >> 7 & 127),
                      std::min<int32_t>(skills & 127, 65));
        char text[256];
        std::snprintf(text, sizeof text, "@TL0003%s@TL0110%s@TL0184%s", Spieler_Name_Text(pl),
                      Text(629 + int32_t(Spieler_Status[pl] & 3)), line);
        Print_Layout(block, text, 0, 13, 0xFFFF, nullptr);
        // The same strength measure as in laden, so that it fits the scale between
        // Staerke_Kleinste and Staerke_Groesste.
        const int32_t strength = Spieler_Staerke(skills, 1);
        std::snprintf(text, sizeof text, "@TL0232(%d)", strength);
        // Printed separately on the same row because the colour depends on the value.
        Print_Layout(block, text, 0, 13, skala(strength, Staerke_Kleinste, Staerke_Groesste), nullptr);
        // An opponent's player has no line-up entry of the manager's: no "Er" value for him.
        if (own) {
            const int32_t er = Aufstellung[manager()][e][AEK::Er_Wert];
            std::snprintf(text, sizeof text, "@TL0260%d", er);
            Print_Layout(block, text, 0, 13, skala(er, 0, 80), nullptr);
        }
        if (RastPort* icons = Load_Gfx(689)) {
            Make_Transparent(icons);
            // Squeezes the eight values of a three-bit field onto seven icons of 12 pixels: 7
            // becomes 6, 4 becomes 24 / 7 = 3, and both 0 and 1 become 0.
            const int32_t side = int32_t(skills >> 24 & 7) * 6 / 7, tendency = int32_t(skills >> 21 & 7) * 6 / 7;
            Blit_Transp(icons, 12 * side, 0, 12, 12, block, 137, 13, 0);
            Blit_Transp(icons, 12 * tendency, 0, 12, 12, block, 160, 13, 0);
            Free_RP(icons);
        }
        Draw_Flagge_Klein(block, Get_Spieler_Nation(pl), 282, 13);
        Blit(block, 0, 0, 306, 26, panel, 134, 4);
        Free_RP(block);
    }
    Blit(panel, 0, 0, 440, 74, ScreenRP, 100, 316);
    Free_RP(panel);
    // The sliders come after the panel has been copied to the screen, and only for the selected
    // own player.
    if (own && e == Aufstellung_Auswahl) Regler_Zeigen(e);
}
