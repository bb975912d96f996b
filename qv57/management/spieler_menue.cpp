// The player menu's frame and page switching, the search page's modes and buttons, the search
// for expiring contracts, the contracts page and the team-bonus dialog.
#include "management/spieler_menue.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/jugend.h"
#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/welt.h"
#include "management/angebot.h"
#include "management/kader_wechsel.h"
#include "management/suchen_seite.h"
#include "management/suchprofil.h"
#include "management/transfer_daten.h"
#include "management/transfer_seite.h"
#include "management/transfermarkt.h"
#include "management/umwerbung.h"
#include "management/vertraege.h"
#include "menus/zugschirm.h"
#include "platform/display/blit.h"
#include "platform/display/rastport.h"
#include "platform/display/saved_screens.h"
#include "platform/kit/buttons.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/ftasten.h"
#include "platform/kit/tables.h"
#include "platform/kit/text_buttons.h"
#include "platform/game_calls.h"
#include "platform/system/clock_dial.h"
#include "platform/system/common.h"
#include "platform/system/input.h"
#include "platform/system/pointer.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/system/shell.h"
#include "platform/text/font.h"

// Runs the player menu with its three pages: transfers (5), search (6) and contracts (7).
// Spieler_Menue opens a page through seite_oeffnen and then loops: it reads input, lets the shown
// page take one step and follows menu requests until one of them, a button or the end of the turn
// leaves the menu. The pages draw into the shared picture Spieler_Arbeitsbild. Spieler_Seite holds
// the page, schnell marks a quick call, aktives_profil names the profile being edited, and the
// search mode exists only as the selected flags of the search buttons.
Button Suchen_Knoepfe[6] = {{"Jugend", 150, 413, 1, 0, 0},     {"Talentsucher", 230, 413, 1, 0, 0},
                            {"Vorschlag", 350, 413, 1, 0, 0},  {"Suchen", 430, 413, 1, 0, 0},
                            {"Auslaufend", 150, 435, 1, 0, 0}, {"Auto Suche", 230, 435, 1, 1, 0}};
int32_t Spieler_Seite = 5;
// A squad row handed to the contracts page to be opened at its next step; -1 means none.
int32_t Vertraege_Uebergabe = -1;

namespace {

// Indices into Suchen_Knoepfe, so both must keep the same order.
enum { kJugend, kTalentsucher, kVorschlag, kSuchen, kAuslaufend, kAutoSuche };
constexpr int32_t kText = 2081;
// The group's buttons by mode, and each mode's profile.
constexpr int32_t kModusKnopf[4] = {kJugend, kTalentsucher, kAuslaufend, kAutoSuche};
// Read together with the table above by mode: mode 2 belongs to button 4, \"Auslaufend\", and to
// profile 3.
constexpr int32_t kModusProfil[4] = {2, 4, 3, 0};

Button mannschaft_knopf[1] = {{"Mannschaft", 284, 430, 1, 0, 0}};
// The team-bonus panel's buttons as the panel draws them.
Button praemien_knoepfe[2] = {{"Abbruch", 234, 385, 1, 0, 0}, {"Angebot", 356, 385, 1, 0, 0}};

// Set by each drawing of the search page; the step functions edit this profile until the next
// drawing.
int32_t aktives_profil = 1;
int32_t schnell = 0;

uint16_t kader_erster(uint16_t club) {
    uint16_t first = 0;
    uint8_t count = 0;
    Get_Kader_Bereich(club, &first, &count);
    return first;
}

void vereinsname(RastPort* rp) {
    if (!rp) return;
    Set_Font(rp, Helv09, 16, 1);
    Print_Text(rp, Team_Name_Text(Manager_Verein(Aktueller_Manager)), 520, 3, kText);
}

// Marks the entry of the given page and clears the other eight, so the bar shows one page at a
// time.
void leiste(RastPort* rp, Button* bar, int32_t page) {
    if (!bar) return;
    for (int32_t i = 0; i < 9; ++i) bar[i].selected = uint8_t(i == page);
    if (rp) Draw_Buttons(rp, bar, 9);
}

// Puts the working picture on the target first and then copies the full target to the visible
// screen, if they differ.
void tabelle_zeigen(RastPort* rp) {
    if (Spieler_Arbeitsbild) Show_Tabelle(Spieler_Arbeitsbild, rp ? rp : ScreenRP, -1, 100, 60);
    if (rp && ScreenRP && rp != ScreenRP) Blit(rp, 0, 0, 640, 480, ScreenRP, 0, 0);
}

// Spieler_Seite is set before drawing, and the main loop picks the step function by it. Callers
// changing pages free the old page's pictures first.
void seite_oeffnen(RastPort* screen, Button* bar, int32_t page) {
    Spieler_Seite = page;
    // Each page starts from the menu's clean background.
    if (BackgroundRP && screen && screen != BackgroundRP) Blit(BackgroundRP, 0, 0, 640, 480, screen, 0, 0);
    if (page == 5)
        Transfer_Seite_Zeigen(screen, bar);
    else if (page == 6)
        Suchen_Seite_Zeigen(screen, bar, schnell ? 1 : Suchprofil_Waehlen(), schnell);
    else
        Vertraege_Seite_Zeigen(screen, bar);
    if (screen && ScreenRP && screen != ScreenRP) Blit(screen, 0, 0, 640, 480, ScreenRP, 0, 0);
}

uint8_t* profil() {
    return Suchprofil(Aktueller_Manager, aktives_profil);
}

// The criteria of the active profile, edited through the form of the search page.
bool kriterien(uint8_t* p) {
    if (!p) return false;
    int32_t i = Spielertyp_Waehlen();
    // A click flips bit 0 of its criterion and returns true for a redraw; the first control hit
    // ends the pass.
    if (i >= 0) return p[SP::Skills + i] ^= 1, true;
    if ((i = Raum_Waehlen(p + SP::Typ)) >= 0) return p[SP::Typ + i] ^= 1, true;
    if ((i = Preis_Waehlen(p + SP::Preis)) >= 0) return Preisstufe_Setzen(p, i), true;
    // The two range sliders write their bounds straight into the profile and bring their own
    // drawing function, so the result stays false and the page is not rebuilt.
    Bereichsregler_Pruefen(Alter_Bereich_Zeigen, 396, 160, 144, p + SP::Alter, p + SP::Alter + 1, 0);
    Bereichsregler_Pruefen(Staerke_Bereich_Zeigen, 396, 208, 144, p + SP::Staerke, p + SP::Staerke + 1, 1);
    return false;
}

// Handles the buttons, then the positions, then the criteria, and redraws at most once at the end,
// however many of them changed something.
void suchen_schritt(RastPort* screen, Button* bar) {
    bool redraw = false;
    // A quick call does not show the button group, so it is not polled either.
    const int32_t b = schnell ? -1 : Pulldown_Select(screen, Suchen_Knoepfe, 6, 0, 0);
    if (b >= 0) {
        Wait_Release();
        if (b == kVorschlag) {
            Suchprofil_Vorschlag(aktives_profil);
            redraw = true;
        } else if (b == kSuchen) {
            Suche_Starten(aktives_profil, schnell);
            redraw = true;
        } else {
            // Translates the button into its mode; the redraw follows only if the mode really
            // changed.
            for (int32_t mode = 0; mode < 4; ++mode)
                if (kModusKnopf[mode] == b) redraw = Suchmodus_Waehlen(mode);
        }
    }
    const int32_t pos = Pulldown_Select(screen, Suchen_Positionen, 4, 0, 0);
    if (pos >= 0 && profil()) {
        Wait_Release();
        profil()[pos] ^= 1;
        // The button mirrors bit 0 just flipped in the profile, keeping picture and data alike.
        Suchen_Positionen[pos].selected = uint8_t(profil()[pos] & 1);
        redraw = true;
    }
    // The criteria form is missing in youth mode, where a list stands in its place, so its
    // controls must not react there.
    if (!redraw && (schnell || Suchmodus_Aktiv() != Modus_Jugend)) redraw = kriterien(profil());
    // Chooses the profile anew, since a mode button may have made another one active.
    if (redraw) Suchen_Seite_Zeigen(screen, bar, schnell ? 1 : Suchprofil_Waehlen(), schnell);
}

void vertraege_schritt(RastPort* screen, Button* bar) {
    int32_t row = -1;
    // A handed-over row is scrolled into view and then opened like a clicked one. Row 10 of 12
    // makes row 6 the first, so the visible row is 4, and Vertraege_Zeile_Oeffnen adds both back
    // to 10.
    if (Vertraege_Uebergabe >= 0) {
        Vertragsdialog.erste_zeile = Vertraege_Erste_Zeile(Vertraege_Uebergabe, Vertragsdialog.anzahl);
        row = Vertraege_Uebergabe - Vertragsdialog.erste_zeile;
        // Cleared before the row is opened, so it opens once and not at every step.
        Vertraege_Uebergabe = -1;
        Vertraege_Neu_Zeichnen();
    } else {
        row = Vertraege_Zeile_Waehlen(screen);
    }
    if (row >= 0) {
        Wait_Release();
        Vertraege_Zeile_Oeffnen(row);
        Vertraege_Seite_Zeigen(screen, bar);
        return;
    }
    if (Pulldown_Select(screen, mannschaft_knopf, 1, 0, 0) == 0) {
        Wait_Release();
        Mannschaftspraemien_Dialog();
    }
}

}  // namespace

// The selected flags are the only record of the mode; -1 means that none of the four is set.
int32_t Suchmodus_Aktiv() {
    for (int32_t mode = 0; mode < 4; ++mode)
        if (Suchen_Knoepfe[kModusKnopf[mode]].selected) return mode;
    return -1;
}

// Returns true only when the mode changed; a bad mode, the mode already active or a declined
// question leaves everything as it was.
bool Suchmodus_Waehlen(int32_t mode) {
    if (mode < 0 || mode > 3 || Suchen_Knoepfe[kModusKnopf[mode]].selected) return false;
    const int32_t m = Aktueller_Manager;
    if (m > 3) return false;
    // A talent search still running is dropped only after a yes, and its remaining periods are
    // then set to 0.
    if (mode == Modus_Talentsucher && Manager_Daten[m][MJ::Talent_Perioden]) {
        if (Manager_Dialog(m, "Wollen Sie die aktuelle Talentsuche wirklich abbrechen?", 0x0101) != 1)
            return false;
        Manager_Daten[m][MJ::Talent_Perioden] = 0;
    }
    // Bit 0x40 in the profile's first byte marks the profile chosen; Suche_Starten takes it off
    // again. The byte also holds a position in its lower bits, so it is set with an or.
    if (uint8_t* p = Suchprofil(m, kModusProfil[mode])) p[0] |= 0x40;
    for (int32_t i = 0; i < 4; ++i) Suchen_Knoepfe[kModusKnopf[i]].selected = uint8_t(i == mode);
    return true;
}

void Suchprofil_Vorschlag(int32_t k) {
    const int32_t m = Aktueller_Manager;
    if (m > 3) return;
    const uint16_t club = Manager_Verein(m);
    // The analysis fills the mean values, and the first four go on to shape the profile to the
    // club's needs.
    int32_t means[5] = {};
    Kader_Analyse(nullptr, 0, 0, club, 1, means, 0, 0);
    const uint16_t values[4] = {uint16_t(means[0]), uint16_t(means[1]), uint16_t(means[2]),
                                uint16_t(means[3])};
    Vereinsbedarf_Profil(Suchprofil(m, k), values, club);
}

// The steps add up: level 1 sets 1, 1, 0 and level 2 sets all three; a negative level clears them.
void Preisstufe_Setzen(uint8_t* p, int32_t level) {
    if (!p) return;
    for (int32_t c = 0; c < 3; ++c) p[SP::Preis + c] = uint8_t(c <= level);
}

// Finds the profile of the active mode and sets the position buttons from it. Without a mode it
// returns -1 and leaves those buttons unchanged.
int32_t Suchprofil_Waehlen() {
    static const int32_t order[4] = {Modus_Auto_Suche, Modus_Jugend, Modus_Auslaufend, Modus_Talentsucher};
    const int32_t m = Aktueller_Manager;
    int32_t k = -1;
    // The first selected mode in this order wins, automatic search before the others.
    for (const int32_t mode : order)
        if (k < 0 && Suchen_Knoepfe[kModusKnopf[mode]].selected) k = kModusProfil[mode];
    if (const uint8_t* p = k >= 0 ? Suchprofil(m, k) : nullptr)
        for (int32_t i = 0; i < 4; ++i) Suchen_Positionen[i].selected = uint8_t((p[i] & 0x3F) != 0);
    if (m < 5) Kader_Analyse(nullptr, 0, 0, Manager_Verein(m), 1, nullptr, 0, 0);
    return k;
}

void Suche_Starten(int32_t k, int32_t quick) {
    const int32_t m = Aktueller_Manager;
    uint8_t* p = Suchprofil(m, k);
    if (!p || m > 3) return;
    // Drops both mark bits and keeps the position bits. For a quick call this is the whole effect.
    p[0] &= 0x3F;
    if (quick) return;
    switch (Suchmodus_Aktiv()) {
        case Modus_Jugend:
            if (Manager_Dialog(m, "Wollen Sie einen Spieler aus der eigenen Jugend in Ihren Kader aufnehmen?",
                               0x0101) == 1)
                Jugendspieler_Ergaenzen(0, 0, 0);
            break;
        case Modus_Talentsucher:
            Talentsucher_Dialog();
            // Once a talent search is running, the page returns to youth mode; choosing the talent
            // scout again then leads to the question about breaking it off.
            if (Manager_Daten[m][MJ::Talent_Perioden]) Suchmodus_Waehlen(Modus_Jugend);
            break;
        case Modus_Auslaufend:
            Auslaufende_Vertraege();
            break;
        case Modus_Auto_Suche:
            Meldung(Text(1303));
            for (int32_t place = 0; place < 40; ++place) {
                // The lower 12 bits hold the player number; a value from Anzahl_Spieler upward is
                // an empty place.
                const uint16_t pl = Kader_Slots[Marktfenster_Erster_Slot + place] & 0x0FFF;
                if (pl < Anzahl_Spieler) Suchprofil_Pruefen(m, Marktplatz(place), pl, 0, 0);
            }
            break;
        default:
            break;
    }
}

void Suchen_Seite_Zeigen(RastPort* rp, Button* bar, int32_t k, int32_t quick) {
    schnell = quick;
    aktives_profil = quick ? 1 : k;
    // The normal path gets this analysis from Suchprofil_Waehlen, which a quick call skips.
    if (quick) Kader_Analyse(nullptr, 0, 0, Manager_Verein(Aktueller_Manager), 1, nullptr, 0, 0);
    if (!quick)
        leiste(rp, bar, 6);
    else if (rp && bar)
        Draw_Buttons(rp, bar, 9);
    if (rp && !quick) Draw_Pulldown(rp, Suchen_Knoepfe, 6);
    vereinsname(rp);
    if (!Spieler_Arbeitsbild) Spieler_Arbeitsbild = Open_Lock_RP(440, 340, Screen_Depth);
    // Youth mode shows its own list; the other modes and a quick call show the form of the active
    // profile.
    if (!quick && Suchmodus_Aktiv() == Modus_Jugend)
        Get_Tabelle_Suchen(Spieler_Arbeitsbild, nullptr);
    else
        Get_Tabelle_Suchen_Profil(Spieler_Arbeitsbild, nullptr, profil());
    tabelle_zeigen(rp);
}

void Vertraege_Seite_Zeigen(RastPort* rp, Button* bar) {
    // A quick call's frame keeps the marks it set: its entries are not the menu's row.
    if (!schnell)
        leiste(rp, bar, 7);
    else if (rp && bar)
        Draw_Buttons(rp, bar, 9);
    if (rp) Draw_Pulldown(rp, mannschaft_knopf, 1);
    vereinsname(rp);
    if (!Spieler_Arbeitsbild) Spieler_Arbeitsbild = Open_Lock_RP(440, 340, Screen_Depth);
    Get_Tabelle_Vertrage(Spieler_Arbeitsbild, nullptr);
    tabelle_zeigen(rp);
}

// Converts a visible row into a squad index and a slot. A player being courted leads to the
// decision about that, any other to the contract dialog. Indices outside 0-23 are ignored.
void Vertraege_Zeile_Oeffnen(int32_t row) {
    const int32_t m = Aktueller_Manager;
    const int32_t index = Vertragsdialog.erste_zeile + row;
    if (m > 3 || index < 0 || index > 23) return;
    const int32_t slot = kader_erster(Manager_Verein(m)) + index;
    if (Umworben_Finden(m, Kader_Slots[slot] & 0x0FFF))
        Umwerbung_Entscheiden(slot, index);
    else
        Vertrag_Dialog(row);
}

// The page shows six rows, so the first one is at most rows - 6: row 20 of 24 gives 18, and a
// squad of fewer than six gives 0.
int32_t Vertraege_Erste_Zeile(int32_t row, int32_t rows) {
    return std::clamp(row, 0, std::max(rows - 6, 0));
}

// Releases the pictures of all three pages, so a caller need not know which one was open.
void Seiten_Freigeben() {
    Free_Suchen_Pics();
    Transfer_Seite_Freigeben(nullptr);
    Vertraege_Freigeben();
}

// Goes through the club slots from the last to the first and offers each suitable player in turn.
// The squad limit is tested once, before the search, and not again after a signing.
void Auslaufende_Vertraege() {
    const int32_t m = Aktueller_Manager;
    if (m > 3) return;
    const uint16_t club = Manager_Verein(m);
    if (club >= Anzahl_Vereine || Kader_Anzahl(club, 3) >= 23) return;
    char text[150];
    for (int32_t s = Slot_Ende_Vereine - 1; s >= 0; --s) {
        const int16_t owner = Get_Verein_Von_Slot(int16_t(s));
        const uint16_t pl = Kader_Slots[s] & 0x0FFF;
        // Skips slots without a club, the manager's own players and empty places.
        if (owner < 0 || uint16_t(owner) == club || pl >= Anzahl_Spieler) continue;
        // Leaves out players already on the market or the transfer list and those whose offer
        // status is 2.
        if (Marktplatz_Finden(s) || Transferliste_Finden(pl, nullptr, nullptr, nullptr) ||
            Angebot_Status(pl) == 2)
            continue;
        const int32_t offer = Angebot_Finden(pl);
        // A player this club is already bidding for is not proposed a second time.
        if (offer >= 0 && uint16_t(Feld_I16(Vertragsangebot(offer) + VA::Werber)) == club) continue;
        // The remaining months lie in bits 9-14, giving 0-63: a value of 6144 is 12 << 9, so 12
        // months. Only 2 to 18 months are taken, and the player must also pass the profile check.
        const int32_t months = int32_t(Spieler_Vertrag[pl] >> 9 & 63);
        if (months < 2 || months > 18 || !Suchprofil_Pruefen(m, nullptr, pl, 0, 3)) continue;
        std::snprintf(text, sizeof text, "Wollen Sie Spieler %s\r(%s) in %d Monaten\rverpflichten?",
                      Spieler_Name_Text(pl), Team_Name_Text(owner), int(months));
        if (Manager_Dialog(m, text, 0x0101) == 1) {
            // Row ids and screen are saved before the negotiation draws over them and are restored
            // in reverse order.
            void* ids = Save_Table_Row_Ids();
            Save_Screen("scall.tmp");
            // The mode applies to this negotiation only; both branches below run on to the reset
            // to 0.
            Transfermodus = 2;
            // A result of 4 or more means that no courting place is free, and only a message
            // follows.
            const int32_t k = Umwerbung_Frei();
            if (k >= 4) {
                Meldung(Text(1309));
            } else {
                Kaufangebot_Starten(s, 0, 105, Random_Range(80, 100), 0, k);
                // Whatever the offer brought, market slot and courting place k end up empty, ready
                // for the next player.
                Kader_Slots[Marktfenster_Erster_Slot + 40 + k] = Kein_Spieler;
                Umwerbung[k] = -1;
            }
            Transfermodus = 0;
            Restore_Screen("scall.tmp");
            Restore_Table_Row_Ids(ids);
        } else if (Manager_Dialog(m, "Soll nach weiteren Spielern gesucht werden?", 0x0101) != 1) {
            return;
        }
    }
}

// Collects for each of the seven bonuses the highest value in the squad, and the sum of the
// salaries. Bonuses of 10 and 25 start the team offer at 25. An empty squad gives zeros.
void Mannschaftspraemien_Start(uint8_t* values, uint32_t* wage) {
    const int32_t m = Aktueller_Manager;
    std::memset(values, 0, 7);
    *wage = 0;
    if (m > 3) return;
    const uint16_t first = kader_erster(Manager_Verein(m));
    for (int32_t k = 0; k < 24; ++k) {
        // Line-up entry k belongs to squad slot first + k, so an empty slot also rules out its
        // entry.
        if ((Kader_Slots[first + k] & 0x0FFF) >= Anzahl_Spieler) continue;
        const uint8_t* e = Aufstellung[m][k];
        for (int32_t c = 0; c < 7; ++c) values[c] = std::max(values[c], e[AE_Praemien + c]);
        *wage += uint32_t(Feld_I32(e + AEV::Gehalt));
        if (Param_Protokoll) Trace_Printf("Gehalt:%d", int(*wage));
    }
}

// No bonus may fall below its starting value; an equal one is accepted. A lower value resets all
// seven, not just this one: with a start of 20, entering 15 also discards raises made to the
// others.
bool Mannschaftspraemie_Setzen(uint8_t* values, const uint8_t* start, int32_t c, uint8_t value) {
    if (c < 0 || c > 6) return false;
    if (value < start[c]) {
        Meldung(Text(972));
        std::memcpy(values, start, 7);
        return false;
    }
    values[c] = value;
    return true;
}

// Gives every occupied place the same seven values, replacing the players' own bonuses. The
// salaries stay as they are.
void Mannschaftspraemien_Anbieten(const uint8_t* values) {
    const int32_t m = Aktueller_Manager;
    if (m > 3) return;
    const uint16_t first = kader_erster(Manager_Verein(m));
    for (int32_t k = 0; k < 24; ++k)
        if ((Kader_Slots[first + k] & 0x0FFF) < Anzahl_Spieler)
            std::memcpy(Aufstellung[m][k] + AE_Praemien, values, 7);
    Meldung(Text(973));
}

// Edits a copy of the bonuses until \"Angebot\" writes them to the squad; the other ways out leave
// the line-up unchanged.
void Mannschaftspraemien_Dialog() {
    uint8_t values[7], start[7];
    uint32_t wage = 0;
    Mannschaftspraemien_Start(values, &wage);
    // The starting values serve as the lower limit for the whole dialog.
    std::memcpy(start, values, 7);
    if (!ScreenRP) return;
    RastPort* under = Open_Lock_RP(640, 480, Screen_Depth);
    if (under) Blit(ScreenRP, 0, 0, 640, 480, under, 0, 0);
    Mannschaftspraemien_Zeigen(ScreenRP, values, wage);
    Wait_Release();
    while (Fast_Forward_Count == 0) {
        Poll_Input();
        if (Get_Buttons() & 2) break;
        const int32_t c = Mannschaftspraemie_Waehlen();
        if (c >= 0) {
            Wait_Release();
            // The input works on a copy, so an entry broken off leaves the old value.
            uint8_t value = values[c];
            if (Praemie_Eingeben(&value, c, nullptr, nullptr))
                Mannschaftspraemie_Setzen(values, start, c, value);
            // Draws all values again, since a refused one may have reset the whole set.
            Mannschaftspraemien_Werte_Zeigen(ScreenRP, values, wage);
            continue;
        }
        const int32_t b = Pulldown_Select(ScreenRP, praemien_knoepfe, 2, 0, 0);
        if (b < 0) {
            Sleep_Ms(1);
            continue;
        }
        Wait_Release();
        if (b == 1) Mannschaftspraemien_Anbieten(values);
        break;
    }
    Wait_Release();
    // The saved screen comes back before its copy is freed; if the copy could not be opened,
    // nothing is restored.
    if (under) {
        Blit(under, 0, 0, 640, 480, ScreenRP, 0, 0);
        Free_RP(under);
    }
    Praemien_Freigeben();
}

// Splits a request into menu (tens) and entry (units). The result is the page to open, 0 to leave
// the menu or -1 to stay.
int32_t Spieler_Anforderung(int32_t page) {
    const int32_t code = Menue_Anforderung;
    if (code < 0) return -1;
    // A request for another menu is not cleared: this menu ends and leaves it pending for the one
    // it names.
    if (code / 10 != Menue_Spieler) return 0;
    Menue_Anforderung = -1;
    // Entry 8 is "Haupt@Menu"; the bar's entries without a page do nothing.
    if (code % 10 == 8) return 0;
    // Entries 5-7 are pages; the page already shown counts as nothing to do.
    return code % 10 >= 5 && code % 10 <= 7 && code % 10 != page ? code % 10 : -1;
}

int32_t Spieler_Menue(RastPort* screen, int32_t, Button* bar, int32_t quick) {
    // Must be set before the first page is drawn, because the choice of profile and buttons
    // depends on it.
    schnell = quick;
    if (!Spieler_Arbeitsbild) Spieler_Arbeitsbild = Open_Lock_RP(440, 340, Screen_Depth);
    // A quick call shows its own page, the one it remembered as the menu's (the contracts for
    // the contract call, the search for the others), over the page last shown, which stays so.
    const int32_t outer = Spieler_Seite;
    int32_t page = Spieler_Seite;
    // A pending request for this menu sets the first page and is used up here.
    if (Menue_Anforderung >= 0 && Menue_Anforderung / 10 == Menue_Spieler) {
        page = Menue_Anforderung % 10;
        Menue_Anforderung = -1;
    }
    // Overrides the requested page: a quick call knows only contracts and search.
    if (quick) page = Spieler_Seite == 7 ? 7 : 6;
    // Entries without a page of their own end up on the transfer page.
    if (page < 5 || page > 7) page = 5;
    seite_oeffnen(screen, bar, page);
    Set_Pointer(StdPointer);
    for (;;) {
        if (Zugzeit_Abgelaufen || Fast_Forward_Count) break;
        Poll_Input();
        if (Get_Buttons() == 2) {
            Wait_Release();
            break;
        }
        const int32_t id = bar ? Button_Select(screen, bar, 9) : -1;
        if (id == 8) break;
        if (id >= 5 && id <= 7 && id != Spieler_Seite) {
            // Free the old page before the new one loads its pictures.
            Seiten_Freigeben();
            seite_oeffnen(screen, bar, id);
            continue;
        }
        if (Spieler_Seite == 5)
            Transfer_Seite_Schritt(screen);
        else if (Spieler_Seite == 6)
            suchen_schritt(screen, bar);
        else
            vertraege_schritt(screen, bar);
        // The function keys are read only if no request is waiting and the quick bar was not used,
        // so one pass does not take two requests.
        if (Menue_Anforderung < 0 && Check_Quickbar() < 0) Check_FTasten(FTasten, Menue_Spieler, bar);
        const int32_t next = Spieler_Anforderung(Spieler_Seite);
        if (next == 0) break;
        if (next > 0) {
            Seiten_Freigeben();
            seite_oeffnen(screen, bar, next);
        }
        if (screen) Uhr_Zeichnen(screen);
        if (BackgroundRP) Uhr_Zeichnen(BackgroundRP);
        Sleep_Ms(1);
    }
    Seiten_Freigeben();
    // A quick call leaves the working picture alone, as the menu it was called over shares it.
    if (!quick && Spieler_Arbeitsbild) Spieler_Arbeitsbild = Free_RP(Spieler_Arbeitsbild);
    // Gives the remembered page back to the menu below, whose loop picks its step function by it.
    if (quick) Spieler_Seite = outer;
    schnell = 0;
    return 0;
}
