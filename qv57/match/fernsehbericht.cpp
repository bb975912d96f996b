// The television sports report: opening, eleven of the day, summary and the match ticker.
#include "match/fernsehbericht.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/log.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "match/anzeige.h"
#include "match/aufstellung_zeigen.h"
#include "match/hooks.h"
#include "match/match_dienste.h"
#include "match/szene.h"
#include "match/szene3d.h"
#include "platform/archives/portraits.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/effects.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/kit/crests.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/shapes.h"
#include "platform/kit/tmp_files.h"
#include "platform/game_calls.h"
#include "platform/media/cd_audio.h"
#include "platform/system/common.h"
#include "platform/system/files.h"
#include "platform/system/input.h"
#include "platform/system/memory.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// Draws the report after a match day as full-screen pages and plays single matches as a minute
// ticker. Each page starts from picture 886 in BackgroundRP, draws on the copy in Background2RP,
// blits that to ScreenRP and waits for input. The match day enters through the functions at the
// end: TV_Zeile_Anzeigen copies the events of one match into TV_Ereignisse and runs Spiel_Ticker,
// which owns that list and frees it. For a chance with a stored scene the ticker fills
// TV_Szene_Aktuell, saves its pictures to work files and lets TV_Torszene play it.
// TV_Bericht_Start has to come first if the logo is to run.
TV_Zeile TV_Zeilen[TV_Zeilen_Max];
int32_t TV_Zeilen_Anzahl = 0;
TV_Szene* TV_Ereignisse = nullptr;
int32_t TV_Ereignisse_Anzahl = 0;
TV_Szenen_Daten TV_Szene_Aktuell{};
int32_t TV_Szenen_Modus = 0;

namespace {

// The report's kept pictures, in TV_Bericht_Bilder.
enum Bild { kZiffern, kLeiste, kTor, kGelb, kRot, kSkala };
// Indexed by Bild, so the order has to match the enum.
constexpr int32_t kBildNummer[TV_Bericht_Bildzahl] = {529, 539, 544, 545, 546, 547};
constexpr int32_t kLogoBilder = 63, kLogoW = 80, kLogoH = 56;
// Places of the eleven entries in rows of three, four, three and one; entry 10 stands alone at the
// bottom. A crest goes at the place itself, the player's picture 58 to its right.
constexpr int32_t kElfX[11] = {120, 268, 430, 32, 188, 336, 482, 120, 268, 430, 272};
constexpr int32_t kElfY[11] = {75, 75, 76, 154, 154, 154, 154, 236, 236, 236, 316};

// The clubs of the running ticker, set by Spiel_Ticker so that szene_spielen can pass them to
// TV_Torszene.
uint16_t g_heim = 0, g_gast = 0;

// Loads a picture at its first use and keeps it in TV_Bericht_Bilder. A failed load leaves the
// entry null, so the next call tries again and callers have to check the result.
RastPort* bild(Bild b) {
    RastPort*& p = TV_Bericht_Bilder[b];
    if (!p) {
        p = Load_Gfx(kBildNummer[b]);
        // The range test relies on kTor, kGelb and kRot standing next to each other in the enum.
        if (p && b >= kTor && b <= kRot) Make_Transparent(p);
    }
    return p;
}

int32_t tiefe() { return Screen_Depth ? Screen_Depth : 16; }

int32_t farbe(int n) { return int32_t(Colour_Table[n] & 0xFFFF); }

// The large font of the titles and figures, opened for each screen that needs it.
Font* gross_oeffnen() { return Open_Font(Make_Path("ar20.fnt", 0), 0, tiefe()); }

void gross_schliessen(RastPort* rp, Font* f) {
    if (!f) return;
    // The picture outlives the font, so its pointer has to be cleared before the font is freed.
    if (rp && rp->font == f) rp->font = nullptr;
    Free_Font(f);
}

// The background picture 886 in the background and the work picture; false without a screen
// to show the report on.
bool hintergrund_laden() {
    if (!ScreenRP) return false;
    std::snprintf(Hintergrund_Name, sizeof Hintergrund_Name, "sptvba1.all");
    // Both pictures are opened only when missing, so every page can call this again to wipe what
    // the page before drew.
    if (!BackgroundRP) BackgroundRP = Open_Lock_RP(640, 480, tiefe());
    if (!Background2RP) Background2RP = Open_Lock_RP(640, 480, tiefe());
    if (BackgroundRP) Load_Gfx_Into(BackgroundRP, 886);
    if (BackgroundRP && Background2RP) Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
    return BackgroundRP && Background2RP;
}

void leiste(RastPort* rp) {
    if (RastPort* b = bild(kLeiste)) Blit(b, 0, 0, 640, 60, rp, 0, 400);
}

void zeigen() {
    if (Background2RP && ScreenRP) Blit(Background2RP, 0, 0, 640, 480, ScreenRP, 0, 0);
}

// Each page of the report stays until the player presses a button or a key.
void warten(const char* page) {
    HOST_LOG("match", Debug, "TV report waits on its %s", page);
    Wait_Input();
}

void logo_starten() {
    if (!TV_Bericht_Animiert) TV_Bericht_Animiert = Load_Gfx(548);
    if (!TV_Bericht_Animiert || !BackgroundRP) return;
    // The strip must hold all 63 frames side by side, 63 * 80 = 5040 pixels. A narrower one stays
    // loaded but is not started; logo_anhalten frees it.
    if (TV_Bericht_Animiert->bitmap->width < kLogoBilder * kLogoW) return;
    // The frames are composed with the background before the animation starts, so BackgroundRP
    // must already hold its picture.
    Compose_Frames(BackgroundRP, TV_Bericht_Animiert, 20, 20, kLogoW, kLogoH, kLogoBilder);
    TV_Bericht_Animation = 0;
    Anim_Set(TV_Bericht_Animiert, 20, 20, kLogoW, kLogoH, kLogoBilder, -1, kLogoW, TV_Bericht_Animation);
}

void logo_anhalten() {
    // -1 means that no logo runs and can't serve as an index, so slot 0 is looked at instead. That
    // makes the call possible before the first start and twice in a row.
    const int32_t slot = TV_Bericht_Animation >= 0 ? TV_Bericht_Animation : 0;
    if (Anim_Slots[slot].active) Anim_Stop(slot);
    TV_Bericht_Animation = -1;
    // A composed strip carries the old background: it is loaded again for the next start.
    if (TV_Bericht_Animiert) TV_Bericht_Animiert = Free_RP(TV_Bericht_Animiert);
}

// Writes a number with a dot between groups of three digits. A dot goes before digit i when the
// digits left are a multiple of three: 12345 has five digits, at i = 2 three are left, giving
// 12.345. The test for i keeps 123 from starting with a dot.
std::string tausender(int32_t v) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", v < 0 ? -v : v);
    std::string out = v < 0 ? "-" : "";
    const int n = int(std::strlen(digits));
    for (int i = 0; i < n; ++i) {
        if (i && (n - i) % 3 == 0) out += '.';
        out += digits[i];
    }
    return out;
}

// A number outside the player table, such as the one for no player, gives an empty name.
const char* name_von(uint32_t player) { return player < Anzahl_Spieler ? Spieler_Name_Text(int32_t(player)) : ""; }

// Lines beyond TV_Zeilen_Max are dropped without notice; the score in Spiel_Ticker is counted
// separately and does not depend on them.
void zeile_anhaengen(const TV_Zeile& z) {
    if (TV_Zeilen_Anzahl < TV_Zeilen_Max) TV_Zeilen[TV_Zeilen_Anzahl++] = z;
}

// The ticker picture's x of a minute.
int32_t minute_x(int32_t minute) { return minute * 36 / 10; }

// The row sy selects the part of a picture: kTor has the goal mark in rows 0-17 and the chance
// mark from row 18 on.
void symbol(RastPort* ticker, Bild b, int32_t sy, int32_t h, int32_t x, int32_t y) {
    RastPort* s = bild(b);
    if (s && ticker) Blit_Transp(s, 0, sy, s->bitmap->width, h, ticker, x, y, 0);
}

// A missed chance's mark, half blended over the ticker.
void marke(RastPort* ticker, int32_t x, int32_t y) {
    RastPort* s = bild(kTor);
    // Rows 18 to 35 are read below, so a lower picture can't be used.
    if (!s || !ticker || s->bitmap->height < 36) return;
    for (int32_t j = 0; j < 18; ++j)
        for (int32_t i = 0; i < 18; ++i) {
            const uint16_t c = uint16_t(Get_Pixel(s, i, 18 + j));
            // Colour 0 counts as transparent. The edges are tested here because the pixel is
            // written straight into the ticker's memory, without a blit that could clip it.
            if (!c || x + i < 0 || y + j < 0 || x + i >= TV_Ticker_W || y + j >= TV_Ticker_H) continue;
            uint16_t* p = reinterpret_cast<uint16_t*>(ticker->bitmap->plane) + (y + j) * ticker->bitmap->width + x + i;
            Blend_Pixel(c, p, 8);
        }
}

// Saves a picture's pixels to a work file and reads them back; the screen goes through a
// picture of its own, since its pixels are the display's.
void sichern(const char* name, RastPort* rp) {
    // Uses the size of the picture itself, so zuruecklesen needs a target of the same dimensions.
    // Only the copy made for the screen is freed; other pictures stay with the caller.
    if (!rp) return;
    RastPort* copy = rp == ScreenRP ? Open_Lock_RP(640, 480, tiefe()) : rp;
    if (copy != rp && copy) Blit(rp, 0, 0, 640, 480, copy, 0, 0);
    if (copy && Lock_RP(copy)) {
        Save_Tmp(name, copy->bitmap->plane, copy->bitmap->row_bytes * copy->bitmap->height);
        Unlock_RP(copy);
    }
    if (copy && copy != rp) Free_RP(copy);
}

void zuruecklesen(const char* name, RastPort* rp) {
    if (!rp) return;
    RastPort* copy = rp == ScreenRP ? Open_Lock_RP(640, 480, tiefe()) : rp;
    if (copy && Lock_RP(copy)) {
        const int read = Load_Tmp(name, copy->bitmap->plane, copy->bitmap->row_bytes * copy->bitmap->height);
        Unlock_RP(copy);
        // The screen is overwritten only if the file could be read; otherwise the empty copy would
        // replace what is shown.
        if (read && copy != rp) Blit(copy, 0, 0, 640, 480, rp, 0, 0);
    }
    if (copy && copy != rp) Free_RP(copy);
}

void ticker_zeigen(RastPort* ticker) {
    if (ticker && ScreenRP) Blit(ticker, 0, 0, TV_Ticker_W, TV_Ticker_H, ScreenRP, TV_Ticker_X, TV_Ticker_Y);
}

// Plays the stored scene of a chance in the middle of the ticker; every picture is parked in
// the temporary folder meanwhile, since the 3-D world takes their memory.
void szene_spielen(RastPort*& ticker, RastPort*& ground, const char* title) {
    sichern("HG.tmp", ticker);
    sichern("GHG.tmp", BackgroundRP);
    sichern("RHG.tmp", Background2RP);
    sichern("SHG.tmp", ScreenRP);
    const TV_Szenen_Daten& d = TV_Szene_Aktuell;
    TV_Torszene(g_heim, g_gast, d.tore_heim, d.tore_gast, title, d.minute);
    // Opens the two background pictures again if the scene gave them up, since zuruecklesen skips
    // a null target.
    hintergrund_laden();
    for (RastPort** rp : {&ticker, &ground})
        if (*rp) *rp = Free_RP(*rp);
    ticker = Open_Lock_RP(TV_Ticker_W, TV_Ticker_H, tiefe());
    ground = Open_Lock_RP(TV_Ticker_W, TV_Ticker_H, tiefe());
    zuruecklesen("HG.tmp", ticker);
    zuruecklesen("GHG.tmp", BackgroundRP);
    zuruecklesen("RHG.tmp", Background2RP);
    zuruecklesen("SHG.tmp", ScreenRP);
    // The ground has no work file of its own. It is cut out of the restored work picture again,
    // just as Spiel_Ticker made it.
    if (ground && Background2RP) Blit(Background2RP, TV_Ticker_X, TV_Ticker_Y, TV_Ticker_W, TV_Ticker_H, ground, 0, 0);
}

}  // namespace

// The old logo is stopped first, and the new one starts only after the background is loaded and
// shown, because its frames are composed with that background.
void TV_Bericht_Start(int32_t flag) {
    logo_anhalten();
    if (flag && !Einstellungen[24]) Video_Abspielen(15);
    if (!Optionen_Sound[3]) CD_Play_Track(3);
    hintergrund_laden();
    zeigen();
    logo_starten();
}

// Without a list the page only waits for input. An invalid club loses its crest and an invalid
// player his picture and line, while the other entries are still drawn.
void Elf_Des_Tages(const TV_Elf_Eintrag* eleven) {
    Set_Pointer(StdPointer);
    if (!hintergrund_laden()) return;
    RastPort* rp = Background2RP;
    if (eleven) {
        Font* big = gross_oeffnen();
        if (big) Set_Font(rp, big, 16, 1);
        Print_Centered_At(rp, "Die Elf des Tages", 320, 28, farbe(27));
        gross_schliessen(rp, big);
        Set_Font(rp, Helv08, 16, 1);
        for (int i = 0; i < 11; ++i) {
            const TV_Elf_Eintrag& e = eleven[i];
            if (e.verein < Anzahl_Teams) Draw_Wappen(e.verein, rp, kElfX[i], kElfY[i]);
            if (e.spieler >= Anzahl_Spieler) continue;
            Draw_SpieKo(e.spieler, rp, kElfX[i] + 58, kElfY[i], 54, 56);
            char line[96];
            // The two lowest status bits choose one of the texts 629 to 632; a status of 6 gives 6
            // & 3 = 2 and so text 631.
            std::snprintf(line, sizeof line, "%s %s", Spieler_Name_Text(e.spieler), Text(629 + (Spieler_Status[e.spieler] & 3)));
            Print_Centered_At(rp, line, kElfX[i] + 58, kElfY[i] + 60, farbe(27));
        }
        leiste(rp);
        zeigen();
    }
    warten("eleven of the day");
    Show_Busy_Pointer();
}

void Spieltag_Uebersicht(const char* title, int32_t count1, int32_t count2, int32_t spectators, int32_t goals) {
    if (!hintergrund_laden()) return;
    RastPort* rp = Background2RP;
    {
        Font* big = gross_oeffnen();
        if (big) Set_Font(rp, big, 16, 1);
        Print_Centered_At(rp, title ? title : "", 320, 28, farbe(27));
        static const int32_t kPanel[4][2] = {{78, 106}, {340, 106}, {78, 236}, {340, 236}};
        // The four panels, pictures 540 to 543, are needed on this page only and are freed at once
        // instead of being kept like those of bild.
        for (int k = 0; k < 4; ++k)
            if (RastPort* p = Load_Gfx(540 + k)) {
                Blit(p, 0, 0, 216, 112, rp, kPanel[k][0], kPanel[k][1]);
                Free_RP(p);
            }
        char text[32];
        std::snprintf(text, sizeof text, "%d", count1);
        Print_Right(rp, text, 265, 170, farbe(27));
        std::snprintf(text, sizeof text, "%d", count2);
        Print_Right(rp, text, 530, 170, farbe(27));
        Print_Text(rp, "Zuschauer", 85, 239, farbe(27));
        Print_Right(rp, tausender(spectators).c_str(), 265, 298, farbe(27));
        Print_Text(rp, "Tore", 348, 240, farbe(27));
        std::snprintf(text, sizeof text, "%d", goals);
        Print_Right(rp, text, 530, 298, farbe(27));
        gross_schliessen(rp, big);
        leiste(rp);
        zeigen();
    }
    warten("summary");
}

void TV_Zeile_Text(const TV_Zeile& z, char* text, int32_t size) {
    // An unknown kind leaves the text empty, and Ereignis_Liste skips it.
    text[0] = 0;
    // Lines of the away side are shifted by 244, which gives the list two columns: the text of a
    // home line starts at 22, that of an away line at 266.
    const int32_t x = z.seite * 244;
    const char* name = name_von(z.spieler);
    switch (z.art) {
    case 1:
    case 2: {
        // The name in brackets is the second player if there is one, otherwise the kind of chance
        // for a free kick or penalty, otherwise dashes.
        const char* second = z.spieler2 < Anzahl_Spieler ? name_von(z.spieler2)
                             : z.chance == 3                 ? "Freisto\xE1"
                             : z.chance == 4                 ? "Elfmeter"
                                                             : "---";
        std::snprintf(text, size_t(size), "@TL%4d%d:%d@TL%4d%s (%s) @TR%4d%d.Min.", x + 22, z.tore_heim, z.tore_gast,
                      x + 52, name, second, x + 240, z.minute);
        break;
    }
    case 3: std::snprintf(text, size_t(size), "@TL%4dGelbe Karte %s @TR%4d%d.Min.", x + 22, name, x + 240, z.minute); break;
    case 4: std::snprintf(text, size_t(size), "@TL%4dRote Karte %s @TR%4d%d.Min.", x + 22, name, x + 240, z.minute); break;
    case 5: std::snprintf(text, size_t(size), "@TL%4dGelb-Rote Karte %s @TR%4d%d.Min.", x + 22, name, x + 240, z.minute); break;
    default: break;
    }
}

void Ereignis_Liste(RastPort* ticker, RastPort* ground) {
    if (!ticker) return;
    // The list area (68, 149) of the screen, in the ticker picture.
    if (ground) Blit(ground, 0, 149 - TV_Ticker_Y, 506, 120, ticker, 0, 149 - TV_Ticker_Y);
    Set_Font(ticker, Helv08, 16, 1);
    const int32_t first = TV_Zeilen_Anzahl > 12 ? TV_Zeilen_Anzahl - 12 : 0;
    for (int32_t i = first; i < TV_Zeilen_Anzahl; ++i) {
        char text[200];
        TV_Zeile_Text(TV_Zeilen[i], text, sizeof text);
        if (text[0]) Print_Layout(ticker, text, 0, 43 + 10 * (i - first), farbe(27), nullptr);
    }
}

// Puts the panel together off screen on a fresh piece of background, which removes the old digits,
// and then shows it in one blit.
void Spielstand_Zeigen(int32_t home, int32_t away) {
    if (!ScreenRP || !BackgroundRP) return;
    RastPort* panel = Open_Lock_RP(260, 56, tiefe());
    if (!panel) return;
    Blit(BackgroundRP, 190, 54, 260, 56, panel, 0, 0);
    char text[16];
    std::snprintf(text, sizeof text, "%d:%d", home, away);
    if (RastPort* digits = bild(kZiffern)) {
        // Each character advances 31 pixels, so half of that, rounded to 16, is taken off the
        // middle per character: "2:1" starts at 130 - 48 = 82 and ends near 175.
        int32_t x = 130 - 16 * int32_t(std::strlen(text));
        for (const char* c = text; *c; ++c, x += 31) {
            // The digits lie 33 pixels apart with the colon after the nine, at 330; a 7 is taken
            // from 231.
            const int32_t sx = *c == ':' ? 330 : *c >= '0' && *c <= '9' ? 33 * (*c - '0') : -1;
            if (sx >= 0) Blit_Transp(digits, sx, 0, 31, 48, panel, x, 4, 0);
        }
    }
    Blit(panel, 0, 0, 260, 56, ScreenRP, 190, 54);
    Free_RP(panel);
}

void Spiel_Ticker(const char* title, int32_t number, uint16_t home, uint16_t away, int32_t length) {
    g_heim = home, g_gast = away;
    if (!hintergrund_laden()) {
        // The ticker owns the event list, so it is freed even when nothing can be shown.
        if (TV_Ereignisse) M_Free(TV_Ereignisse);
        TV_Ereignisse = nullptr;
        TV_Ereignisse_Anzahl = 0;
        return;
    }
    RastPort* rp = Background2RP;
    HOST_LOG("match", Debug, "TV report's match ticker of clubs %d and %d starts", int(home), int(away));
    for (Bild b : {kTor, kGelb, kRot}) bild(b);
    if (rp) {
        static const int32_t kHell[7][4] = {{84, 116, 476, 10}, {84, 154, 476, 4},  {84, 284, 476, 62},
                                            {68, 116, 16, 230}, {560, 116, 16, 230}, {314, 126, 14, 28},
                                            {314, 158, 14, 126}};
        for (const auto& a : kHell) Brighten_Area(rp, a[0], a[1], a[2], a[3], 70);
        Set_Font(rp, Helv08, 16, 1);
        char line[200];
        std::snprintf(line, sizeof line, "%s ( %s )", title ? title : "", tausender(number).c_str());
        Print_Centered_At(rp, line, 320, 360, farbe(27));
        if (home < Anzahl_Teams) Draw_Wappen_Klein(home, rp, 84, 288), Draw_Wappen(home, rp, 140, 52);
        if (away < Anzahl_Teams) Draw_Wappen_Klein(away, rp, 84, 316), Draw_Wappen(away, rp, 450, 52);
        Print_Centered_At(rp, Team_Name_Text(home), 200, 128, farbe(27));
        Print_Centered_At(rp, Team_Name_Text(away), 440, 128, farbe(27));
        if (RastPort* s = bild(kSkala)) Blit(s, 0, 0, 443, 12, rp, 116, 308);
        for (int32_t m = 0; m <= length; m += 5) {
            char label[8];
            std::snprintf(label, sizeof label, "%d", m);
            // The same 3.6 pixels a minute as minute_x, here in screen coordinates: minute 45
            // gives 9 * 18 + 116 = 278. In the ticker picture that is 162 + 48 = 210, and adding
            // TV_Ticker_X gives 278 again. Scale and cursor only agree while both keep this ratio
            // and origin.
            const int32_t mx = m / 5 * 18 + 116;
            Print_Text(rp, label, mx - int32_t(Text_Width(Helv08, label)) / 2, 311, farbe(27));
            Bar(rp, mx, 308, 1, 2, farbe(27));
        }
        zeigen();
    }
    // ground keeps the empty ticker area for wiping, ticker is the picture drawn on.
    RastPort* ground = Open_Lock_RP(TV_Ticker_W, TV_Ticker_H, tiefe());
    RastPort* ticker = Open_Lock_RP(TV_Ticker_W, TV_Ticker_H, tiefe());
    if (ground && rp) Blit(rp, TV_Ticker_X, TV_Ticker_Y, TV_Ticker_W, TV_Ticker_H, ground, 0, 0);
    if (ticker && ground) Blit(ground, 0, 0, TV_Ticker_W, TV_Ticker_H, ticker, 0, 0);
    int32_t goals[2] = {0, 0};
    TV_Zeilen_Anzahl = 0;
    Spielstand_Zeigen(0, 0);
    uint8_t manager = Aktueller_Manager;
    // In fast mode the minutes run through without delay, scenes or drawing to the screen. It can
    // start that way through setting 42 if Favorit_Pruefen returns zero, or begin with a button
    // press, and is not left again before the end.
    bool fast = Einstellungen[42] && !Favorit_Pruefen(home, away, 1, manager);
    // Runs four minutes past the length so that events in added time get their turn. An event
    // counts only in the pass of its own minute, so a later one would reach neither score nor
    // list.
    for (int32_t minute = 0; minute <= length + 4; ++minute) {
        if (!fast && Get_Buttons()) fast = true;
        if (!fast && ticker && ground) {
            Blit(ground, 0, 0, TV_Ticker_W, TV_Ticker_H, ticker, 0, 0);
            const int32_t x = minute_x(minute) + 48;
            Bar(ticker, x, 190, 3, 16, farbe(27));
            // Width of the scale still ahead, which is darkened: 443 - 162 = 281 at minute 45.
            // From minute 124 on nothing is left.
            const int32_t rest = 443 - minute * 36 / 10;
            if (rest > 0) Darken_Area(ticker, x, 192, rest, 14, 40);
            Tempo_Delay(7);
            if (Get_Buttons()) fast = true;
        }
        // The whole list is searched every minute, so it need not be sorted by minute; events of
        // the same minute are handled in list order.
        for (int32_t e = 0; e < TV_Ereignisse_Anzahl && TV_Ereignisse; ++e) {
            const TV_Szene& ev = TV_Ereignisse[e];
            if (ev.minute > minute) continue;
            const int32_t side = ev.seite ? 1 : 0;
            // The 18 pixel wide mark starts 9 to the left of the cursor's 48 and so is centred on
            // its minute. Home marks stand at 172, away marks at 208, above and below the cursor.
            const int32_t px = minute_x(ev.minute) + 39, py = side * 36 + 172;
            const bool own = ev.minute == minute;
            // A chance is first announced with its open outcome, then perhaps played as a scene,
            // and only afterwards counted.
            if (own && ev.code) {
                symbol(ticker, kTor, 18, 18, px, py);
                // The announcement shows the score as it would stand after a goal: a home chance
                // at 0:0 reads 1:0, while goals itself stays unchanged.
                int32_t g[2] = {goals[0], goals[1]};
                ++g[side];
                const int32_t kept = TV_Zeilen_Anzahl;
                // The away goals come first in TV_Zeile, hence g[1] before g[0].
                zeile_anhaengen(TV_Zeile{1, ev.code, uint8_t(side), uint8_t(g[1]), uint8_t(g[0]), ev.minute, {0, 0},
                                         ev.spieler1, ev.spieler2});
                if (!fast) {
                    Ereignis_Liste(ticker, ground);
                    ticker_zeigen(ticker);
                    NDelay(50);
                    if (Get_Buttons()) fast = true;
                }
                // Takes the announcement off the list again. A goal adds its own line further
                // down, a missed chance leaves none.
                TV_Zeilen_Anzahl = kept;
                if (!fast && ev.detail) {
                    // Has to be filled before szene_spielen, since TV_Torszene reads side, players
                    // and outcome from here. The score is the one before the chance.
                    TV_Szene_Aktuell = TV_Szenen_Daten{goals[0], goals[1], ev.minute, ev.spieler1, ev.spieler2, side,
                                                       ev.code, ev.tor};
                    szene_spielen(ticker, ground, title);
                }
            }
            // While the ticker runs, its picture is wiped every minute and all events so far have
            // to be drawn again. In fast mode it is not wiped, so an event is drawn only in its
            // own minute.
            if (!fast || own) {
                if (ev.tor) symbol(ticker, kTor, 0, 18, px, py);
                else if (ev.code) marke(ticker, px, py);
                const int32_t cx = minute_x(ev.minute), cy = side * 38;
                if (ev.verwarnt && ev.verwiesen) {
                    // Yellow and red together are drawn 4 pixels apart, so that both can be seen.
                    symbol(ticker, kGelb, 0, 16, cx + 38, cy + 168);
                    symbol(ticker, kRot, 0, 16, cx + 42, cy + 168);
                } else if (ev.verwarnt) {
                    symbol(ticker, kGelb, 0, 16, cx + 38, cy + 168);
                } else if (ev.verwiesen) {
                    symbol(ticker, kRot, 0, 16, cx + 39, cy + 169);
                }
            }
            if (!own) continue;
            // Reached only in the event's own minute, so each goal is counted once although the
            // list is searched every minute.
            if (ev.tor) {
                ++goals[side];
                zeile_anhaengen(TV_Zeile{2, ev.code, uint8_t(side), uint8_t(goals[1]), uint8_t(goals[0]), ev.minute,
                                         {0, 0}, ev.spieler1, ev.spieler2});
            }
            // Both flags together make a yellow-red card, so this case is tested before the single
            // ones.
            const uint8_t card = ev.verwarnt && ev.verwiesen ? 5 : ev.verwiesen ? 4 : ev.verwarnt ? 3 : 0;
            if (card)
                zeile_anhaengen(TV_Zeile{card, 0, uint8_t(side), uint8_t(goals[1]), uint8_t(goals[0]), ev.minute, {0, 0},
                                         ev.spieler1, Kein_Spieler});
        }
        if (!fast) {
            Ereignis_Liste(ticker, ground);
            ticker_zeigen(ticker);
            Spielstand_Zeigen(goals[0], goals[1]);
        }
    }
    Set_Pointer(StdPointer);
    // Fast mode has not shown anything since it began, so list, ticker and score are brought to
    // the screen once more before the wait.
    Ereignis_Liste(ticker, ground);
    ticker_zeigen(ticker);
    Spielstand_Zeigen(goals[0], goals[1]);
    warten("match ticker");
    if (TV_Ereignisse) M_Free(TV_Ereignisse);
    TV_Ereignisse = nullptr;
    TV_Ereignisse_Anzahl = 0;
    for (RastPort* p : {ticker, ground})
        if (p) Free_RP(p);
    if (Szene_Aktiv) End_Scene();
    if (BackgroundRP) Load_Gfx_Into(BackgroundRP, 886);
}

// Plays the scene described by TV_Szene_Aktuell; the parameters add only clubs, score and minute.
// Both early returns come before the mode flags are set, so there is nothing to undo on them.
void TV_Torszene(uint16_t home, uint16_t away, int32_t home_goals, int32_t away_goals, const char* title,
                 int32_t minute) {
    (void)title;
    if (Low_Memory_Mode) return;
    Set_Pointer(StdPointer);
    if (!Szenenpuffer_Anlegen()) return;
    // The report's scene mode: the scoreboard only prepares its background for the scene.
    TV_Szenen_Modus = 1;
    Praesentation_Laeuft = 1;
    logo_anhalten();
    Anzeige_Anfordern();
    Anzeige_Zeichnen();
    const TV_Szenen_Daten& d = TV_Szene_Aktuell;
    Szene_Spieler_Vorbereiten(home, away, d.seite, uint16_t(d.schuetze), uint16_t(d.vorlage));
    Szene.Minute = minute;
    Lcg_State = uint32_t(1000 * Random_Range(20, 30));
    Szene.Distanz = uint8_t(Random_Lcg(17, 25));
    Szene_Eintragen(home, away, home_goals, away_goals);
    Szenenpuffer_Ende();
    // The chance kinds are passed on lowered by two, a free kick (3) as 1 and a penalty (4) as 2.
    // The last value is 0 for a goal and 1 for a miss.
    Szene_3D_Zeigen(home, away, 0, d.chance - 2, d.tor ? 0 : 1);
    TV_Szenen_Modus = 0;
    Praesentation_Laeuft = 0;
    Hauptbild_Herstellen();
    if (Szene_Aktiv) End_Scene();
    // The logo was stopped for the scene and gets a newly loaded strip here.
    logo_starten();
    Szenenpuffer_Freigeben();
    if (Background2RP && ScreenRP) {
        leiste(Background2RP);
        zeigen();
    }
}

// What the match day calls: the results display is the report's, and its lines are the
// report's screens.

void Ergebnistafel_Oeffnen(int32_t flag) { TV_Bericht_Start(flag); }

void Ergebnistafel_Schliessen() { TV_Bericht_Freigeben(); }

// Expects 22 values, player before club for each entry, whereas TV_Elf_Eintrag has the club first;
// hence the odd index comes first.
void Elf_Anzeigen(const uint16_t* eleven) {
    TV_Elf_Eintrag entries[11];
    for (int i = 0; i < 11; ++i) entries[i] = TV_Elf_Eintrag{eleven[2 * i + 1], eleven[2 * i]};
    Elf_Des_Tages(entries);
}

void TV_Bericht_Anzeigen(const char* kind, int32_t cautions, int32_t sendings_off, int32_t attendance,
                         int32_t counter) {
    Spieltag_Uebersicht(kind, cautions, sendings_off, attendance, counter);
}

// Works on a copy of TV_Szenen because Spiel_Ticker frees its list with M_Free. If the memory
// can't be had, the count stays 0 and the ticker runs without events.
void TV_Zeile_Anzeigen(const char* text, int32_t attendance, uint16_t home, uint16_t away, int32_t minute) {
    if (TV_Ereignisse) M_Free(TV_Ereignisse);
    TV_Ereignisse = nullptr;
    TV_Ereignisse_Anzahl = 0;
    if (TV_Szenen_Anzahl > 0) {
        TV_Ereignisse = static_cast<TV_Szene*>(M_Alloc(int32_t(sizeof(TV_Szene)) * TV_Szenen_Anzahl));
        if (TV_Ereignisse) {
            std::memcpy(TV_Ereignisse, TV_Szenen, sizeof(TV_Szene) * size_t(TV_Szenen_Anzahl));
            TV_Ereignisse_Anzahl = TV_Szenen_Anzahl;
        }
    }
    Spiel_Ticker(text, attendance, home, away, minute);
}
