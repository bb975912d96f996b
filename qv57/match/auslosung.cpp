// The competitions' presentation screens with the announcer.
#include "match/auslosung.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "league/aufstellung.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "league/tabellen_texte.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "match/interviews.h"
#include "match/sprache.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/effects.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/crests.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/tables.h"
#include "platform/media/sound_fx.h"
#include "platform/system/common.h"
#include "platform/system/files.h"
#include "platform/system/input.h"
#include "platform/system/memory.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// Presents draws and club lists as a 440 x 340 panel over the background, with announcer scripts
// built from numbered templates. Teilnehmer_Zeigen drives the sequence: for each place it redraws
// the list, waits, and speaks the club or the finished pair. Auslosung_Abbruch is the shared stop
// signal, cleared when a presentation starts and set by a right click or an interrupted script.
// The single-club panels use Praesentation_Verzoegerung instead, which a right click shortens for
// the panels that follow. In cup draws the participants' array may be changed, so callers must
// pass the real one and not expect it back untouched.
int16_t Praesentation_Verzoegerung = 350;
const uint8_t Teilnehmer_Hintergruende[15] = {2, 3, 4, 5, 6, 6, 7, 7, 8, 8, 8, 8, 8, 8, 9};
const int8_t Teilnehmer_Name_Sample[15] = {0, 3, 4, 5, 1, 2, 8, 7, -1, -1, -1, -1, -1, -1, 9};
uint8_t Auslosung_Abbruch = 0;

namespace {

// An open place lies above kVereine, so the tests for club < kVereine exclude it too.
constexpr uint16_t kOffen = 4095;
constexpr uint16_t kVereine = 357;
constexpr int32_t kText = 2081;
// Folder number handed to Make_Path with the recording's name.
constexpr int32_t kKomment = 17;

// Only D, %a and %b produce output; the blanks are there for reading and are skipped by
// Auslosung_Skript. Null marks a number without a template.
const char* vorlage(int32_t t) {
    if (t >= 1 && t <= 4) return "D %a D %b";
    if ((t >= 5 && t <= 8) || t == 20) return "D %a";
    if (t >= 9 && t <= 14) return "%a D %b";
    if (t == 15 || t == 17 || t == 18) return "%b D %a D";
    if (t == 16 || t == 19) return "%b D %a";
    if (t == 21 || t == 26) return "D %b";
    if (t == 22 || t == 23 || t == 27 || t == 28 || t == 30 || t == 31) return "D";
    if (t == 24 || t == 25 || t == 29) return "D %b D";
    if (t == 32) return "%a";
    if (t == 33) return "%b";
    return nullptr;
}

int32_t farbe(int n) {
    return int32_t(Colour_Table[n] & 0xFFFF);
}

// A level with the levels above 2 counted one lower.
int32_t ebene(uint16_t club) {
    // Levels 0 to 2 stay, 3 becomes 2 and 4 becomes 3, so levels 2 and 3 count as equal when a
    // draw compares its clubs.
    const int32_t e = Get_Liga_Ebene(club);
    return e > 2 ? e - 1 : e;
}

int32_t staerke(uint16_t club) {
    uint16_t s = 0;
    uint8_t n = 0;
    Mannschaftsstaerke(club, 0xFF, &s, &n);
    return s;
}

// Five times three tempo delays of the draws; a right click ends the wait and the draw.
void warten() {
    // With the stop flag already set the loop does not run at all, so a stopped draw has no
    // further waits.
    for (int32_t i = 0; i < 15 && !Auslosung_Abbruch; ++i) {
        if (Get_Buttons() & 2)
            Auslosung_Abbruch = 1;
        else
            Tempo_Delay(8);
    }
}

// An unknown template gives an empty script and nothing is played. An interruption of the speech
// is turned into the draw's stop flag and then cleared, so that it is not counted again for a
// later script.
void sprechen(int32_t tpl, uint16_t home, uint16_t away) {
    const std::string s = Auslosung_Skript(tpl, home, away);
    if (!s.empty()) Skript_Abspielen(s.c_str());
    if (Sprache_Abgebrochen) Auslosung_Abbruch = 1, Sprache_Abgebrochen = 0;
}

// Waits the presentation delay; a right click shortens the following ones.
void praesentation_warten() {
    // The button is polled every 10 units, 35 times at the starting value of 350. After a right
    // click the value stays at 10 until Teilnehmer_Hintergrund sets it again.
    for (int32_t i = 0; i < Praesentation_Verzoegerung; i += 10) {
        if (Get_Buttons() & 2) {
            Praesentation_Verzoegerung = 10;
            break;
        }
        NDelay(10);
    }
}

// The 18-pixel league field holds the league's level as a figure.
std::string liga_kurz(uint16_t club) {
    // Levels count from 0, the figure shown from 1; anything that is not a club gives an empty
    // field.
    return club < kVereine ? std::to_string(Get_Liga_Ebene(club) + 1) : "";
}

// The 440 x 340 panel over the background, the bars in colour 25 and 27 blended in.
RastPort* panel_grund(RastPort*& bars) {
    RastPort* ground = Open_Lock_RP(440, 340, Screen_Depth);
    bars = Open_Lock_RP(440, 340, Screen_Depth);
    // Either surface may be null here, so callers test both, and they must release whatever was
    // opened.
    if (!ground || !bars) return ground;
    if (BackgroundRP) Blit(BackgroundRP, 100, 60, 440, 340, ground, 0, 0);
    // Both surfaces start with the same pixels, so only what the caller paints into bars
    // afterwards differs when the two are blended.
    Blit(ground, 0, 0, 440, 340, bars, 0, 0);
    return ground;
}

// Draws the club panel: shadowed caption, large crest, shadowed club name.
void verein_panel(const char* caption, const char* line_shadow, const char* line, uint16_t club,
                  int32_t dir) {
    RastPort* bars = nullptr;
    RastPort* ground = panel_grund(bars);
    RastPort* panel = Open_Lock_RP(440, 340, Screen_Depth);
    if (ground && bars && panel && ScreenRP) {
        // Nothing has been painted into bars here, so both inputs of the blend hold the plain
        // background.
        Blende(ground, bars, panel, 0, 0, 2, 11);
        if (Helv13) Set_Font(panel, Helv13, 16, 1);
        char text[256];
        std::snprintf(text, sizeof text, "@TZ0224%s", caption);
        // The shadow is printed first, four pixels right and down, so that the coloured text lies
        // over it.
        Print_Layout(panel, text, 0, 4, kText, nullptr);
        std::snprintf(text, sizeof text, "@TZ0220%s", caption);
        Print_Layout(panel, text, 0, 0, farbe(27), nullptr);
        if (club < kVereine) Draw_Wappen_Gross(club, panel, 92, 50);
        Print_Layout(panel, line_shadow, 0, 320, kText, nullptr);
        Print_Layout(panel, line, 0, 316, farbe(27), nullptr);
        // 100, 60 is the spot where panel_grund took the background from, so the panel fits its
        // surroundings.
        Show_Tabelle(panel, ScreenRP, dir, 100, 60);
        praesentation_warten();
    }
    // Runs even when the drawing was skipped, because some of the three may have been opened.
    for (RastPort* rp : {ground, bars, panel})
        if (rp) Free_RP(rp);
}

}  // namespace

// Turns a template into script words. Template 9, "%a D %b", with home 12 and away 34 gives "L
// E0012 T0009X0001 E0034 ".
std::string Auslosung_Skript(int32_t tpl, uint16_t home, uint16_t away) {
    const char* p = vorlage(tpl);
    if (!p) return "";
    std::string out = "L ";
    char part[32];
    int32_t phrase = 0;
    for (; *p; ++p) {
        if (*p == 'D') {
            // Phrases are numbered from 1 within the template, so the second D of template 15
            // becomes T0015X0002.
            std::snprintf(part, sizeof part, "T%04dX%04d ", static_cast<int>(tpl),
                          static_cast<int>(++phrase));
            out += part;
        } else if (*p == '%' && (p[1] == 'a' || p[1] == 'b')) {
            std::snprintf(part, sizeof part, "E%04d ", static_cast<int>(p[1] == 'a' ? home : away));
            out += part;
            // Steps over the letter; the loop itself steps over the percent sign.
            ++p;
        }
    }
    return out;
}

// Returns how many entries of out were filled, four at most. Draw 3 with competition 0, round 2
// and mode 1 gives g35z1, g39z1, g50z1 and g35z2.
int32_t Ansage_Samples(int32_t d, int32_t competition, int32_t round, int32_t mode, Ansage_Sample out[5]) {
    int32_t n = 0;
    char name[32];
    auto add = [&](int32_t number, int32_t which) {
        std::snprintf(name, sizeof name, "g%dz%d.wav", static_cast<int>(number), static_cast<int>(which));
        // Every announcer recording lies in the commentary folder.
        out[n++] = {name, kKomment};
    };
    add(32 + d, 1);
    const int32_t offset = competition >= 0 && competition < 15 ? Teilnehmer_Name_Sample[competition] : -1;
    if (offset >= 0) add(39 + offset, 1);
    // Draws 5 and 6 leave the round out; in mode 1 the round recordings start at 49, otherwise at
    // 56.
    if (round > 0 && d < 5) add(mode == 1 ? 48 + round : 55 + round, 1);
    // These openings have a second part, which has to come after the names and the round.
    if (d == 3 || d == 5 || d == 6) add(32 + d, 2);
    return n;
}

// Draws places first to last, both included. In mode 2 even places go left and odd ones right, so
// first must be even or the pairs would be torn across rows.
void Teilnehmer_Liste(int32_t record, const char* title, int32_t row_step, const uint16_t* clubs,
                      int32_t mode, int32_t first, int32_t last) {
    (void)record;
    RastPort* bars = nullptr;
    RastPort* ground = panel_grund(bars);
    RastPort* panel = Open_Lock_RP(440, 340, Screen_Depth);
    if (ground && bars && panel && ScreenRP && clubs) {
        Bar(bars, 0, 0, 440, 16, farbe(27));
        // The lower bar closes the list after row_step rows of 60 pixels. Five rows put it at y
        // 320, and with its height of 16 it still fits the 340-pixel panel.
        Bar(bars, 0, row_step * 60 + 20, 440, 16, farbe(27));
        for (int32_t s = first; s <= last; ++s) {
            if (mode == 2) {
                // Places 2 and 3 with first 0 are row 1, which puts their bars at 20 + 60 + 23 =
                // 103.
                const int32_t y = 20 + 60 * ((s - first) / 2) + 23;
                const bool odd = s & 1;
                Bar(bars, odd ? 422 : 0, y, 18, 14, farbe(25));
                Bar(bars, odd ? 292 : 20, y, 128, 14, farbe(25));
            } else {
                const int32_t y = 20 + 60 * (s - first) + 23;
                Bar(bars, 178, y, 18, 14, farbe(25));
                Bar(bars, 200, y, 128, 14, farbe(25));
            }
        }
        // Text and crests are drawn after the blend so that they stay at full strength.
        Blende(ground, bars, panel, 0, 0, 2, 11);
        if (Helv09) Set_Font(panel, Helv09, 16, 1);
        char text[256];
        std::snprintf(text, sizeof text, "@TZ0220%s", title ? title : "");
        Print_Layout(panel, text, 0, 4, kText, nullptr);
        for (int32_t s = first; s <= last; ++s) {
            const uint16_t club = clubs[s];
            char name[64] = {};
            // An open place gets this text, no league figure and no crest.
            if (club == kOffen)
                std::snprintf(name, sizeof name, "Wird noch ermittelt");
            else
                Get_Verein_Name(name, uint16_t(club | Neuer_Text));
            const std::string kurz = club == kOffen ? "" : liga_kurz(club);
            int32_t y;
            if (mode == 2) {
                const bool odd = s & 1;
                y = 20 + 60 * ((s - first) / 2);
                if (club < kVereine) Draw_Wappen(club, panel, odd ? 230 : 154, y);
                // The right column mirrors the left, with the name before the league figure, so
                // the format and the order of its two arguments must change together.
                std::snprintf(text, sizeof text, odd ? "@TL0296%s@TL0426%s" : "@TL0004%s@TL0024%s",
                              odd ? name : kurz.c_str(), odd ? kurz.c_str() : name);
            } else {
                y = 20 + 60 * (s - first);
                if (club < kVereine) Draw_Wappen(club, panel, 120, y);
                std::snprintf(text, sizeof text, "@TL0184%s@TL0204%s", kurz.c_str(), name);
            }
            Print_Layout(panel, text, 0, y + 24, kText, nullptr);
        }
        // Returns without waiting; Teilnehmer_Zeigen sets the pace itself.
        Show_Tabelle(panel, ScreenRP, 0, 100, 60);
    }
    for (RastPort* rp : {ground, bars, panel})
        if (rp) Free_RP(rp);
}

void Teilnehmer_Zeigen(int32_t record, const char* title, int32_t competition, int32_t mode, int32_t round,
                       uint16_t* clubs, int32_t count) {
    if (!clubs) return;
    char* buffer = static_cast<char*>(M_Alloc(200));
    if (!buffer) return;
    Auslosung_Abbruch = 0;
    // A competition outside the table uses background 2.
    const int32_t n = competition >= 0 && competition < 15 ? Teilnehmer_Hintergruende[competition] : 2;
    std::snprintf(Hintergrund_Name, sizeof Hintergrund_Name, "teiln_%d.all", static_cast<int>(n));
    if (BackgroundRP) {
        Load_Gfx_Into(BackgroundRP, 889 + n);
        if (ScreenRP) Blit(BackgroundRP, 0, 0, 640, 480, ScreenRP, 0, 0);
        if (Background2RP) Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
    }
    // Without a screen (the new game's first draws before the display opens) nothing is shown.
    if (!ScreenRP) {
        M_Free(buffer);
        return;
    }
    // The opening announcement; the sound array's start gives no voice, so it ends at once.
    Ansage_Sample samples[5];
    const int32_t k = Ansage_Samples(Random_Range(0, 6), competition, round, mode, samples);
    int32_t slots[5];
    for (int32_t i = 0; i < k; ++i)
        slots[i] = Load_Digi_Sample(Make_Path(samples[i].name.c_str(), samples[i].folder));
    // A right button held at this point skips the whole presentation loop.
    if (Get_Buttons() & 2) Auslosung_Abbruch = 1;
    for (int32_t i = 0; i < k; ++i)
        if (slots[i] >= 0) Free_Digi_Sample(slots[i]);
    Tempo_Delay(8);
    // An invalid record counts as having no paired draw, so its clubs are announced one by one.
    const uint8_t flags = record >= 0 && record < Anzahl_Wettbewerbe ? Wettbewerbe[record][WB::Flags] : 0;
    for (int32_t s = 0; s < count && !Auslosung_Abbruch; ++s) {
        buffer[0] = 0;
        if (mode == 2) {
            // The window slides once five rows are full: places 0 to 9 start at 0, place 10 starts
            // at (10 - 8) & ~1 = 2. Clearing the lowest bit keeps first even, as Teilnehmer_Liste
            // needs.
            Teilnehmer_Liste(record, title, std::min<int32_t>(s / 2 + 1, 5), clubs, 2,
                             std::max(0, (s - 8) & ~1), s);
            warten();
            const bool pair = s & 1;
            // At an even place the pair is incomplete and both variables hold the same club; the
            // comparisons below wait for the odd place.
            uint16_t home = clubs[pair ? s - 1 : s], away = clubs[s];
            int32_t lh = 0, la = 0, sh = 0, sa = 0;
            if (pair) {
                lh = home < kVereine ? ebene(home) : 0, la = away < kVereine ? ebene(away) : 0;
                // For example, home level 0 against away level 2 is turned round. The swap is made
                // in the caller's array, so the pairing itself changes, and the list is drawn
                // again to show it.
                if (la > 1 && lh < 2 && competition == POKAL) {
                    std::swap(clubs[s - 1], clubs[s]);
                    std::swap(home, away);
                    std::swap(lh, la);
                    Teilnehmer_Liste(record, title, std::min<int32_t>(s / 2 + 1, 5), clubs, 2,
                                     std::max(0, (s - 8) & ~1), s);
                }
                sh = home < kVereine ? staerke(home) : 0, sa = away < kVereine ? staerke(away) : 0;
            }
            // An open place is shown but not spoken.
            if (clubs[s] >= kVereine) continue;
            if (!(flags & 0x02)) {  // no paired draw: each club on its own
                sprechen(33, clubs[s], clubs[s]);
                continue;
            }
            // The first club of a pair is not announced alone; the script at the odd place names
            // both.
            if (!pair || home >= kVereine) continue;
            const int32_t tpl = Random_Range(9, 19);
            // Levels above 3 must take the general template, because the script below has room for
            // one digit and the level templates end at 8.
            if (lh > 3 || la > 3 || Random_Range(0, 2) < 2) {
                sprechen(tpl, home, away);
            } else {
                // Joins the first phrase for the home level with the second phrase for the away
                // level. Levels 1 and 2 give T0002X0001 or T0006X0001 for the home club and
                // T0003X0002 for the away club.
                std::snprintf(buffer, 200, "L T000%dX0001 E%04d T000%dX0002 E%04d ",
                              static_cast<int>(lh + (Random_Range(0, 2) == 0 ? 1 : 5)),
                              static_cast<int>(home), static_cast<int>(la + 1), static_cast<int>(away));
                Skript_Abspielen(buffer);
            }
            int32_t phrase = 0;
            static const int32_t kNah[3] = {22, 23, 31}, kSehr_Nah[4] = {21, 24, 25, 26};
            // Each test below makes its own random draw and overwrites the phrase chosen before
            // it, so the order of the lines is their priority, the last one winning.
            if (Random_Range(0, 2) == 0 && std::abs(sh - sa) < 4) phrase = kNah[Random_Range(0, 2)];
            if (Random_Range(0, 2) == 0 && sa < sh + 10) phrase = 20;
            if (Random_Range(0, 2) == 0 && sa < sh + 20) phrase = 30;
            if (Random_Range(0, 2) == 0 && sa < sh + 5) phrase = kSehr_Nah[Random_Range(0, 3)];
            // Two top-level clubs with a combined strength above 160 can get phrase 27 or 28.
            if (Random_Range(0, 2) == 0 && lh == 0 && la == 0 && sh + sa > 160 && Random_Range(0, 1))
                phrase = 27 + Random_Range(0, 1);
            // This remark needs an away club from a higher level that is at most 15 points
            // stronger.
            if (Random_Range(0, 2) == 0 && la < lh && sa <= sh + 15 && Random_Range(0, 1)) phrase = 29;
            // One more random draw decides whether the chosen remark is spoken; 0 means that none
            // was chosen.
            if (phrase && Random_Range(0, 1)) sprechen(phrase, home, away);
        } else {
            // Shows the last five places at most: place 6 lists 2 to 6.
            Teilnehmer_Liste(record, title, std::min<int32_t>(s + 1, 5), clubs, 1, std::max(0, s - 4), s);
            warten();
            if (clubs[s] < kVereine) sprechen(32, clubs[s], clubs[s]);
        }
    }
    M_Free(buffer);
    Set_Pointer(StdPointer);
}

// Prepares the same name twice, four pixels apart, as shadow and text for verein_panel; a number
// that is not a club leaves the name empty.
void Verein_Praesentieren(const char* title, const char* text, uint16_t club) {
    char caption[200], name[64] = {}, a[128], b[128];
    std::snprintf(caption, sizeof caption, "%s %s", text ? text : "", title ? title : "");
    if (club < kVereine) Get_Verein_Name(name, uint16_t(club | Neuer_Text));
    std::snprintf(a, sizeof a, "@TZ0224%s", name);
    std::snprintf(b, sizeof b, "@TZ0220%s", name);
    verein_panel(caption, a, b, club, 0);
}

// Shows two panels in turn, the relegated club first. The loop index is also handed on as the
// panel's direction value, so the two are shown with different values.
void Auf_Absteiger_Zeigen(const char* league, uint16_t relegated, uint16_t promoted) {
    const char* captions[2] = {"Absteiger", "Aufsteiger"};
    const uint16_t clubs[2] = {relegated, promoted};
    for (int i = 0; i < 2; ++i) {
        char name[64] = {}, a[160], b[160];
        if (clubs[i] < kVereine) Get_Verein_Name(name, uint16_t(clubs[i] | Neuer_Text));
        std::snprintf(a, sizeof a, "@TL0008%s@TR0440%s", league ? league : "", name);
        std::snprintf(b, sizeof b, "@TL0004%s@TR0436%s", league ? league : "", name);
        verein_panel(captions[i], a, b, clubs[i], i);
    }
}

void Teilnehmer_Hintergrund(int32_t index) {
    // Also ends the shortening that a right click left behind.
    Praesentation_Verzoegerung = 50;
    if (BackgroundRP && index >= 0 && index < 4) {
        Load_Gfx_Into(BackgroundRP, 890 + index);
        if (ScreenRP) Blit(BackgroundRP, 0, 0, 640, 480, ScreenRP, 0, 0);
    }
    Wait_Key_Taken();
}

void TV_Ergebnisse_Sprechen(int32_t record) {
    // A record without a participants' array has nothing to present.
    if (record < 0 || record >= Anzahl_Wettbewerbe || !Wettbewerb_Liste[record].Teilnehmer) return;
    const int16_t kind = Wettbewerb_Art_Von(record);
    const int32_t round = Get_Wettbewerb_Zaehler(record);
    const int32_t first = Runden_Beginn(record, round);
    // The field halves with each round: 64 entrants in round 2 leave 64 >> 2 = 16 places.
    const int32_t teams = Wettbewerbe[record][WB::Anzahl] >> std::clamp(round, 0, 7);
    if (first < 0 || teams <= 0) return;
    const char* name = Text(Runden_Name(record, round));
    // The round is passed one higher because 0 means no round in the announcement. The pointer
    // leads into the stored participants, so a cup swap is kept.
    Teilnehmer_Zeigen(record, name ? name : "", kind, 2, round + 1,
                      Wettbewerb_Liste[record].Teilnehmer + first, teams);
}
