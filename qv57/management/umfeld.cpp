// The club staff page: the category pictures, the eight portraits tinted by employer, the
// status line, and hiring and notice with the staff costs they move.
#include "management/umfeld.h"

#include <cstring>

#include "league/spieldaten.h"
#include "platform/display/blit.h"
#include "platform/display/effects.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/kit_pixels.h"
#include "platform/kit/shapes.h"
#include "platform/kit/tables.h"
#include "platform/game_calls.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// Draws the staff page and carries out hiring and notice for three categories of eight people.
// Get_Tabelle_Umfeld builds the page off-screen for Umfeld_Kategorie, and the two selection
// functions then move a frame with the pointer and report clicks. Umfeld_Vertrag changes the
// owner, the marker and the manager's staff costs for a person of the current category. Portrait
// tints are set only when the page is drawn, so a changed contract shows after the next drawing.
// The tables are indexed by category and person; their rows are ten wide, with the last two places
// as fillers.
const int32_t Umfeld_Gehalt[3][10] = {
    {3500, 5000, 10000, 13000, 17000, 20000, 25000, 32000, 0, 0},
    {6000, 9000, 11000, 15000, 18000, 22000, 28000, 38000, 0, 0},
    {4000, 5500, 7000, 12000, 14000, 18000, 23000, 29000, 0, 0},
};
// Values 0-12 fit the entries of Umfeld_Spezialitaet: the first category uses 0-6, the second
// 7-12. The third has none, so -1 must be ruled out before it is used as an index.
const int8_t Umfeld_Fach[3][10] = {
    {0, 2, 6, 3, 1, 3, 4, 5, -1, -1},
    {7, 9, 8, 11, 10, 8, 10, 12, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
};
// Special letters are single bytes. The u umlaut in the tenth-from-first group is written in octal
// because a following c would be read as another digit of a hex escape.
const char* const Umfeld_Spezialitaet[13] = {
    "Eckball", "Freisto\xe1", "Zweikampf", "Pa\xe1", "Schu\xe1", "Schnelligkeit", "Spiel",
    "Infekte", "Zerrungen", "Offene Wunden", "Br\201che", "Prellungen", "B\x84nder",
};
const char* const Umfeld_Name[3][10] = {
    {"Horst Kaminski", "Egon Brettschneider", "Willi Pohlmann", "Jupp Leitner", "Karl-Heinz Sander",
     "Rudi Wendtland", "Bernd Oltmanns", "Dieter Gratzki", "", ""},
    {"Dr. Hans Vollmer", "Dr. Ute Berghoff", "Dr. Klaus Riedel", "Dr. Peter Steinhaus",
     "Dr. Franz Eilers", "Dr. Maria Kolbe", "Dr. Heinz Dornbusch", "Prof. Walter Imhof", "", ""},
    {"Gerd Schober", "Lothar Wiesner", "Manfred Kuhl", "Erwin Haberland", "Otto Brink", "Paul Terhorst",
     "Sepp Aigner", "Fritz Lammers", "", ""},
};

int32_t Umfeld_Kategorie = 0;
// Also records which picture carries the frame on the screen, so the next change knows what to
// restore; -1 means none.
int32_t Umfeld_Kategorie_Zeiger = -1;
int32_t Umfeld_Person_Zeiger = -1;

namespace {

constexpr int32_t kW = 440, kH = 340;
RastPort* text_ebene = nullptr;

uint16_t farbe(int32_t n) {
    return uint16_t(Colour_Table[n] & 0xFFFF);
}
// Falls back to manager 0 for numbers from 4 up, so the result can be used as a record index
// without a further test.
int32_t manager() {
    return Aktueller_Manager < 4 ? Aktueller_Manager : 0;
}
// Refers straight into the manager's record, so adding to it changes the stored costs. The 32-bit
// sums start at byte 28: category 2 is at byte 36.
int32_t& kosten(int32_t category) {
    return *reinterpret_cast<int32_t*>(Nachwuchs[manager()] + 28 + 4 * category);
}
// Ten bytes per category: person 3 of category 1 is entry 13. 0 means free, otherwise it is the
// employer's manager number plus one.
uint8_t& besitzer(int32_t person) {
    return Personal_Besitzer[Umfeld_Kategorie * 10 + person];
}
// Set on signing; while it is not zero, Umfeld_Vertrag refuses to give notice.
uint8_t& merker(int32_t person) {
    return Personal_Merker[Umfeld_Kategorie * 10 + person];
}

// Screen places of the category pictures and portraits.
int32_t bereich_x(int32_t i) {
    return 114 + 140 * i;
}
// Two rows of four: person 5 is at x 213, y 270.
int32_t person_x(int32_t i) {
    return 103 + 110 * (i % 4);
}
int32_t person_y(int32_t i) {
    return 186 + 84 * (i / 4);
}

void markieren(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (ScreenRP && Background2RP) Draw_Bevel_Box(Background2RP, x, y, w, h, ScreenRP, x, y);
}
// Copies two pixels more on each side than the picture, so the frame's edge goes too.
// Background2RP serves as the unframed copy of the screen.
void wiederherstellen(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (ScreenRP && Background2RP) Blit(Background2RP, x - 2, y - 2, w + 4, h + 4, ScreenRP, x - 2, y - 2);
}

}  // namespace

void Get_Tabelle_Umfeld(RastPort* target, RastPort* background) {
    Trace_Name("Get_Tabelle_Umfeld");
    kit::Work_Picture page(kW, kH, Screen_Depth), blend(kW, kH, Screen_Depth);
    // The new page covers the old frame, so nothing must be restored at that person's place
    // afterwards.
    Umfeld_Person_Zeiger = -1;
    if (!text_ebene) text_ebene = Open_Lock_RP(kW, kH, Screen_Depth);
    if (text_ebene) Bar(text_ebene, 0, 0, kW, kH, 0);
    RastPort* p = page.get();
    if (!p) return;
    Tabelle_Areas_Clear();
    Bar(p, 0, 0, kW, kH, 0);
    // Without the second picture the bars and their areas are left out, but the title and pictures
    // are still drawn.
    if (blend) {
        Bar(p, 0, 0, kW, 16, farbe(27));
        Tabelle_Area_Add(0, 0, kW, 16), Tabelle_Area_Add(0, 18, kW, 90);
        Bar(p, 0, 109, kW, 16, farbe(26));
        Tabelle_Area_Add(0, 109, kW, 16), Tabelle_Area_Add(0, 127, kW, 168);
        Bar(p, 0, 295, 144, 16, farbe(25));
        Bar(p, 146, 295, 146, 16, farbe(25));
        Bar(p, 292, 295, 148, 16, farbe(26));
        Tabelle_Area_Add(0, 295, kW, 16);
        Bar(p, 0, 313, kW, 16, farbe(27));
        Tabelle_Area_Add(0, 313, kW, 16);
        // The screen background under the page is mixed into the bars here. The title, categories
        // and portraits follow later so that they are not mixed with it.
        if (background) Blit(background, 100, 60, kW, kH, blend.get(), 0, 0);
        Blende(blend.get(), p, p, 0, 0, 2, 11);
    }
    if (Helv09) Set_Font(p, Helv09, 16, 1);
    Print_Layout(p, "@TZ0220Umfeld", 0, 4, 0x0821, nullptr);
    if (RastPort* cats = Load_Gfx(792)) {
        for (int32_t i = 0; i < 3; ++i) {
            Blit(cats, 132 * i, 0, 131, 89, p, 14 + 140 * i, 18);
            // The pictures of the other two categories are darkened, which leaves the current one
            // standing out.
            if (i != Umfeld_Kategorie) Darken_Area(p, 14 + 140 * i, 18, 131, 89, 40);
        }
        Free_RP(cats);
    }
    // Each category has its own sheet of eight portraits, 104 pixels apart. If it fails to load,
    // the page appears without faces.
    if (RastPort* faces = Load_Gfx(793 + Umfeld_Kategorie)) {
        const int32_t own = manager() + 1;
        for (int32_t i = 0; i < 8; ++i) {
            const int32_t x = 3 + 110 * (i % 4), y = 127 + 84 * (i / 4);
            const uint8_t b = besitzer(i);
            // Free people keep their colours. The manager's own staff and those employed by others
            // get different tints, so the employer can be told from the picture.
            if (b == 0) Blit(faces, 104 * i, 0, 104, 80, p, x, y);
            else if (b == own) Blit_Col(faces, 104 * i, 0, 104, 80, p, x, y, 2, 35, 65, 35, 0);
            else Blit_Col(faces, 104 * i, 0, 104, 80, p, x, y, 2, 65, 35, 35, 0);
        }
        Free_RP(faces);
    }
    Show_Tabelle(p, target, 0, 100, 60);
}

// Moves the frame on each call but reports a category only if flag comes in non-zero. It then
// returns the one under the pointer even without a click, so the caller must look at flag, which
// is 1 on a click, and not just at the result.
int32_t Umfeld_Bereich_Waehlen(int32_t* flag) {
    int32_t unter = -1;
    for (int32_t i = 0; i < 3; ++i)
        if (i != Umfeld_Kategorie && Mouse_In_Rect(bereich_x(i), 78, 131, 89)) unter = i;
    if (unter != Umfeld_Kategorie_Zeiger) {
        if (Umfeld_Kategorie_Zeiger >= 0) wiederherstellen(bereich_x(Umfeld_Kategorie_Zeiger), 78, 131, 89);
        if (unter >= 0) markieren(bereich_x(unter), 78, 131, 89);
        Umfeld_Kategorie_Zeiger = unter;
    }
    if (!flag || *flag == 0) return -1;
    *flag = 0;
    if (unter >= 0 && Get_Buttons() == 1) {
        // The frame is removed and forgotten at once, so a later call does not restore this place
        // over a newly drawn page.
        wiederherstellen(bereich_x(unter), 78, 131, 89);
        Umfeld_Kategorie_Zeiger = -1;
        *flag = 1;
    }
    return unter;
}

// Without a click a person is returned just once, when the pointer reaches him; resting there
// gives -1. This lets the caller change its text on arrival instead of on each call.
int32_t Umfeld_Person_Waehlen(int32_t* flag) {
    int32_t unter = -1;
    for (int32_t i = 0; i < 8; ++i)
        if (Mouse_In_Rect(person_x(i), person_y(i), 104, 80)) unter = i;
    int32_t result = -1;
    if (unter != Umfeld_Person_Zeiger) {
        if (Umfeld_Person_Zeiger >= 0)
            wiederherstellen(person_x(Umfeld_Person_Zeiger), person_y(Umfeld_Person_Zeiger), 104, 80);
        if (unter >= 0) markieren(person_x(unter), person_y(unter), 104, 80);
        Umfeld_Person_Zeiger = unter;
        result = unter;
    }
    if (flag && *flag) {
        *flag = 0;
        // A click returns the person even if the pointer was already on him, and flag tells it
        // apart from mere arrival.
        if (unter >= 0 && Get_Buttons() == 1) {
            Wait_Release();
            *flag = 1;
            return unter;
        }
    }
    return result;
}

// Gives notice to the manager's own staff, refuses people employed elsewhere and hires free ones.
// Returns 1 when a contract changed and 0 when everything stayed as it was.
int32_t Umfeld_Vertrag(int32_t person) {
    if (person < 0 || person > 7) return 0;
    const int32_t m = manager();
    const int32_t salary = Umfeld_Gehalt[Umfeld_Kategorie][person];
    uint8_t& b = besitzer(person);
    if (b == m + 1) {
        if (merker(person)) {
            Meldung("Diesen Vertrag k\x94nnen Sie fr\x81hestens n\204chsten Monat k\x81ndigen.");
            return 0;
        }
        // An answer other than 1 leaves owner and costs untouched.
        if (Manager_Dialog(m, "Wollen Sie den Vertrag k\x81ndigen?", 772) != 1) return 0;
        b = 0;
        // Takes off the same table salary that hiring added, so both cancel out: person 2 of
        // category 0 moves the costs by 10,000 either way.
        kosten(Umfeld_Kategorie) -= salary;
        Manager_Hinweis(m, "Der Vertrag wurde gek\x81ndigt.");
        return 1;
    }
    if (b != 0) {
        Meldung("Der steht leider schon woanders unter Vertrag!");
        return 0;
    }
    if (Manager_Dialog(m, "Wollen Sie diesen Herrn wirklich verpflichten?", 0x0101) != 1) return 0;
    Manager_Hinweis(m, "Der Vertrag ist Perfekt");
    b = uint8_t(m + 1);
    // Blocks notice straight after signing.
    merker(person) = 1;
    kosten(Umfeld_Kategorie) += salary;
    return 1;
}

// Rebuilds the strip with the page's bar widths, colours and mixing values, so it matches the
// strip drawn at page y 295, which is 355 on the screen. A null text gives an empty strip.
void Umfeld_Statuszeile(const char* text) {
    kit::Work_Picture strip(kW, 16, Screen_Depth), back(kW, 16, Screen_Depth);
    if (!strip || !back) return;
    RastPort* s = strip.get();
    Bar(s, 0, 0, kW, 16, 0);
    Bar(s, 0, 0, 144, 16, farbe(25));
    Bar(s, 146, 0, 146, 16, farbe(25));
    Bar(s, 292, 0, 148, 16, farbe(26));
    if (BackgroundRP) Blit(BackgroundRP, 100, 355, kW, 16, back.get(), 0, 0);
    Blende(back.get(), s, s, 0, 0, 2, 11);
    if (Helv09) Set_Font(s, Helv09, 16, 1);
    if (text) Print_Layout(s, text, 0, 4, 0x0821, nullptr);
    if (ScreenRP) Blit(s, 0, 0, kW, 16, ScreenRP, 100, 355);
    // The unframed copy gets the strip too, so that it keeps agreeing with the screen.
    if (Background2RP) Blit(s, 0, 0, kW, 16, Background2RP, 100, 355);
}

void Umfeld_Freigeben() {
    if (text_ebene) text_ebene = Free_RP(text_ebene);
    // With both frames forgotten, the next visit does not restore places from the old page. The
    // chosen category is kept.
    Umfeld_Kategorie_Zeiger = Umfeld_Person_Zeiger = -1;
}
