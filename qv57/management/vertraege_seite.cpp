// The contracts table of the squad, the contract dialog with its insurance levels and the player
// bonus panel the offers screen shares.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/welt.h"
#include "management/angebot.h"
#include "management/transfer_daten.h"
#include "management/vereinsinfo.h"
#include "management/vertraege.h"
#include "platform/archives/portraits.h"
#include "platform/display/blit.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/calculator.h"
#include "platform/kit/clock_symbols.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/tables.h"
#include "platform/kit/text_buttons.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/system/shell.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

namespace {

// Draws the table rows into an off-screen picture of 440 x 340 that is copied to the screen at
// 100, 60, while the dialog and the bonus panels are painted straight onto ScreenRP.
// Get_Tabelle_Vertrage has to come first, because it fills Vertragsdialog and remembers the
// picture that Vertraege_Neu_Zeichnen repaints. A click goes through Vertraege_Zeile_Waehlen to
// Vertrag_Dialog, which runs its own input loop until the player cancels or makes an offer. What
// is being negotiated lives in the shared Vertragsdialog, and dialog_index tells the redraw
// helpers whose contract is open. Vertraege_Freigeben ends the screen's use of its pictures.
constexpr int32_t kWeiss = 0xFFFF, kWarnung = 0xF800, kGrund = 0x18C3, kRand = 0x8410, kMarke = 0x4208;
constexpr int32_t kZeilen = 6, kZeilenHoehe = 50, kErsteY = 20;
// The value boxes and most click areas are computed from these origins. The duration box at 416,
// 156 and the button positions are plain numbers, so moving a panel means changing them as well.
constexpr int32_t kPanelY = 80, kBonusX = 100, kDialogX = 322, kPanelW = 218, kPanelH = 286;

// The index is shared with the bonus bytes and with the kind passed to Praemie_Betrag, so the
// order here must match the order of the stored values.
const char* const kZeilenNamen[7] = {"Tore",      "Punkte",     "Auflauf",    "Meister",
                                     "Platz 2-5", "Platz 6-10", "Klassenerh."};
// The four insurers, cheapest first.
const char* const kVersicherer[4] = {"Rhein-Ruhr Sport", "Hanse Versicherung", "Alpina Assekuranz",
                                     "Germania Gold"};

Button dialog_knoepfe[2] = {{"Abbruch", 346, 335, 1, 0, 0}, {"Angebot", 444, 335, 1, 0, 0}};
// The squad-wide panel lies at 210, 80; its buttons below its rows.
constexpr int32_t kMannschaftX = 210;
Button mannschaft_knoepfe[2] = {{"Abbruch", 234, 385, 1, 0, 0}, {"Angebot", 356, 385, 1, 0, 0}};

RastPort* tabelle = nullptr;    // the table picture while the screen is open
RastPort* portraets = nullptr;  // the strip of 44 x 48 portraits, one per squad slot

const char* money(char* buffer, int32_t amount) {
    return Format_Money(buffer, amount, 0x180, "");
}

void layout(RastPort* rp, const char* text, int32_t y, int32_t colour) {
    Print_Layout(rp, text, 0, y, colour, nullptr);
}

// Fills first and then lays four one-pixel lines on the outermost pixels, so the border lies
// inside w x h.
void frame(RastPort* rp, int32_t x, int32_t y, int32_t w, int32_t h) {
    Bar(rp, x, y, w, h, kGrund);
    Bar(rp, x, y, w, 1, kRand), Bar(rp, x, y + h - 1, w, 1, kRand);
    Bar(rp, x, y, 1, h, kRand), Bar(rp, x + w - 1, y, 1, h, kRand);
}

// The months of the row's contract word follow the line-up entry's.
void abgleichen(uint8_t* entry, uint16_t pl) {
    // The months sit in bits 9 to 14 of the contract word. An entry of 255 leaves the word alone,
    // as does a player number out of range or a value that already agrees.
    const int32_t months = entry[AEV::Monate];
    if (months == 255 || pl >= Anzahl_Spieler || int32_t(Spieler_Vertrag[pl] >> 9 & 63) == months) return;
    // Months the six bits cannot hold are not cut into a wrong contract: the word stays and the
    // error is noted.
    if (months > 63) {
        Program_Error(99);
        return;
    }
    // The old six bits are cleared before the new ones are put in, which keeps the height in bits
    // 0 to 4 and the remaining bits. With 24 months the field becomes 24 << 9 = 0x3000.
    Spieler_Vertrag[pl] = (Spieler_Vertrag[pl] & ~(63u << 9)) | uint32_t(months) << 9;
}

}  // namespace

// Starts at x 1 and is 438 wide, so that clearing a row spares the left and right border of the
// 440 pixel picture.
void Vertraege_Zeile_Hintergrund(RastPort* rp, int32_t row) {
    if (rp) Bar(rp, 1, kErsteY + row * kZeilenHoehe, 438, kZeilenHoehe, kGrund);
}

// The index is the place in the squad from 0 to 23, not the visible row; y is where that row
// starts in the picture. Drawing also writes data: abgleichen may update the player's contract
// word first. A slot without a valid player is left as the cleared background.
void Vertraege_Zeile_Zeigen(RastPort* rp, int32_t index, int32_t y) {
    const Vertragsdialog_Daten& d = Vertragsdialog;
    const int32_t m = Aktueller_Manager;
    const int32_t slot = d.erster_slot + index;
    // The low 12 bits of a slot are the player number. The upper bits are flags, and at least one
    // of the top two must be set for the shirt number to be shown instead of a dash.
    const uint16_t word = Kader_Slots[slot], pl = word & 0x0FFF;
    if (pl >= Anzahl_Spieler || m > 4) return;
    uint8_t* entry = Aufstellung[m][index];
    abgleichen(entry, pl);
    char line[300], a[32], number[16];
    if (word & 0xC000)
        std::snprintf(number, sizeof number, "%d", (Spieler_Nummer[pl] & 31) + 1);
    else
        std::snprintf(number, sizeof number, "-");
    Set_Font(rp, Helv09, 16, 1);
    std::snprintf(line, sizeof line, "@TR0058%s@TL0070%s", number, Spieler_Name_Text(pl));
    layout(rp, line, y + 3, kWeiss);
    Draw_Spieler_Icon3(rp, word, 180, y + 3, 0);
    std::snprintf(line, sizeof line, "@TL0224Aktuelles Gehalt:@TR0436%s",
                  money(a, Feld_I32(entry + AEV::Gehalt)));
    layout(rp, line, y + 3, kWeiss);
    Draw_Record_Icon(rp, entry, 48, y + 17);
    Draw_Spieler_Icon2(rp, pl, 103, y + 33);
    Draw_Spieler_Icon1(rp, pl, 119, y + 33);
    // The strip is indexed by squad place. If it could not be allocated, the portrait is drawn
    // directly, so the row looks complete either way.
    if (portraets)
        Blit(portraets, 44 * index, 0, 44, 48, rp, 0, y + 1);
    else
        Draw_SpieKo(pl, rp, 0, y + 1, 44, 48);
    // Five bits give 0 to 31, hence heights from 168 to 199 cm.
    std::snprintf(line, sizeof line, "@TR0105%d cm.", 168 + int(Spieler_Vertrag[pl] & 31));
    layout(rp, line, y + 19, kWeiss);
    Draw_Training_Marks(rp, 112, y + 19, pl, 0, 0, 0);
    const int32_t months = entry[AEV::Monate];
    char duration[32];
    // 62 is the highest number shown as months; 63 and above are displayed as a loan.
    if (months < 63)
        std::snprintf(duration, sizeof duration, "%d Monate", months);
    else
        std::snprintf(duration, sizeof duration, "geliehen");
    std::snprintf(line, sizeof line, "@TL0224Vertragsdauer:@TR0436%s", duration);
    layout(rp, line, y + 19, Vertrag_Gesperrt(entry) ? kWarnung : kWeiss);
    // Three skills of seven bits each are packed at bits 14, 7 and 0.
    const uint32_t skills = Spieler_Skills[pl];
    char name[32];
    // The age is kept as five bits above a base of 16, so a stored 9 is shown as 25. The position
    // name is limited to 26 pixels because the age follows closely.
    std::snprintf(line, sizeof line, "@TL0048%s@TR0099%d J.@TL0136%02d\x20%02d\x20%02d",
                  Positionsname(name, int32_t(Spieler_Status[pl] & 3), rp, 26),
                  int(Spieler_Status[pl] >> 21 & 31) + 16, int(skills >> 14 & 0x7F), int(skills >> 7 & 0x7F),
                  int(skills & 0x7F));
    layout(rp, line, y + 35, kWeiss);
    Spieler_Staerke_Zeigen(rp, 193, y + 35, word);
    Set_Font(rp, Helv09, 16, 1);
    const uint8_t ins = entry[AEV::Versicherung];
    if (ins) {
        // Bit 0x40 of the refusal byte makes the shown premium zero. Otherwise the low 14 bits
        // count tens of DM, so a stored 250 appears as 2500. The number in brackets is the months
        // left in the low six bits of the insurance byte.
        const int32_t premium =
            entry[AEV::Ablehnung] & 0x40 ? 0 : (Feld_I16(entry + AEV::Praemienwort) & 0x3FFF) * 10;
        std::snprintf(line, sizeof line, "@TL0224Versicherungkosten:@TR0436%s(%d)", money(a, premium),
                      ins & 63);
    } else {
        std::snprintf(line, sizeof line, "@TL0224Versicherungkosten:@TR0436%s", Text(1089));
    }
    layout(rp, line, y + 35, kWeiss);
}

namespace {

// Each visible row is cleared before its index is tested, so rows past the squad's end stay blank.
// With erste_zeile at 20, places 20 to 23 are drawn and the last two rows are empty.
void zeilen(RastPort* rp) {
    const Vertragsdialog_Daten& d = Vertragsdialog;
    for (int32_t i = 0; i < kZeilen; ++i) {
        Vertraege_Zeile_Hintergrund(rp, i);
        const int32_t index = d.erste_zeile + i;
        if (index < 24) Vertraege_Zeile_Zeigen(rp, index, kErsteY + i * kZeilenHoehe);
    }
}

int32_t Dauer_Forderung() {
    // The demands are stored by contract length, one year at index 0. The clamp keeps the index
    // between 0 and 4 whatever jahre holds.
    return Vertragsdialog.forderung[std::clamp(Vertragsdialog.jahre, 1, 5) - 1];
}

// Paints the bonus panel and the contract panel completely and needs an open ScreenRP. The hover
// value is the insurance level under the mouse or -1 for none; it has no effect once the player is
// insured.
void dialog_zeichnen(int32_t index, int32_t hover) {
    const Vertragsdialog_Daten& d = Vertragsdialog;
    const int32_t m = Aktueller_Manager;
    const uint8_t* entry = Aufstellung[m][index];
    const uint16_t pl = Kader_Slots[d.erster_slot + index] & 0x0FFF;
    const int32_t wage = Feld_I32(entry + AEV::Gehalt);
    RastPort* rp = ScreenRP;
    // Bonus amounts depend on a wage: the offered one as soon as it is above zero, otherwise the
    // current one.
    Spielerpraemien_Zeigen(rp, d.kopie, uint32_t(d.gehalt > 0 ? d.gehalt : wage), kBonusX, kPanelY,
                           "Spielerpr\x84mien");
    frame(rp, kDialogX, kPanelY, kPanelW, kPanelH);
    Set_Font(rp, Helv09, 16, 1);
    const int32_t x = kDialogX + 8, r = kDialogX + kPanelW - 8;
    auto right = [&](const char* t, int32_t y, int32_t colour) {
        Print_Text(rp, t, r - int32_t(Text_Width(rp->font, t)), y, colour);
    };
    const char* name = Spieler_Name_Text(pl);
    Print_Text(rp, name, kDialogX + (kPanelW - int32_t(Text_Width(rp->font, name))) / 2, kPanelY + 8, kWeiss);
    char a[32], line[80];
    Print_Text(rp, "Momentanes Gehalt", x, kPanelY + 30, kWeiss);
    right(money(a, wage), kPanelY + 30, kWeiss);
    Print_Text(rp, "Dauer:", x, kPanelY + 80, kWeiss);
    Bar(rp, 416, 156, 104, 20, kMarke);
    std::snprintf(line, sizeof line, "<  %d Jahr%s  >", d.jahre, d.jahre == 1 ? "" : "e");
    Print_Text(rp, line, 424, 161, kWeiss);
    Print_Text(rp, "Gehalt:", x, kPanelY + 104, kWeiss);
    Gehalt_Feld_Zeigen(money(a, d.gehalt));
    Print_Text(rp, "Forderung:", x, kPanelY + 122, kWeiss);
    const int32_t demand = Dauer_Forderung();
    // A negative demand means there is no figure to show for this length, so a dash is printed.
    right(demand < 0 ? "-" : money(a, demand), kPanelY + 122, kWeiss);
    Print_Text(rp, "Versicherung:", x, kPanelY + 146, kWeiss);
    const uint8_t ins = entry[AEV::Versicherung];
    if (ins) std::snprintf(line, sizeof line, "%d Mon.", ins & 63);
    Versicherung_Feld_Zeigen(ins ? line : "keine");
    const int32_t stored = Feld_I16(entry + AEV::Praemienwort) & 0x3FFF;
    // Without a stored premium, 2 percent of the wage stands in: a wage of 10000 gives 200.
    const int32_t base = stored ? stored : wage * 20 / 1000;
    // The insurance byte holds the level in its top two bits and the months in the low six. A
    // value of 140 is level 2 with 12 months, so the third insurer is named and the third box is
    // marked.
    const int32_t level = ins ? ins >> 6 : hover;
    if (ins || hover >= 0) {
        if (!ins) {
            std::snprintf(line, sizeof line, "%s pro Monat",
                          money(a, Versicherung_Praemie(wage, hover) * 10));
            Print_Text(rp, line, x, kPanelY + 160, kWeiss);
        } else {
            Print_Text(rp, kVersicherer[level], x, kPanelY + 160, kWeiss);
        }
        // An insured player's benefits follow from the stored premium, while a level merely
        // pointed at is worked out from the current wage as a preview.
        const int32_t b = ins ? base : Versicherung_Praemie(wage, hover);
        Print_Text(rp, "Verletzungspausch.", x, kPanelY + 174, kWeiss);
        std::snprintf(line, sizeof line, "%s / Woche", money(a, Versicherung_Leistung(b, level, 0)));
        right(line, kPanelY + 174, kWeiss);
        Print_Text(rp, "Invalidenabfindung", x, kPanelY + 188, kWeiss);
        right(money(a, Versicherung_Leistung(b, level, 1)), kPanelY + 188, kWeiss);
    }
    // When the player is uninsured and nothing is pointed at, level is -1 and no box is
    // highlighted.
    for (int32_t l = 0; l < 4; ++l) {
        Bar(rp, x + 52 * l, kPanelY + 206, 46, 20, l == level ? kRand : kMarke);
        std::snprintf(line, sizeof line, "%d", l + 1);
        Print_Text(rp, line, x + 52 * l + 20, kPanelY + 211, kWeiss);
    }
    Draw_Pulldown(rp, dialog_knoepfe, 2);
}

// Squad place of the open dialog. Vertrag_Dialog sets it before its loop, because
// Versicherung_Markieren and Dauer_Gewaehlt redraw without being told the player.
int32_t dialog_index = 0;

// A field of the dialog with its text at the right edge.
void feld(int32_t x, int32_t y, int32_t w, int32_t h, int32_t back, const char* text) {
    if (!ScreenRP) return;
    Bar(ScreenRP, x, y, w, h, back);
    Set_Font(ScreenRP, Helv09, 16, 1);
    Print_Text(ScreenRP, text, kDialogX + kPanelW - 8 - int32_t(Text_Width(ScreenRP->font, text)),
               y + 2 + (h - 12) / 2, kWeiss);
}

}  // namespace

// Looks at the mouse position alone and not at the buttons, so Vertrag_Dialog can use the same
// result for hovering and for a click. The areas repeat the boxes of dialog_zeichnen; the 6 pixel
// gaps between them give -1.
int32_t Versicherung_Waehlen() {
    for (int32_t l = 0; l < 4; ++l)
        if (Mouse_In_Rect(kDialogX + 8 + 52 * l, kPanelY + 206, 46, 20)) return l;
    return -1;
}

// Repaints the whole dialog, since the premium and benefit lines change with the level; -1 removes
// the mark.
void Versicherung_Markieren(int32_t level) {
    dialog_zeichnen(dialog_index, level);
}

void Versicherung_Feld_Zeigen(const char* text) {
    feld(kDialogX + 120, kPanelY + 144, 90, 12, kGrund, text);
}

int32_t Gehalt_Feld_Pruefen() {
    // The rectangle must stay equal to the one Gehalt_Feld_Zeigen paints.
    return (Get_Buttons() & 1) && Mouse_In_Rect(kDialogX + 94, kPanelY + 101, 116, 14) ? 1 : -1;
}

void Gehalt_Feld_Zeigen(const char* text) {
    feld(kDialogX + 94, kPanelY + 101, 116, 14, kMarke, text);
}

void Dauer_Gewaehlt() {
    // 468 is the middle of the duration box, which runs from 416 to 520: the left half takes a
    // year away, the right half adds one. The clamp makes a click at 1 or 5 years have no further
    // effect in that direction.
    Vertragsdialog.jahre = std::clamp(Vertragsdialog.jahre + (Get_Mouse_X() < 468 ? -1 : 1), 1, 5);
    dialog_zeichnen(dialog_index, -1);
}

// The out buffer must hold 32 bytes. Each pass of the loop replaces the last letter but one with a
// point and ends the string there, so a six-letter name becomes four letters and a point, then
// three and a point. It stops when the text fits or one letter and the point remain. Without a
// RastPort or font nothing is shortened.
const char* Positionsname(char* out, int32_t position, RastPort* rp, int32_t width) {
    std::snprintf(out, 32, "%s", Text(629 + (position & 3)));
    // A long name is cut to its first letters and a point, so that the age beside it stays clear.
    if (rp && rp->font)
        for (size_t n = std::strlen(out); n > 2 && int32_t(Text_Width(rp->font, out)) > width; --n)
            out[n - 2] = '.', out[n - 1] = 0;
    return out;
}

// Paints just the seven value boxes and amounts, each over its own background, so that changed
// values can be shown without redrawing the panel around them. value_x and amount_x are relative
// to x; amounts are aligned to end at amount_x.
void Praemien_Werte_Zeigen(RastPort* rp, const uint8_t* values, uint32_t wage, int32_t x, int32_t y,
                           int32_t value_x, int32_t amount_x) {
    if (!rp || !values) return;
    Set_Font(rp, Helv09, 16, 1);
    char line[32];
    for (int32_t k = 0; k < 7; ++k) {
        const int32_t ry = y + 36 + 30 * k;
        // A byte of 255 counts as an unset bonus and is treated as 0.
        const uint8_t v = values[k] == 255 ? 0 : values[k];
        Bar(rp, x + value_x - 4, ry - 3, 40, 14, kMarke);
        // The first three rows show the stored number, the other four show it in steps of five: a
        // 4 in row 3 reads 20. Praemie_Betrag receives the stored 4, not the 20.
        std::snprintf(line, sizeof line, "%d", v * (k < 3 ? 1 : 5));
        Print_Text(rp, line, x + value_x, ry, kWeiss);
        Bar(rp, x + amount_x - 60, ry - 3, 60, 14, kGrund);
        std::snprintf(line, sizeof line, "%u DM", Praemie_Betrag(wage, v, k));
        Print_Text(rp, line, x + amount_x - int32_t(Text_Width(rp->font, line)), ry, kWeiss);
    }
}

void Spielerpraemien_Zeigen(RastPort* rp, const uint8_t* values, uint32_t wage, int32_t x, int32_t y,
                            const char* title) {
    if (!rp || !values) return;
    frame(rp, x, y, kPanelW, kPanelH);
    Set_Font(rp, Helv09, 16, 1);
    Print_Text(rp, title, x + (kPanelW - int32_t(Text_Width(rp->font, title))) / 2, y + 8, kWeiss);
    // The names use the same 36 + 30 * k spacing as Praemien_Werte_Zeigen; both have to change
    // together to stay on one line.
    for (int32_t k = 0; k < 7; ++k) Print_Text(rp, kZeilenNamen[k], x + 8, y + 36 + 30 * k, kWeiss);
    Praemien_Werte_Zeigen(rp, values, wage, x, y, 100, kPanelW - 8);
}

void Mannschaftspraemien_Werte_Zeigen(RastPort* rp, const uint8_t* values, uint32_t wage) {
    // 230 is the width of the squad-wide panel, 238, less a margin of 8.
    Praemien_Werte_Zeigen(rp, values, wage, kMannschaftX, kPanelY, 100, 190 + 40);
}

void Mannschaftspraemien_Zeigen(RastPort* rp, const uint8_t* values, uint32_t wage) {
    if (!rp || !values) return;
    // 20 wider and 40 higher than the player panel; the extra height holds the two buttons at y
    // 385.
    frame(rp, kMannschaftX, kPanelY, kPanelW + 20, kPanelH + 40);
    Set_Font(rp, Helv09, 16, 1);
    const char* title = "Mannschaftspr\x84mien";
    Print_Text(rp, title, kMannschaftX + (kPanelW + 20 - int32_t(Text_Width(rp->font, title))) / 2,
               kPanelY + 8, kWeiss);
    for (int32_t k = 0; k < 7; ++k)
        Print_Text(rp, kZeilenNamen[k], kMannschaftX + 8, kPanelY + 36 + 30 * k, kWeiss);
    Mannschaftspraemien_Werte_Zeigen(rp, values, wage);
    Draw_Pulldown(rp, mannschaft_knoepfe, 2);
}

int32_t Mannschaftspraemie_Waehlen() {
    if (!(Get_Buttons() & 1)) return -1;
    for (int32_t k = 0; k < 7; ++k)
        if (Mouse_In_Rect(310 - 4, kPanelY + 33 + 30 * k, 40, 14)) return k;
    return -1;
}

void Praemien_Freigeben() {
    Button_Highlight = -1;
}

int32_t Praemie_Waehlen(int32_t x, int32_t y) {
    if (!(Get_Buttons() & 1)) return -1;
    // The offsets 96 and 33 repeat the box position of Praemien_Werte_Zeigen (100 - 4 and 36 - 3),
    // so x and y must be the origin given to Spielerpraemien_Zeigen.
    for (int32_t k = 0; k < 7; ++k)
        if (Mouse_In_Rect(x + 96, y + 33 + 30 * k, 40, 14)) return k;
    return -1;
}

void Vertrag_Dialog_Zeigen(int32_t index) {
    // Paints the dialog once without reading input, and leaves dialog_index untouched.
    if (ScreenRP && index >= 0 && index < 24 && Aktueller_Manager <= 4) dialog_zeichnen(index, -1);
}

void Get_Tabelle_Vertrage(RastPort* picture, RastPort* background) {
    Trace_Name("Get_Tabelle_Vertrage");
    if (!picture) return;
    // Must run before the portraits and rows are drawn, because both read the first slot from
    // Vertragsdialog.
    Vertraege_Init();
    const int32_t m = Aktueller_Manager;
    char title[160];
    std::snprintf(title, sizeof title, "%s", Text(785));
    Tabelle_Titel_Verein(title, m + 1);
    Kader_Staerke_Spanne(Manager_Verein(m));
    if (background)
        Blit(background, 0, 0, 440, 340, picture, 0, 0);
    else
        frame(picture, 0, 0, 440, 340);
    Set_Font(picture, Helv09, 16, 1);
    layout(picture, "@TZ0220Vertr\x84ge", 4, kWeiss);
    // The strip is built once and reused on later calls until Vertraege_Freigeben, so it keeps
    // showing the squad it was built from. Places without a valid player are skipped, and their
    // rows never copy from it.
    if (!portraets) {
        portraets = Open_Lock_RP(44 * 24, 48, Screen_Depth);
        if (portraets)
            for (int32_t i = 0; i < 24; ++i) {
                const uint16_t pl = Kader_Slots[Vertragsdialog.erster_slot + i] & 0x0FFF;
                if (pl < Anzahl_Spieler) Draw_SpieKo(pl, portraets, 44 * i, 0, 44, 48);
            }
    }
    tabelle = picture;
    zeilen(picture);
}

void Vertraege_Neu_Zeichnen() {
    // Does nothing before Get_Tabelle_Vertrage or after Vertraege_Freigeben, when no picture is
    // remembered. The heading is not repainted, just the six rows.
    if (!tabelle) return;
    zeilen(tabelle);
    if (ScreenRP) Blit(tabelle, 0, 0, 440, 340, ScreenRP, 100, 60);
}

void Vertraege_Freigeben() {
    // The strip is owned here and is freed; the table picture came from the caller and is merely
    // forgotten.
    if (portraets) portraets = Free_RP(portraets);
    tabelle = nullptr;
}

// Returns the visible row from 0 to 5, to which Vertrag_Dialog adds erste_zeile itself. Empty
// places and locked contracts give -1, so no dialog opens for them.
int32_t Vertraege_Zeile_Waehlen(RastPort*) {
    if (!(Get_Buttons() & 1)) return -1;
    const Vertragsdialog_Daten& d = Vertragsdialog;
    for (int32_t i = 0; i < kZeilen; ++i) {
        // The clickable part is a strip in the first text line of the row, given in screen
        // coordinates: the table's origin 100, 60 is added. Row 2 starts at 60 + 20 + 100 + 1 =
        // 181.
        if (!Mouse_In_Rect(100 + 168, 60 + kErsteY + i * kZeilenHoehe + 1, 106, 14)) continue;
        const int32_t index = d.erste_zeile + i;
        if (index >= 24 || (Kader_Slots[d.erster_slot + index] & 0x0FFF) >= Anzahl_Spieler) return -1;
        if (Vertrag_Gesperrt(Aufstellung[Aktueller_Manager][index])) return -1;
        return i;
    }
    return -1;
}

void Vertrag_Dialog(int32_t row) {
    Vertragsdialog_Daten& d = Vertragsdialog;
    const int32_t m = Aktueller_Manager, index = d.erste_zeile + row;
    if (m > 4 || index < 0 || index > 23) return;
    uint8_t* entry = Aufstellung[m][index];
    const uint16_t pl = Kader_Slots[d.erster_slot + index] & 0x0FFF;
    if (pl >= Anzahl_Spieler) return;
    Vertrag_Vorbereiten(index, 0);
    // Set after the preparation, so the offer starts at the current wage.
    d.gehalt = Feld_I32(entry + AEV::Gehalt);
    dialog_index = index;
    if (!ScreenRP) return;
    // Copy of the screen beneath the dialog, used after each change and on leaving. If it cannot
    // be allocated the dialog still works, but nothing is put back.
    RastPort* saved = Open_Lock_RP(640, 480, Screen_Depth);
    if (saved) Blit(ScreenRP, 0, 0, 640, 480, saved, 0, 0);
    int32_t hover = -1;
    dialog_zeichnen(index, hover);
    // Waits until the click that opened the dialog is over; otherwise it could count as a click
    // inside it.
    Wait_Release();
    bool offer = false;
    // Fast forward ends the dialog like a cancel, since offer stays false.
    while (Fast_Forward_Count == 0) {
        Poll_Input();
        if (Get_Buttons() & 2) break;
        const int32_t b = Pulldown_Select(ScreenRP, dialog_knoepfe, 2, 0, 0);
        if (b == 0) break;
        if (b == 1) {
            offer = true;
            break;
        }
        // An insured player yields -1, which also closes the branch below that signs an insurance.
        const int32_t pointed = entry[AEV::Versicherung] ? -1 : Versicherung_Waehlen();
        // Redraws when the level changes, not on every pass of the loop.
        if (pointed != hover) {
            hover = pointed;
            Versicherung_Markieren(hover);
        }
        if (!(Get_Buttons() & 1)) {
            Sleep_Ms(1);
            continue;
        }
        bool changed = false;
        if (Mouse_In_Rect(416, 156, 104, 20)) {
            // Evaluated before Wait_Release because it reads the mouse position of the click. The
            // wait then makes one click one year; without it a held button would run on to the
            // limit.
            Dauer_Gewaehlt();
            Wait_Release();
            changed = true;
        } else if (Gehalt_Feld_Pruefen() == 1) {
            Wait_Release();
            // A missing demand is negative and is raised to 0 before it goes to the calculator.
            const int32_t demand = std::max(Dauer_Forderung(), 0);
            const int32_t r = Rechner_Eingabe(Text(799), 0, 200000 | 1 << 30, -1, 1000, 0, demand);
            // A negative result keeps the previous offer.
            if (r >= 0) d.gehalt = r;
            changed = true;
        } else if (pointed >= 0) {
            Wait_Release();
            // A nonzero result is the text number of the reason and ends the attempt. Otherwise
            // the question must be answered with 1 and more than 0 months entered. The insurance
            // is then written to the entry at once, and leaving with Abbruch does not take it back
            // here.
            if (const int32_t refusal = Versicherung_Verweigert(entry, pl)) {
                Meldung(Text(refusal));
            } else {
                char text[300];
                std::snprintf(text, sizeof text,
                              "Wollen Sie wirklich jedem Risiko aus dem Weg gehen,\rindem Sie %s versichern?",
                              Spieler_Name_Text(pl));
                if (Manager_Dialog(m, text, 0x0101) == 1) {
                    const int32_t months = Rechner_Eingabe(Text(812), 0, 60, -2, 1, 0, 12);
                    if (months > 0) Versicherung_Abschliessen(entry, pointed, months);
                }
            }
            // The mouse may be elsewhere after the questions, so the level is determined anew on
            // the next pass.
            hover = -1;
            changed = true;
        } else if (const int32_t k = Praemie_Waehlen(kBonusX, kPanelY); k >= 0) {
            Wait_Release();
            // Edits the byte in the working copy that dialog_zeichnen displays.
            Praemie_Eingeben(d.kopie + k, k, nullptr, nullptr);
            changed = true;
        }
        if (changed) {
            // Messages and the calculator may have painted over the screen, so the saved picture
            // goes back before the dialog is drawn again.
            if (saved) Blit(saved, 0, 0, 640, 480, ScreenRP, 0, 0);
            dialog_zeichnen(index, hover);
        }
    }
    // Keeps the closing click from reaching the table behind.
    Wait_Release();
    if (saved) {
        Blit(saved, 0, 0, 640, 480, ScreenRP, 0, 0);
        Free_RP(saved);
    }
    Praemien_Freigeben();
    // Negotiation starts after the screen has been restored and the copy freed, so its own output
    // is not overwritten.
    if (offer) Vertrag_Verhandeln(index);
}
