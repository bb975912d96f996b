// Training camps (see trainingslager.h).
#include "management/trainingslager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/log.h"
#include "league/aufstellung.h"
#include "league/buchung.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "league/training.h"
#include "management/automatik.h"
#include "menus/kalender.h"
#include "menus/schnellaufruf.h"
#include "menus/tabellen_rahmen.h"
#include "platform/display/blit.h"
#include "platform/display/display.h"
#include "platform/display/effects.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/scroll_ball.h"
#include "platform/kit/shapes.h"
#include "platform/kit/tables.h"
#include "platform/kit/text_buttons.h"
#include "platform/kit/tmp_files.h"
#include "platform/kit/buttons.h"
#include "platform/system/common.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// Runs the training camp page: a map of eight places, an info panel, the booking dialog and the
// automatic booking. Get_Tabelle_TrainingsLager draws the page into the target. The polls brighten
// spots on the screen and restore them from Background2RP, so that picture must hold the page
// first. Lager_Buchen edits the daily programme in the manager's data, gets its days from the
// calendar through shared Lager_ variables and stores them in one of three slots;
// Lager_Automatisch_Buchen fills the same slots by its own search. In this table the home places
// come first, then those abroad, with screen positions.
const Lager_Ort Lager_Orte[16] = {
    {769, 311, 101}, {770, 267, 137}, {771, 294, 177}, {772, 267, 217}, {773, 239, 233}, {774, 229, 173},
    {775, 299, 253}, {776, 394, 101}, {777, 160, 244}, {779, 198, 274}, {778, 236, 150}, {780, 256, 200},
    {784, 296, 177}, {782, 309, 209}, {783, 292, 276}, {781, 323, 90},
};
// Selects the map: 0 for the places at home, anything else for those abroad.
int32_t Lager_Ausland = 0;
// Index of the first unused booking slot, 3 when all are taken; refreshed each time the page is
// drawn.
int32_t Lager_Freier_Platz = 0;
// The slider, 0 to 2, that takes the next step when the recovery value is changed. It is kept
// between calls, so uneven remainders do not fall on the same slider each time.
int32_t Lager_Cursor = 0;

namespace {

constexpr int32_t kW = 440, kH = 330;
constexpr int32_t kPanel_X = 342, kPanel_Y = 164;
constexpr int32_t kDialog_X = 120, kDialog_Y = 166, kDialog_W = 216, kDialog_H = 200;
constexpr int32_t kSchwarz = 0x0821;
constexpr const char* kVerboten = "Der Vorstand verbietet\rweitere Trainingslagerbesuche.";

struct Bilder {
    RastPort* seite = nullptr;
    RastPort* teile[8] = {};  // 761-768
};
Bilder B;
// The place now brightened on the screen, -1 for none.
int32_t markierter_ort = -1;
bool knopf_markiert = false;

int manager() { return Aktueller_Manager < 4 ? Aktueller_Manager : 0; }

// Loads a page part on first use and keeps it. The index is not checked here, so kind must be 0 to
// 7.
RastPort* teil(int32_t kind) {
    if (!B.teile[kind]) B.teile[kind] = Lager_Bild_Laden(kind);
    return B.teile[kind];
}

// A slot whose first day is 0 counts as unused. The result 3 means that no slot is left.
int32_t freier_platz(int m) {
    for (int32_t k = 0; k < 3; ++k)
        if (Manager_U16(m, MD::Lager_Beginn + 2 * k) == 0) return k;
    return 3;
}

// The marker of map place i (0-7) of the current map.
const Lager_Ort& ort(int32_t i) { return Lager_Orte[i + (Lager_Ausland ? 8 : 0)]; }

// Four percentages inside the manager's data: condition, technique, play and recovery. Writing
// through this pointer changes the stored programme at once, with no later step to apply it.
uint8_t* programm() { return &Manager_Daten[manager()][Lager_Programm]; }

void erholung_angleichen() {
    uint8_t* p = programm();
    // Recovery is what the average of the other three leaves of 100, in whole numbers: 50, 60 and
    // 71 add up to 181, a third is 60, so recovery is 40.
    const int32_t e = 100 - (p[0] + p[1] + p[2]) / 3;
    if (p[3] != e) p[3] = uint8_t(e);
}

// The booking dialog's four sliders.
Scroll_View regler[4];
// The callbacks take no arguments, so each slider has its own small function that supplies the
// index. A negative shown value is no position and is dropped.
void regler_rueckruf(int32_t index) {
    if (Scroll_View_Shown_Value < 0) return;
    Lager_Programm_Aendern(index, Scroll_View_Shown_Value);
}
void regler_0() { regler_rueckruf(0); }
void regler_1() { regler_rueckruf(1); }
void regler_2() { regler_rueckruf(2); }
void regler_3() { regler_rueckruf(3); }
void (*const kRueckruf[4])() = {regler_0, regler_1, regler_2, regler_3};
bool regler_offen = false;

void regler_einrichten() {
    for (int i = 0; i < 4; ++i) {
        Scroll_View& r = regler[i];
        // The previous contents are released before the structure is overwritten, since that would
        // lose whatever the view still holds.
        Scroll_View_Free(&r);
        r = Scroll_View{};
        r.view_x = 208, r.view_y = int16_t(210 + 26 * i), r.view_width = 114, r.view_height = 20;
        r.ball_x_offset = 2, r.ball_y_offset = 2;
        r.frame_width = 16, r.frame_height = 16, r.frame_count = 16;
        r.track_width = 110, r.track_height = 16;
        r.ball_width = 10;
        r.x_max = 100;
        // Starts each slider at the stored value, so erholung_angleichen has to run before this
        // for the fourth to fit the others.
        r.x_value = programm()[i];
        r.callback = kRueckruf[i];
    }
    regler_offen = true;
}

// Draws all four, because moving one also moves others. While the dialog is closed this does
// nothing, so the programme can be changed without it.
void regler_zeichnen() {
    if (!ScreenRP || !regler_offen) return;
    for (int i = 0; i < 4; ++i) Scroll_View_Draw(&regler[i], ScreenRP, programm()[i], -1, 0, -1, 0, 1);
}

void regler_freigeben() {
    for (Scroll_View& r : regler) Scroll_View_Free(&r);
    regler_offen = false;
}

void text_fuer_tage(char* text, size_t size, int32_t days) {
    char zahl[32] = "";
    Format_Number(zahl, days, 0);
    // One day gives "Tag", two or more give "Tage".
    std::snprintf(text, size, "%s Tag%s", zahl, days > 1 ? "e" : "");
}

// Season days count from Saison_Starttag, so that is added to get the calendar day the date text
// needs.
void datum(char* text, int32_t season_day) {
    text[0] = 0;
    Date_Text(uint32_t(Saison_Starttag + season_day), text, 0);
}

}  // namespace

// The home places are named by the base data's texts; the texts after them are the weekday
// names, so the places abroad keep their own.
const char* Trainingslager_Name(int32_t camp) {
    if (camp < 0 || camp > 15) return "";
    if (camp < 8) return Text(371 + camp) ? Text(371 + camp) : "";
    return Trainingslager[camp].name;
}

// The caller owns the picture. Kinds 0 to 7 are graphics 761 to 768; a kind outside that range or
// a failed load gives null.
RastPort* Lager_Bild_Laden(int32_t kind) {
    if (kind < 0 || kind > 7) return nullptr;
    RastPort* p = Load_Gfx(761 + kind);
    if (p) Make_Transparent(p);
    return p;
}

// The price for the whole stay, not for one day. Abroad, two days are not charged and d.flug is
// added: with a day rate of 10000, 20 players and 5 days it is 3 * (10000 + 100000) = 330000 plus
// d.flug.
int32_t Lager_Tagespreis(uint16_t, int32_t place, int32_t days, int32_t abroad) {
    if (place < 0 || place > 15) return 0;
    uint16_t staerke = 0;
    uint8_t spieler = 0;
    const uint16_t club = Manager_Verein(manager());
    if (club < Anzahl_Vereine) Mannschaftsstaerke(club, 0xFF, &staerke, &spieler);
    // Counts at least one player, so a club without a result still gets a price.
    const int32_t kopf = std::max<int32_t>(spieler, 1);
    const Trainingslager_Daten& d = Trainingslager[place];
    const int32_t tage = abroad ? std::max(days - 2, 0) : days;
    return (d.tagespreis + 5000 * kopf) * tage + (abroad ? d.flug : 0);
}

// Takes the number of bookings left, not the slot index. The text lies in a static buffer that the
// next call overwrites, so use it before calling again.
const char* Lager_Status_Text(int32_t free_slots) {
    static char text[64];
    if (free_slots <= 0) return "Leider  keine  Buchung  mehr  m\x94glich !!";
    std::snprintf(text, sizeof text, "Noch %d Buchung%s m\x94glich.", int(free_slots), free_slots > 1 ? "en" : "");
    return text;
}

void Get_Tabelle_TrainingsLager(RastPort* target, RastPort* background) {
    Trace_Name("Get_Tabelle_TrainingsLager");
    RastPort* erstes = Open_Lock_RP(kW, kH, Screen_Depth);
    RastPort* zweites = Open_Lock_RP(kW, kH, Screen_Depth);
    if (!B.seite) B.seite = Open_Lock_RP(kW, kH, Screen_Depth);
    const int m = manager();
    Lager_Freier_Platz = freier_platz(m);
    if (!erstes || !zweites || !B.seite) {
        if (erstes) Free_RP(erstes);
        if (zweites) Free_RP(zweites);
        return;
    }
    Bar(B.seite, 0, 0, kW, kH, 0);
    Bar(B.seite, 0, 314, kW, 16, int32_t(Colour_Table[27]));
    if (background) {
        Blit(background, 100, 60, kW, kH, zweites, 0, 0);
        // The page is mixed with its backdrop before the title and markers go on, so those stay at
        // full strength.
        Blende(zweites, B.seite, B.seite, 0, 0, 2, 11);
    }
    const uint16_t club = Manager_Verein(m);
    Tabelle_Titel_Setzen(club < Anzahl_Teams ? Team_Name_Text(club) : "", Lager_Status_Text(3 - Lager_Freier_Platz));
    Tabelle_Titel_Zeigen(B.seite, 0, 318);
    RastPort* marker = teil(4);
    RastPort* fleck = teil(5);
    for (int32_t i = 0; i < 8; ++i) {
        const Lager_Ort& o = ort(i);
        if (fleck && target) {
            RastPort* stelle = Open_Lock_RP(40, 40, Screen_Depth);
            if (stelle) {
                // The shadow is mixed from the map itself, 16 below the marker's top. On the page
                // that is y - 44, because the positions are screen positions and the page starts
                // at 100, 60.
                Blit(target, o.x, o.y + 16, 40, 40, stelle, 0, 0);
                Blende(stelle, fleck, stelle, 0, 0, 2, 6);
                Blit(stelle, 0, 0, 40, 40, B.seite, o.x - 100, o.y - 44);
                Free_RP(stelle);
            }
        }
        if (marker) Blit_Transp(marker, 0, 0, 30, 34, B.seite, o.x - 100, o.y - 60, 0);
    }
    // The page fades in over the map, a left click finishing at once.
    if (ScreenRP && target) {
        const bool sofort = Tabelle_Transition(1) != 1;
        // Each step begins again from the untouched map in target, so the blends do not add up.
        // Only the last step writes the finished page into target; doing so earlier would spoil
        // the source for the steps after it.
        for (int32_t stufe : {0, 4, 8, 12, 16}) {
            // A press of the left button, or a table without transition, jumps to the last step.
            if (sofort || Get_Buttons() == 1) stufe = 16;
            Blit(target, 100, 60, kW, kH, erstes, 0, 0);
            Blende(erstes, B.seite, erstes, 0, 0, 2, stufe);
            Wait_Vbl(1);
            Blit(erstes, 0, 0, kW, kH, ScreenRP, 100, 60);
            if (stufe == 16) {
                Blit(erstes, 0, 0, kW, kH, target, 100, 60);
                break;
            }
        }
        // Waits for the button to be let go, so the click that cut the fade short is not also
        // taken as a choice on the map.
        Wait_Release();
    }
    Free_RP(erstes);
    Free_RP(zweites);
}

// Draws both map buttons with their shadows into Background2RP and not onto the screen; the caller
// has to bring them there. The left button stands for home, the right one for abroad.
void Lager_Knoepfe_Zeichnen() {
    RastPort* rp = Background2RP;
    if (!rp) return;
    for (int32_t k = 0; k < 2; ++k) {
        const int32_t x = k == 0 ? 236 : 336;
        RastPort* knopf = teil(k == 0 ? 1 : 0);
        RastPort* grund = teil(k == 0 ? 3 : 2);
        if (grund) {
            if (RastPort* stelle = Open_Lock_RP(64, 80, Screen_Depth)) {
                Blit(rp, x + 6, 396, 64, 80, stelle, 0, 0);
                Blende(stelle, grund, stelle, 0, 0, 2, 6);
                Blit(stelle, 0, 0, 64, 80, rp, x + 6, 396);
                Free_RP(stelle);
            }
        }
        if (knopf) Blit_Transp(knopf, 0, 0, 64, 80, rp, x, 390, 0);
    }
    // The frame marks the map shown.
    if (RastPort* rahmen = Open_Lock_RP(80, 96, Screen_Depth)) {
        // The frame is 80 x 96 around a button of 64 x 80, which puts it 8 further left and up:
        // 228 for the button at 236, 328 for the one at 336.
        const int32_t x = Lager_Ausland ? 328 : 228;
        Blit(rp, x, 382, 80, 96, rahmen, 0, 0);
        Draw_Alpha(Lager_Ausland ? 1 : 0, rahmen, rahmen);
        Blit(rahmen, 0, 0, 80, 96, rp, x, 382);
        Free_RP(rahmen);
    }
}

// Watches the button of the map that is not shown. A click returns 0 and leaves Lager_Ausland
// alone, so switching and redrawing are up to the caller.
int32_t Lager_Knopf_Waehlen() {
    const int32_t x = Lager_Ausland ? 236 : 336;
    const bool unter = Mouse_In_Rect(x, 390, 64, 80);
    // The flag lets the area be brightened once on entry; repeating it at each poll would make it
    // brighter and brighter.
    if (unter && !knopf_markiert && ScreenRP) {
        Brighten_Area(ScreenRP, x, 390, 64, 80, 30);
        knopf_markiert = true;
    } else if (!unter && knopf_markiert) {
        // Copies back the larger area with the frame's margin, so the button and its edge match
        // the stored page again.
        if (ScreenRP && Background2RP) Blit(Background2RP, x - 8, 382, 80, 96, ScreenRP, x - 8, 382);
        knopf_markiert = false;
    }
    if (!unter || Get_Buttons() != 1) return -1;
    Wait_Release();
    knopf_markiert = false;
    return 0;
}

// Returns the place under the pointer, or -1. A click is reported separately and only when the
// caller passes a pointer for it.
int32_t Lager_Ort_Waehlen(int32_t* click) {
    if (click) *click = 0;
    int32_t unter = -1;
    for (int32_t i = 0; i < 8 && unter < 0; ++i)
        if (Mouse_In_Rect(ort(i).x, ort(i).y, 30, 34)) unter = i;
    if (unter != markierter_ort) {
        if (markierter_ort >= 0 && ScreenRP && Background2RP) {
            const Lager_Ort& o = ort(markierter_ort);
            // Two copies are needed: the larger one starts 10 below the marker's top, so the
            // second brings back the rows above that.
            Blit(Background2RP, o.x - 25, o.y + 10, 64, 48, ScreenRP, o.x - 25, o.y + 10);
            Blit(Background2RP, o.x, o.y, 30, 34, ScreenRP, o.x, o.y);
        }
        if (unter >= 0 && ScreenRP) Brighten_Area(ScreenRP, ort(unter).x, ort(unter).y, 30, 34, 40);
        markierter_ort = unter;
    }
    if (unter >= 0 && click && Get_Buttons() == 1) {
        Wait_Release();
        *click = 1;
    }
    return unter;
}

void Lager_Info_Zeigen(int32_t abroad, int32_t place) {
    // From here on the index covers all 16 places, which is why later calls pass p without adding
    // 8 again.
    const int32_t p = place + (abroad ? 8 : 0);
    if (p < 0 || p > 15 || !ScreenRP) return;
    RastPort* panel = Open_Lock_RP(198, 200, Screen_Depth);
    RastPort* farben = Open_Lock_RP(198, 200, Screen_Depth);
    if (!panel || !farben) {
        if (panel) Free_RP(panel);
        if (farben) Free_RP(farben);
        return;
    }
    Bar(panel, 0, 0, 198, 200, kSchwarz);
    // These photographs are not kept like the page parts; each call loads one and frees it after
    // copying.
    if (RastPort* bild = Load_Gfx(Lager_Orte[p].bild)) {
        Blit(bild, 0, 0, 198, 120, panel, 0, 0);
        Free_RP(bild);
    }
    // The bars go on a copy, and mixing that copy with the plain panel lets the picture and ground
    // show through them.
    Blit(panel, 0, 0, 198, 200, farben, 0, 0);
    Bar(farben, 0, 122, 198, 12, int32_t(Colour_Table[27]));
    Bar(farben, 0, 188, 198, 12, int32_t(Colour_Table[26]));
    for (const auto& f : {std::pair{44, 136}, {144, 136}, {44, 162}, {144, 162}})
        Bar(farben, f.first, f.second, 54, 24, int32_t(Colour_Table[25]));
    Blende(panel, farben, panel, 0, 0, 2, 11);
    static constexpr int32_t kFeld[4][2] = {{0, 136}, {100, 136}, {0, 162}, {100, 162}};
    RastPort* namen = teil(6);
    RastPort* noten = teil(7);
    const Trainingslager_Daten& d = Trainingslager[p];
    for (int32_t i = 0; i < 4; ++i) {
        if (namen) Blit_Transp(namen, 42 * i, 0, 42, 24, panel, kFeld[i][0], kFeld[i][1], 0);
        // Ratings outside 1 to 6 are pulled into that range, as the picture has six fields of 54
        // pixels. Rating 3 is taken from x 108.
        const int32_t r = std::clamp<int32_t>(d.r[i], 1, 6);
        if (noten) Blit_Transp(noten, 54 * (r - 1), 0, 54, 24, panel, kFeld[i][0] + 44, kFeld[i][1], 0);
    }
    if (Helv09) {
        Set_Font(panel, Helv09, 1, 1);
        char zeile[160];
        std::snprintf(zeile, sizeof zeile, "@TZ0089%s", Trainingslager_Name(p));
        Print_Layout(panel, zeile, 0, 124, kSchwarz, nullptr);
        char preis[48] = "";
        // The panel shows a plain rate for one day. Passing 0 for abroad leaves out the flight and
        // the two uncharged days, even for a place abroad.
        Format_Money(preis, Lager_Tagespreis(0, p, 1, 0), 0, "  DM");
        std::snprintf(zeile, sizeof zeile, "@TL0004Preis@TR0174%s", preis);
        Print_Layout(panel, zeile, 0, 190, kSchwarz, nullptr);
    }
    Blit(panel, 0, 0, 198, 200, ScreenRP, kPanel_X, kPanel_Y);
    Free_RP(panel);
    Free_RP(farben);
}

void Lager_Info_Loeschen() {
    if (ScreenRP && Background2RP) Blit(Background2RP, kPanel_X, kPanel_Y, 198, 200, ScreenRP, kPanel_X, kPanel_Y);
}

// Keeps recovery at 100 less a third of the other three. Sliders 0 to 2 simply recompute it;
// moving recovery shifts the other three until their sum fits. The value -1 means no change.
void Lager_Programm_Aendern(int32_t index, int32_t value) {
    if (value == -1 || index < 0 || index > 3) return;
    uint8_t* p = programm();
    p[index] = uint8_t(std::clamp(value, 0, 100));
    if (index < 3) {
        p[3] = uint8_t(100 - (p[0] + p[1] + p[2]) / 3);
    } else {
        // The other three follow one step at a time, the cursor going round.
        const int32_t ziel = 300 - 3 * p[3];
        // With values from 0 to 100, any three passes in a row bring the sum at least one closer,
        // so 1000 are enough for the largest distance of 300.
        for (int guard = 0; guard < 1000; ++guard) {
            const int32_t d = p[0] + p[1] + p[2] - ziel;
            uint8_t& v = p[Lager_Cursor];
            if (d > 0) {
                if (v > 0) --v;
            } else if (v < 100) {
                ++v;
            }
            // The cursor moves on even when a slider is at its limit; staying there would stop the
            // sum from changing.
            Lager_Cursor = (Lager_Cursor + 1) % 3;
            if (d == 0) break;
        }
    }
    regler_zeichnen();
}

// Holds control until the dialog is left. "Buchen" leads through the calendar to a stored booking;
// "Abbruch" or the right button closes it, with programme changes already kept.
void Lager_Buchen(int32_t abroad, int32_t place) {
    const int32_t p = place + (abroad ? 8 : 0);
    const int m = manager();
    if (p < 0 || p > 15) return;
    if (freier_platz(m) >= 3) {
        Meldung(kVerboten);
        return;
    }
    HOST_LOG("camps", Debug, "booking dialog for camp %d", int(p));
    RastPort* gesichert = Open_Lock_RP(kDialog_W, kDialog_H, Screen_Depth);
    // Saves the page under the dialog, so that leaving without a booking can put it back.
    if (gesichert && Background2RP) Blit(Background2RP, kDialog_X, kDialog_Y, kDialog_W, kDialog_H, gesichert, 0, 0);
    erholung_angleichen();
    Button knoepfe[2] = {{"Abbruch", 140, 326, 1, 0, 0}, {"Buchen", 240, 326, 1, 0, 0}};
    if (RastPort* panel = Load_Gfx(785)) {
        if (Helv09) {
            Set_Font(panel, Helv09, 1, 1);
            Print_Layout(panel, "@TZ0108Tagesprogramm", 0, 23, 0xFFFF, nullptr);
            const char* namen[4] = {"Kondition", "Technik", "Spiel", "Erholung"};
            for (int i = 0; i < 4; ++i) Print_Text(panel, namen[i], 24, 50 + 28 * i - (i == 3 ? 2 : 0), 0xFFFF);
        }
        Make_Frame(panel, 0, 0, kDialog_W, kDialog_H, 0);
        if (ScreenRP) Blit(panel, 0, 0, kDialog_W, kDialog_H, ScreenRP, kDialog_X, kDialog_Y);
        Free_RP(panel);
    }
    if (ScreenRP) Draw_Pulldown(ScreenRP, knoepfe, 2);
    regler_einrichten();
    regler_zeichnen();
    bool bereich_herstellen = true;
    for (;;) {
        if (Get_Buttons() == 2) {
            Wait_Release();
            break;
        }
        if (ScreenRP)
            for (Scroll_View& r : regler) Scroll_View_Check(&r, ScreenRP, -1, -1);
        // Without a screen there is nothing to click, so the loop goes on as if "Buchen" had been
        // chosen instead of waiting forever.
        const int32_t wahl = ScreenRP ? Pulldown_Select(ScreenRP, knoepfe, 2, 0, 0) : 1;
        if (wahl == 0) break;
        if (wahl != 1) continue;
        const Trainingslager_Daten& d = Trainingslager[p];
        if (d.flug > 0) {
            char betrag[48] = "", frage[200];
            Format_Money(betrag, d.flug, 0, "  DM");
            std::snprintf(frage, sizeof frage, "Zus\x84tzlich werden Flugkosten in H\x94he von %s pro Spieler f\x84llig.",
                          betrag);
            // Any answer but yes to the flight costs ends the whole dialog, not just the question.
            if (Manager_Dialog(m, frage, 0x0101) != 1) break;
        }
        // Set to -1 beforehand, so that days still negative after the calendar mean that none were
        // chosen.
        Lager_Erster_Tag = Lager_Letzter_Tag = -1;
        if (BackgroundRP && Background2RP) Blit(BackgroundRP, 100, 60, 440, 314, Background2RP, 100, 60);
        if (Background2RP && ScreenRP) Blit(Background2RP, 100, 60, 440, 314, ScreenRP, 100, 60);
        // The sliders are released before the calendar opens, as their area of the screen is no
        // longer theirs.
        regler_freigeben();
        // Both pictures are parked in temporary files while the calendar runs and read back after
        // it. The size is 640 x 480 at two bytes a pixel, and saving and loading must use the same
        // one.
        if (BackgroundRP) Save_Tmp("trl1.tmp", BackgroundRP->bitmap->plane, 640 * 480 * 2);
        if (Background2RP) Save_Tmp("trl2.tmp", Background2RP->bitmap->plane, 640 * 480 * 2);
        Lager_Nummer = p;
        Lager_Gebucht = 0;
        Call_Kalender(3, Manager_Verein(m), Manager_Verein(m));
        HOST_LOG("camps", Debug, "calendar left with days %d-%d", int(Lager_Erster_Tag), int(Lager_Letzter_Tag));
        if (BackgroundRP) Load_Tmp("trl1.tmp", BackgroundRP->bitmap->plane, 640 * 480 * 2);
        if (Background2RP) Load_Tmp("trl2.tmp", Background2RP->bitmap->plane, 640 * 480 * 2);
        // Looked up again after the calendar instead of trusting the check made when the dialog
        // opened.
        const int32_t k = freier_platz(m);
        if (Lager_Erster_Tag >= 0 && Lager_Letzter_Tag >= 0 && k < 3) {
            // The fields are 16 bits wide, so slot k lies 2 * k bytes behind the first.
            Manager_U16_Setzen(m, MD::Lager_Nummer + 2 * k, uint16_t(p));
            Manager_U16_Setzen(m, MD::Lager_Beginn + 2 * k, uint16_t(Lager_Erster_Tag));
            Manager_U16_Setzen(m, MD::Lager_Ende + 2 * k, uint16_t(Lager_Letzter_Tag));
            HOST_LOG("camps", Debug, "camp %d booked for days %d-%d", int(p), int(Lager_Erster_Tag), int(Lager_Letzter_Tag));
        }
        Get_Tabelle_TrainingsLager(Background2RP, BackgroundRP);
        // After a booking the page has just been drawn anew with a new status text, so the saved
        // cut-out must not be laid over it.
        bereich_herstellen = Lager_Letzter_Tag < 0;
        break;
    }
    regler_freigeben();
    if (bereich_herstellen && gesichert && Background2RP) {
        Blit(gesichert, 0, 0, kDialog_W, kDialog_H, Background2RP, kDialog_X, kDialog_Y);
        if (ScreenRP) Blit(gesichert, 0, 0, kDialog_W, kDialog_H, ScreenRP, kDialog_X, kDialog_Y);
    }
    if (gesichert) Free_RP(gesichert);
}

// Frees the page and its parts and forgets both highlights, so the next poll does not try to
// restore a spot on a page that is gone.
void Lager_Bilder_Freigeben() {
    if (B.seite) Free_RP(B.seite);
    for (RastPort* p : B.teile)
        if (p) Free_RP(p);
    B = Bilder{};
    markierter_ort = -1;
    knopf_markiert = false;
}

// Books a camp without the dialog when the manager has this switched on and more than 500000 in
// the account. It walks through the season day by day, collects runs of bookable days and takes
// the first run that is long enough.
void Lager_Automatisch_Buchen(int32_t m) {
    if (m < 0 || m > 3) return;
    const uint8_t* r = Manager_Daten[m];
    const int32_t konto = Manager_I32(m, MD::Kontostand);
    if (!r[MA::Lager] || konto <= 500000) return;
    const int32_t b = konto - 500000;
    // Money above the reserve sets length and place. An account of 3000000 leaves 2500000, which
    // gives 4 days and a lower bound of 2 for the random place.
    const int32_t laenge = b / 800000 + 1;
    const int32_t ort = Random_Range(std::min(b / 1200000, 6), 7);
    const uint8_t vorher = Aktueller_Manager;
    // The calendar and the price code work for the current manager, so the number is switched for
    // the search. Every way out of the loop passes the end of the function, where it is set back;
    // do not add a return in between.
    Aktueller_Manager = uint8_t(m);
    Buchung_Setzen(3, Manager_Verein(m), Manager_Verein(m));
    Kalender_Aufbauen(nullptr, 0, 0);
    // The range check also covers the look at the following day, which may lie beyond the last
    // one.
    auto buchbar = [](int32_t s) { return s >= 0 && s < 366 && (Kalender_Kopie[s] & 0x8000) != 0; };
    const int32_t heute = Saison_Tag;
    const int32_t letzter = 364 - Kalender_Saison_Holen().versatz;
    // First day of the current run of bookable days, -1 outside one. A day that cannot be booked
    // starts the count again.
    int32_t anfang = -1;
    for (int32_t i = heute; i <= letzter; ++i) {
        if (!buchbar(i)) {
            anfang = -1;
            continue;
        }
        if (anfang < 0) {
            anfang = i;
            continue;
        }
        const int32_t g = i - anfang + 1;
        // Accepts the full length, at least half of it when the run ends here, or four days once
        // the search is over 100 days ahead. With a length of 7, four days will do if the fifth is
        // not bookable.
        const bool vorschlag = g >= laenge || (g >= (laenge + 1) / 2 && !buchbar(i + 1)) || (i - 100 > heute && g >= 4);
        if (!vorschlag) continue;
        const int32_t k = freier_platz(m);
        // Each further booking needs another 500000 in the account: with two slots taken, 1500000.
        // If that is missing, the search ends.
        if (k >= 3 || Manager_I32(m, MD::Kontostand) < (k + 1) * 500000) break;
        char von[32], bis[32], tage[48], termin[96], frage[300];
        datum(von, anfang);
        datum(bis, i);
        if (anfang == i) std::snprintf(termin, sizeof termin, "am %s", von);
        else std::snprintf(termin, sizeof termin, "vom %s bis %s", von, bis);
        text_fuer_tage(tage, sizeof tage, g);
        std::snprintf(frage, sizeof frage, "Soll das Trainingslager %s %s\rf\x81r %s gebucht werden?",
                      Trainingslager_Name(ort), termin, tage);
        // With this setting off, the booking is stored without asking.
        if (r[MA::Lager_Fragen]) {
            if (Manager_Dialog(m, frage, 773) != 1) {
                if (Manager_Dialog(m, "Wollen Sie nach weiteren Terminen suchen lassen?", 0) == 1) continue;
                break;
            }
        }
        Manager_U16_Setzen(m, MD::Lager_Nummer + 2 * k, uint16_t(ort));
        Manager_U16_Setzen(m, MD::Lager_Beginn + 2 * k, uint16_t(anfang));
        Manager_U16_Setzen(m, MD::Lager_Ende + 2 * k, uint16_t(i));
        HOST_LOG("camps", Debug, "assistant booked camp %d for days %d-%d", int(ort), int(anfang), int(i));
        break;
    }
    Kalender_Freigeben();
    Aktueller_Manager = vorher;
}
