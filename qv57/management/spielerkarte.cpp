// The player card.
#include "management/spielerkarte.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/aufstellung.h"
#include "league/monat.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "league/tabelle.h"
#include "league/tabellen_texte.h"
#include "league/welt.h"
#include "management/kader_wechsel.h"
#include "management/spielerwert.h"
#include "management/team_info.h"
#include "management/transfer_daten.h"
#include "management/transfermarkt.h"
#include "management/vereinsinfo.h"
#include "platform/archives/portraits.h"
#include "platform/display/blit.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/display/saved_screens.h"
#include "platform/kit/buttons.h"
#include "platform/kit/crests.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/shapes.h"
#include "platform/kit/text_buttons.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/system/shell.h"
#include "platform/text/font.h"

// Slot of the table's row 0. The card's functions add their row to it, so it has to be set before
// any of them is called with a row.
int32_t Spielerkarte_Basis_Slot = 0;
int16_t Spielerkarte_Verein = -1;
// Written by Spielerkarte_Daten even when the card ends up not shown. Spielerkarte_Slot keeps the
// slot of the clicked row, while the content's own slot field may be moved to the player's club
// slot.
int32_t Spielerkarte_Spieler = Kein_Spieler;
int32_t Spielerkarte_Slot = -1;
Statistik_Kurve Statistik_Kurven[4];
// Indexed like Statistik_Kurven: value, strength, form, total. The flags are toggled with XOR, so
// they must stay 0 or 1, and they keep their state from one card to the next.
uint8_t Kurve_An[4] = {1, 1, 1, 1};
uint8_t Kurven_Absolut = 1;

namespace {

constexpr int32_t kWeiss = 0xFFFF;
// Colours of the four curves: value, strength, form, total.
constexpr int32_t kKurvenFarbe[4] = {0xFFE0, 0xF800, 0x07E0, 0x07FF};

// The index in this array is the number Spielerkarte tests after Pulldown_Select, so the order
// matters. The third label is filled in before each drawing, and that button is offered to a
// national coach alone.
Button daten_knoepfe[3] = {{"Zur\x81" "ck", 220, 412, 1, 0, 0}, {"Statistik", 348, 412, 1, 0, 0}, {"", 284, 433, 1, 0, 0}};
// Spielerkarte relies on this order: 0 closes, 1 goes back to the data page, 2 to 5 toggle curves
// 0 to 3, 6 and 7 switch the scale.
Button statistik_knoepfe[8] = {{"Zur\x81" "ck", 220, 420, 1, 0, 0},  {"Information", 348, 420, 1, 0, 0},
                               {"Wert", 182, 355, 1, 1, 0},          {"St\x84rke", 182, 380, 1, 1, 0},
                               {"Form", 260, 355, 1, 1, 0},          {"Gesamt", 260, 380, 1, 1, 0},
                               {"Absolut", 352, 355, 1, 1, 0},       {"Relativ", 352, 380, 1, 0, 0}};

RastPort* bild = nullptr;   // the page as drawn, for the buttons' highlights
RastPort* unter = nullptr;  // the screen when the card opened

// Kein_Verein doubles as the number of the national team, so a manager from 0 to 4 whose club is
// Kein_Verein coaches it.
bool nationaltrainer() { return Aktueller_Manager <= 4 && Manager_Verein(Aktueller_Manager) == Kein_Verein; }

std::string money(int32_t amount, const char* suffix) {
    char text[96];
    Format_Money(text, amount, 0x80, suffix);
    return text;
}

std::string months_text(int32_t months) {
    char text[64];
    std::snprintf(text, sizeof text, "%s%d%s", Text(993), months, Text(996));
    return text;
}

// The number with unit text 977, plural 978.
std::string count_text(int32_t n) {
    char text[64] = "";
    Zahl_Mit_Einheit(text, n, nullptr, nullptr);
    std::strcat(text, Text(977));
    // Zero takes the plural as well; 1 is the one number without it.
    if (n != 1) std::strcat(text, Text(978));
    return text;
}

// Prefers the player in the slot and falls back on the id stored with the table row, which is how
// a lent-out player is found when no slot of the squad holds him. The result can be Kein_Spieler,
// so callers compare it with Anzahl_Spieler before indexing.
uint16_t row_player(int32_t slot, int32_t row) {
    if (slot >= 0 && slot < Anzahl_Slots) {
        const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
        if (pl < Anzahl_Spieler) return pl;
    }
    const int32_t id = Get_Table_Row_Id(row);
    return id < 0 ? Kein_Spieler : uint16_t(id & 0x0FFF);
}

// The player's own club slot among the club squads, -1 none.
int32_t club_slot(uint16_t pl) {
    // The search stops at the end of the club squads because a national player occupies a second
    // slot in the national squad further on.
    for (int32_t s = 0; s < Slot_Ende_Vereine; ++s)
        if ((Kader_Slots[s] & 0x0FFF) == pl) return s;
    return -1;
}

void print_centred(RastPort* rp, const std::string& text, int32_t x, int32_t y, int32_t colour) {
    // The font is needed to measure the text, so a picture without one is left untouched.
    if (!rp || !rp->font || text.empty()) return;
    Print_Text(rp, text.c_str(), x - int32_t(Text_Width(rp->font, text.c_str())) / 2, y, colour);
}

void print_right(RastPort* rp, const std::string& text, int32_t x, int32_t y, int32_t colour) {
    if (!text.empty()) Print_Right(rp, text.c_str(), x, y, colour);
}

// Screen background of both pages: the dimmed screen, else the overlay picture.
void hintergrund(RastPort* pic, int32_t shape, int32_t picture) {
    // The screen's own picture is read through a copy.
    RastPort* source = unter ? unter : Open_Lock_RP(640, 480, Screen_Depth);
    if (!source) return;
    // Without a picture kept from the opening of the card, the current screen is copied first, so
    // that Draw_Alpha reads from one picture and writes to another.
    if (source != unter) Blit(ScreenRP, 0, 0, 640, 480, source, 0, 0);
    // Either condition failing leads to the fallback: the plain screen is copied and the overlay
    // picture laid on it.
    const bool dimmed = Dunkel_Speicher_Frei() && Draw_Alpha(shape, source, pic);
    if (!dimmed) Blit(source, 0, 0, 640, 480, pic, 0, 0);
    // Only the copy made here is freed; the kept picture belongs to Spielerkarte, which needs it
    // for the next page change.
    if (source != unter) Free_RP(source);
    if (dimmed) return;
    if (RastPort* over = Load_Gfx(picture)) {
        if (Make_Transparent(over)) Blit_Transp(over, 0, 0, 640, 480, pic, 0, 0, 0);
        else Blit(over, 0, 0, 640, 480, pic, 0, 0);
        Free_RP(over);
    }
}

// Draws the same crest left and right of the name. A negative club or Kein_Spieler leaves the
// crests out, but the name is still printed.
void kopf(RastPort* pic, const Spielerkarte_Inhalt& k) {
    if (k.verein >= 0 && k.verein != Kein_Spieler) {
        Draw_Wappen_Klein(k.verein, pic, 192, 30);
        Draw_Wappen_Klein(k.verein, pic, 424, 30);
    }
    Set_Font(pic, Helv13, 16, 1);
    print_centred(pic, Spieler_Name_Text(k.spieler), 320, 34, kWeiss);
}

// The picture of a page: the card's own while it is open, else a new one given back.
RastPort* seitenbild() { return bild ? bild : Open_Lock_RP(640, 480, Screen_Depth); }
void zeigen(RastPort* pic) {
    Blit(pic, 0, 0, 640, 480, ScreenRP, 0, 0);
    // Has to be reached after each successful seitenbild, otherwise a picture opened for a single
    // page would never be freed.
    if (pic != bild) Free_RP(pic);
}

}  // namespace

// Compares players, not slots: a club slot counts as soon as the same player number also stands
// somewhere in the national squad.
bool Ist_Nationalspieler(int32_t slot) {
    if (slot < 0 || slot >= Anzahl_Slots) return false;
    const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
    if (pl >= Anzahl_Spieler) return false;
    for (int32_t s = Slot_Nationalkader; s < Anzahl_Slots; ++s)
        if ((Kader_Slots[s] & 0x0FFF) == pl) return true;
    return false;
}

// Returns 0 for a row without an id and 1 once the card has been open. The card's own result,
// whether a nomination changed something, is not passed on.
int32_t Spielerkarte_Oeffnen(int32_t first_slot, int32_t row) {
    if (Get_Table_Row_Id(row) < 0) return 0;
    Spielerkarte_Basis_Slot = first_slot;
    Spielerkarte_Verein = Get_Verein_Von_Slot(int16_t(first_slot + row));
    Spielerkarte(1, row);
    return 1;
}

// Collects everything the pages print without drawing anything. On the early returns before the
// shown flag is set the content stays mostly blank, so the data page checks that flag first.
void Spielerkarte_Daten(int32_t row, Spielerkarte_Inhalt* out) {
    Spielerkarte_Inhalt& k = *out;
    k = Spielerkarte_Inhalt{};
    int32_t slot = Spielerkarte_Basis_Slot + row;
    const uint16_t pl = row_player(slot, row);
    k.spieler = pl;
    k.slot = slot;
    Spielerkarte_Spieler = pl;
    Spielerkarte_Slot = slot;
    if (pl >= Anzahl_Spieler) return;
    // True when the slot does not hold the player, meaning he came from the table row's id. Below,
    // this case is accepted only for a player the current manager has lent out.
    const bool empty = slot < 0 || slot >= Anzahl_Slots || (Kader_Slots[slot] & 0x0FFF) != pl;
    k.national = !empty && Ist_Nationalspieler(slot);
    if (!empty && (k.national || slot >= Slot_Nationalkader)) {
        // A national player is followed to his club slot, because contract, club and value hang on
        // that one. Without a club slot the national slot stays in use.
        const int32_t own = club_slot(pl);
        if (own >= 0) slot = own;
    }
    k.slot = slot;
    const int32_t m = Aktueller_Manager;
    const uint8_t* entry = nullptr;
    uint16_t home = Kein_Spieler, borrower = Kein_Spieler;
    uint8_t months = 0;
    int32_t club = empty ? -1 : Get_Verein_Von_Slot(int16_t(slot));
    if (empty) {
        const int32_t e = Leihspieler_Finden(pl);
        // A player absent from the slot who is not among this manager's own entries ends the card
        // here, still marked as not shown.
        if (e < 0 || Neuzugaenge_Manager[e] != m) return;
        k.verliehen = true;
        // A lent-out player has no place in the squad, so his line-up entry is read from the store
        // kept beside the new arrivals.
        entry = Neuzugaenge_Aufstellung[e];
        Transferliste_Finden(pl, &home, &borrower, &months);
        // His card shows the manager's club as the first club and the borrower as the second.
        club = m <= 4 ? Manager_Verein(m) : -1;
        k.zweiter_verein = borrower;
    } else {
        uint16_t first = 0;
        uint8_t count = 0;
        if (club >= 0) Get_Kader_Bereich(uint16_t(club), &first, &count);
        // Line-up entries run parallel to the squad: squad place 5 is entry 5. There are 24 per
        // manager, and the data page gets one only for the current manager's own club.
        if (club >= 0 && m <= 4 && club == Manager_Verein(m) && slot - first < 24) entry = Aufstellung[m][slot - first];
        k.ausgeliehen = Transferliste_Finden(pl, &home, &borrower, &months) > 0;
        if (k.ausgeliehen) k.zweiter_verein = borrower;
    }
    uint8_t owner = Kein_Manager;
    if (club >= 0 && Ist_Manager_Verein(uint16_t(club), &owner) && owner <= 4) k.manager = owner;
    k.eintrag = entry;
    k.gezeigt = true;
    k.verein = club;
    // For a slot in the market window the crest shown is the seller's. The local club variable
    // keeps the slot's club, which the rights and contract lines below go by.
    if (!empty && Spielerkarte_Basis_Slot + row >= Marktfenster_Erster_Slot &&
        Spielerkarte_Basis_Slot + row < Marktfenster_Erster_Slot + Marktfenster_Plaetze)
        k.verein = Markt_Verkaeufer(Marktplatz(Spielerkarte_Basis_Slot + row - Marktfenster_Erster_Slot));
    if (k.national) k.zweiter_verein = Kein_Verein;

    char line[256];
    // The order of these cases decides: a national player who is also on loan gets the national
    // text, not the loan text.
    if (k.national) {
        k.rechte[0] = Text(983);
        std::snprintf(line, sizeof line, "%s%s", Text(984), club >= 0 ? Team_Name_Text(club) : Text(925));
        k.rechte[1] = line;
    } else if (k.verliehen) {
        std::snprintf(line, sizeof line, "%s%s", Text(985), Team_Name_Text(borrower));
        k.rechte[1] = line;
    } else if (k.ausgeliehen) {
        std::snprintf(line, sizeof line, "%s%s%s%s", Text(986), Team_Name_Text(home), Text(987), Team_Name_Text(borrower));
        k.rechte[0] = line;
        k.rechte[1] = std::string(Text(988)) + count_text(months);
    } else if (club >= 0) {
        k.rechte[0] = "Alle Transferrechte liegen beim aktuellen Verein.";
        k.rechte_y[0] = 73;
    } else {
        k.rechte[0] = Text(989);
        k.rechte_y[0] = 70;
    }

    const uint8_t nation = Get_Spieler_Nation(pl);
    // Country names follow on from Kein_Verein in the team names, so nation 0 reads the name at
    // Kein_Verein itself.
    k.werte[0] = Team_Name_Text(Kein_Verein + nation);
    // The top five bits hold the injury number, 0 to 31. It also picks the text below: injury 5
    // gives text 693.
    const uint32_t injury = Spieler_Skills[pl] >> 27;
    const int32_t code = Spieler_Statussymbol(Spieler_Status[pl], empty ? 0 : Kader_Slots[slot], injury, 0);
    if (code == 8) k.werte[1] = "INVALIDE";
    else if (code == 3 || code == 4) k.werte[1] = Text(int32_t(688 + injury));
    else if (code == 5) {
        std::snprintf(line, sizeof line, "%s%d%s", Text(993), int(Spieler_Status[pl] >> 16 & 15), Text(994));
        k.werte[1] = line;
    } else {
        k.werte[1] = "Alles in Ordnung";
    }
    const bool own = club >= 0 && m <= 4 && club == Manager_Verein(m);
    // Contract, insurance, payment and value all show text 992 for a lent-out player, and the
    // return skips their calculation.
    if (k.verliehen) {
        for (int i = 2; i < 6; ++i) k.werte[i] = Text(992);
        return;
    }
    // Contract details of other clubs' players stay hidden behind text 130. The value in the sixth
    // field is still worked out further down.
    if (!own || !entry) {
        for (int i = 2; i < 5; ++i) k.werte[i] = Text(130);
    } else {
        // 255 is not a number of months but a marker with its own text.
        const int32_t left = entry[AE::Vertragsmonate];
        k.werte[2] = left == 255 ? std::string(Text(995)) : months_text(left);
        const int32_t offer = Angebot_Finden(pl);
        if (offer >= 0)
            if (const uint8_t* a = Vertragsangebot(offer))
                k.umworben = std::string(Text(997)) + money(Feld_I32(a + VA::Gehalt), ") !");
        k.gehalt = money(Feld_I32(entry + AE::Wert), Text(949));
        const uint8_t ins = entry[AE::Versicherung];
        // The low six bits are the months left, the top two the kind: 0x8C gives 12 months and
        // text 678. Zero means no insurance and leaves the field blank.
        if (ins) {
            const uint16_t premium = uint16_t(Feld_I16(entry + AE_Praemienwort));
            // The low 14 bits count in tens, so 250 becomes 2500. With bit 14 set the amount shown
            // is 0.
            const int32_t amount = (premium & 0x4000) ? 0 : (premium & 0x3FFF) * 10;
            k.werte[3] = money(amount, Text(949)) + " " + months_text(ins & 0x3F) + " " + Text(676 + (ins >> 6));
        }
        const int32_t paid = Feld_I32(entry + AE_Gezahlt);
        k.werte[4] = paid ? money(paid, "") : std::string(Text(998));
    }
    uint32_t fee = 0, wage = 0;
    // With no slot holding the player, his number goes in with the top two bits set instead of a
    // slot: player 100 becomes 0xC064.
    Spielerwert_Gerundet(empty ? 0xC000 | pl : slot, &fee, &wage, 0, 24, 100);
    k.werte[5] = money(int32_t(fee), "");
}

// Draws one square per ability, starting at ability first and stopping after the seventh even if
// count asks for more. Size 0 gives squares of 16 pixels, other sizes 8.
void Faehigkeiten_Zeichnen(RastPort* picture, int32_t x, int32_t y, int32_t size, int32_t step_x, int32_t step_y,
                           int32_t first, int32_t count, uint16_t player, int32_t offset) {
    if (!picture || player >= Anzahl_Spieler) return;
    // A square filled from below by a quarter per level.
    const int32_t side = size == 0 ? 16 : 8;
    for (int32_t i = 0; i < count && first + i < 7; ++i) {
        const int32_t a = first + i;
        // Each ability takes two bits, the first at bits 12 and 13, the seventh at bits 0 and 1.
        const int32_t level = int32_t(Spieler_Daten[player] >> (12 - 2 * a) & 3);
        // Level 0 still fills a quarter and level 3 the whole square; level 2 on a side of 16
        // fills 16 * 3 / 4 = 12 pixels.
        const int32_t px = x + i * step_x + offset, py = y + i * step_y, fill = side * (level + 1) / 4;
        Bar(picture, px, py, side, side, 0x4208);
        Bar(picture, px, py + side - fill, side, fill, Wert_Farbe(3 - level, 0, 3, 0));
    }
}

void Spielerkarte_Daten_Zeigen(int32_t row) {
    Spielerkarte_Inhalt k;
    Spielerkarte_Daten(row, &k);
    if (!k.gezeigt || !ScreenRP) return;
    RastPort* pic = seitenbild();
    if (!pic) return;
    // The background covers the whole picture, so it has to come before any text or crest.
    hintergrund(pic, 28, 516);
    kopf(pic, k);
    Set_Font(pic, Helv09, 16, 1);
    for (int i = 0; i < 2; ++i) print_centred(pic, k.rechte[i], 320, k.rechte_y[i], kWeiss);
    char line[128];
    int32_t y = 110;
    // The two lines from the line-up entry push the age down: it stands at y 138 with an entry and
    // at 110 without one.
    if (k.eintrag) {
        std::snprintf(line, sizeof line, Text(979), 10);
        Print_Text(pic, line, 138, y, kWeiss);
        y += 14;
        Print_Text(pic, Text(976), 100, y, kWeiss);
        print_right(pic, count_text(k.eintrag[AE::Belastung] + 1), 230, y, kWeiss);
        y += 14;
    }
    Print_Text(pic, "Alter: ", 100, y, kWeiss);
    // The age is stored in five bits as years above 16, so a stored 5 prints 21 and the range is
    // 16 to 47.
    std::snprintf(line, sizeof line, "%d%s", int(Spieler_Status[k.spieler] >> 21 & 31) + 16, Text(991));
    print_right(pic, line, 230, y, kWeiss);
    static const int32_t lx[6] = {105, 99, 100, 102, 113, 132}, ly[6] = {170, 200, 234, 268, 310, 340};
    for (int i = 0; i < 6; ++i) {
        Print_Text(pic, Text(124 + i), lx[i], ly[i], kWeiss);
        int32_t vy = ly[i] + 12;
        // The nation ends further left than the other values to leave room for the flag.
        if (i == 0) {
            print_right(pic, k.werte[0], 206, vy, kWeiss);
            Draw_Flagge_Klein(pic, Get_Spieler_Nation(k.spieler), 210, vy);
            continue;
        }
        print_right(pic, k.werte[i], 230, vy, kWeiss);
        if (i == 2) {
            // A courting club's offer moves the following line down too: offer at 256 and salary
            // at 266, or the salary alone at 256.
            if (!k.umworben.empty()) print_right(pic, k.umworben, 230, vy += 10, 0xFBE0);
            if (!k.gehalt.empty()) print_right(pic, k.gehalt, 230, vy + 10, kWeiss);
        }
    }
    for (int c = 0; c < 2; ++c) {
        const int32_t club = c == 0 ? k.verein : k.zweiter_verein;
        // Kein_Verein passes this test on purpose of the national case, where the national team is
        // drawn as the second club.
        if (club < 0 || club == Kein_Spieler) continue;
        Draw_Wappen(club, pic, c == 0 ? 258 : 338, 328);
        char name[96] = "";
        Vereinsname_Einpassen(name, uint16_t(club), 200, Helv09);
        print_centred(pic, name, c == 0 ? 284 : 368, 393, kWeiss);
    }
    // Must stay in the order of the two-bit levels that Faehigkeiten_Zeichnen reads, since names
    // and squares are matched only by their 40-pixel rows.
    static const char* const abilities[7] = {"Eckball", "Kopfball", "Zweikampf", "Pa\xE1", "Sch\x81\xE1", "Schnelligkeit", "Spiel"};
    for (int a = 0; a < 7; ++a) Print_Text(pic, abilities[a], 440, 110 + 40 * a, kWeiss);
    Faehigkeiten_Zeichnen(pic, 420, 110, 0, 0, 40, 0, 7, k.spieler, 0);
    Draw_SpieKo(k.spieler, pic, 239, 100, 160, 185);
    // Spielerkarte passes the same count to Pulldown_Select; the two must agree, or a button would
    // be drawn that cannot be pressed, or the reverse.
    const int32_t n = nationaltrainer() ? 3 : 2;
    daten_knoepfe[2].label = Text(Ist_Nationalspieler(k.slot) || k.national ? 132 : 131);
    Draw_Pulldown(pic, daten_knoepfe, n);
    zeigen(pic);
}

// Turns the monthly history of an entry into heights from 0 to 170 pixels. All four curves are
// reset first, so a null entry leaves them without points.
void Statistik_Kurven_Aus(const uint8_t* entry, int32_t value_points, int32_t other_points, int32_t absolute) {
    static const char* const names[12] = {"lanz:%d", "kanz:%d", "janz:%d", "ianz:%d", "hanz:%d", "ganz:%d",
                                          "fanz:%d", "eanz:%d", "danz:%d", "canz:%d", "banz:%d", "aanz:%d"};
    for (int32_t c = 0; c < 4; ++c) {
        Statistik_Kurve& k = Statistik_Kurven[c];
        k = Statistik_Kurve{};
        if (!entry) continue;
        // The history and the local arrays hold twelve values, so a larger month count is cut to
        // 12.
        const int32_t n = std::clamp(c == 0 ? value_points : other_points, 0, 12);
        int32_t v[12] = {};
        for (int32_t i = 0; i < n; ++i)
            v[i] = c == 0   ? entry[AE::Verlauf_Wert + i]
                   : c == 1 ? entry[AE::Verlauf_AB + i]
                   : c == 2 ? entry[AE::Verlauf_C + i]
                            : entry[AE::Verlauf_Wert + i] + entry[AE::Verlauf_AB + i] + entry[AE::Verlauf_C + i];
        int32_t hi = -99999999, lo = 99999999;
        for (int32_t i = 0; i < n; ++i) hi = std::max(hi, v[i]), lo = std::min(lo, v[i]);
        Trace_Printf(names[3 * c], n);
        if (absolute) {
            // The absolute frame is fixed at the range of a byte, 0 to 255, and at three times
            // that, 765, for the total. Curves of different players can thus be compared.
            hi = std::max(hi, c == 3 ? 765 : 255);
            lo = std::min(lo, 0);
        } else {
            // The relative scale stretches each curve from its own lowest to its highest value:
            // 40, 60, 80 become 0, 50, 100. A flat curve is set to 50, which also avoids dividing
            // by zero.
            const bool flat = n == 0 || hi == lo || hi == 0;
            for (int32_t i = 0; i < n; ++i) v[i] = flat ? 50 : (v[i] - lo) * 100 / (hi - lo);
            hi = 100;
            lo = 0;
        }
        if (hi == lo) ++hi, --lo;
        Trace_Printf(names[3 * c + 1], hi);
        Trace_Printf(names[3 * c + 2], lo);
        k.anzahl = n;
        // The lower bound is 0 on both scales, so the value needs no shift: 200 of 255 gives a
        // height of 133, a relative 50 gives 85.
        for (int32_t i = 0; i < n; ++i)
            k.hoehe[i] = v[i] > 999999 ? v[i] * 17 / (hi - lo) * 10 : v[i] * 170 / (hi - lo);
    }
}

// Null for slots beyond the club squads, for clubs no manager from 0 to 4 runs, and for squad
// places past the 24 entries.
const uint8_t* Spielerkarte_Statistik_Eintrag(int32_t row) {
    const int32_t slot = Spielerkarte_Basis_Slot + row;
    if (slot < 0 || slot >= Slot_Ende_Vereine) return nullptr;
    const int16_t club = Get_Verein_Von_Slot(int16_t(slot));
    uint8_t owner = Kein_Manager;
    if (club < 0 || !Ist_Manager_Verein(uint16_t(club), &owner) || owner > 4) return nullptr;
    uint16_t first = 0;
    uint8_t count = 0;
    Get_Kader_Bereich(uint16_t(club), &first, &count);
    // Each manager keeps the entries of his own squad: another manager's player is read from his.
    return slot - first < 24 ? Aufstellung[owner][slot - first] : nullptr;
}

// The curve length is the owner's month counter, not the current manager's. Without an entry the
// call below still runs, so the curves of the previous player are cleared; false then reports that
// there is nothing to show.
bool Statistik_Kurven_Berechnen(int32_t row, int32_t absolute) {
    const uint8_t* entry = Spielerkarte_Statistik_Eintrag(row);
    int32_t points = 0;
    if (entry) {
        const int16_t club = Get_Verein_Von_Slot(int16_t(Spielerkarte_Basis_Slot + row));
        uint8_t owner = 0;
        // The result needs no check: an entry exists only if this same lookup has already found an
        // owner.
        Ist_Manager_Verein(uint16_t(club), &owner);
        points = Manager_Daten[owner][MM::Monatszaehler];
    }
    Statistik_Kurven_Aus(entry, points, points, absolute);
    return entry != nullptr;
}

// Does not test the shown flag itself; Spielerkarte comes here only after Statistik_Verfuegbar has
// agreed. The curves are recalculated on each call, so a changed scale takes effect simply by
// drawing the page again.
void Spielerkarte_Statistik_Zeigen(int32_t row) {
    Spielerkarte_Inhalt k;
    Spielerkarte_Daten(row, &k);
    if (!ScreenRP) return;
    Statistik_Kurven_Berechnen(row, Kurven_Absolut);
    RastPort* pic = seitenbild();
    if (!pic) return;
    hintergrund(pic, 42, 515);
    kopf(pic, k);
    Bar(pic, 148, 144, 2, 178, kWeiss);
    Bar(pic, 148, 320, 352, 2, kWeiss);
    for (int32_t c = 0; c < 4; ++c) {
        const Statistik_Kurve& kurve = Statistik_Kurven[c];
        // One point makes no line, and the step below divides by the number of points less one.
        if (!Kurve_An[c] || kurve.anzahl < 2) continue;
        RastPort* dot = Open_Lock_RP(2, 2, Screen_Depth);
        if (!dot) continue;
        Bar(dot, 0, 0, 2, 2, kKurvenFarbe[c]);
        // The points are spread over 348 pixels in whole steps: 12 points give 31 pixels each, so
        // the last one lies at 149 + 341 = 490.
        const int32_t step = 348 / (kurve.anzahl - 1);
        for (int32_t i = 0; i + 1 < kurve.anzahl; ++i)
            Walk_Line(pic, dot, dot, dot, 149 + i * step, 288 - kurve.hoehe[i], 149 + (i + 1) * step,
                      288 - kurve.hoehe[i + 1]);
        Free_RP(dot);
    }
    // The buttons are set from the stored flags before each drawing, so the flags alone decide
    // what appears pressed.
    for (int i = 0; i < 4; ++i) statistik_knoepfe[2 + i].selected = Kurve_An[i];
    statistik_knoepfe[6].selected = Kurven_Absolut;
    statistik_knoepfe[7].selected = uint8_t(!Kurven_Absolut);
    Draw_Pulldown(pic, statistik_knoepfe, 8);
    zeigen(pic);
}

// Statistics exist for players of clubs run by a manager, including the other managers' clubs.
// Otherwise a message appears and the caller has to redraw its page.
bool Statistik_Verfuegbar(int32_t row) {
    Spielerkarte_Inhalt k;
    Spielerkarte_Daten(row, &k);
    if (k.manager >= 0) return true;
    Meldung("Keine Statistik verf\x81gbar");
    return false;
}

// Works as a switch: a player already in the national squad is dropped, another is taken in. False
// means nothing was changed and the card stays open.
bool Spielerkarte_Nominieren(int32_t row) {
    if (!nationaltrainer() || !Nationalteam_Phase) return false;
    const int32_t slot = Spielerkarte_Basis_Slot + row;
    const uint16_t pl = row_player(slot, row);
    if (pl >= Anzahl_Spieler) return false;
    // Dropping is tested before the limit of 23, so a full squad can still be reduced.
    if (Ist_Nationalspieler(slot)) {
        Spieler_Aus_Kader(Kein_Verein, pl);
    } else if (Kader_Anzahl(Kein_Verein, 2) >= 23) {
        Meldung("Mehr Spieler d\x81rfen Sie nicht nominieren.");
        return false;
    } else if (Get_Spieler_Nation(pl) == 0) {
        // Only players of nation 0 are taken into the national squad.
        Spieler_In_Kader(Aktueller_Manager, slot, -1, Slot_Nationalkader);
    }
    Auto_Aufstellung(Kein_Verein, 228);
    daten_knoepfe[2].label = Text(Ist_Nationalspieler(slot) ? 132 : 131);
    return true;
}

// Runs the card as its own input loop until it is closed, and returns 1 only after an accepted
// nomination. The loop is left by break alone, so the pictures, the saved screen and the row ids
// are always put back below.
int32_t Spielerkarte(int32_t save_screen, int32_t row) {
    Fenster_Protokoll.push_back("Spielerkarte " + std::to_string(save_screen) + " " + std::to_string(row));
    if (!ScreenRP) return 0;
    void* rows = Save_Table_Row_Ids();
    if (save_screen) Save_Screen("rasen.tmp");
    bild = Open_Lock_RP(640, 480, Screen_Depth);
    // Copied before the first page is drawn. Later pages dim this copy; taken from the screen,
    // their background would contain the card itself.
    unter = Open_Lock_RP(640, 480, Screen_Depth);
    if (unter) Blit(ScreenRP, 0, 0, 640, 480, unter, 0, 0);
    int32_t result = 0;
    bool statistik = false;
    Spielerkarte_Daten_Zeigen(row);
    Text_Button_Highlight = -1;
    // A fast forward that starts while the card is open closes it as well.
    while (Fast_Forward_Count == 0) {
        Poll_Input();
        if (Get_Buttons() & 2) {
            // Waits until the button is let go, so that the same press does not carry on into the
            // screen underneath.
            Wait_Release();
            break;
        }
        if (!statistik) {
            const int32_t b = Pulldown_Select(bild, daten_knoepfe, nationaltrainer() ? 3 : 2, 0, 0);
            if (b == 0) break;
            if (b == 1) {
                statistik = Statistik_Verfuegbar(row);
                // Both outcomes redraw: the statistics page, or the data page again after the
                // message.
                if (statistik) Spielerkarte_Statistik_Zeigen(row);
                else Spielerkarte_Daten_Zeigen(row);
            }
            if (b == 2 && Spielerkarte_Nominieren(row)) {
                result = 1;
                break;
            }
        } else {
            const int32_t b = Pulldown_Select(bild, statistik_knoepfe, 8, 0, 0);
            if (b == 0) break;
            if (b == 1) {
                statistik = false;
                Spielerkarte_Daten_Zeigen(row);
            } else if (b >= 2 && b <= 5) {
                Kurve_An[b - 2] ^= 1;
                Spielerkarte_Statistik_Zeigen(row);
            } else if (b == 6 || b == 7) {
                // Either scale button flips the setting, even the one already selected.
                Kurven_Absolut ^= 1;
                Spielerkarte_Statistik_Zeigen(row);
            }
        }
        Sleep_Ms(1);
    }
    // The pointers must not keep a freed picture, because seitenbild and hintergrund take a set
    // pointer to mean that the card is open.
    if (bild) bild = Free_RP(bild);
    if (unter) unter = Free_RP(unter);
    if (save_screen) Restore_Screen("rasen.tmp");
    Restore_Table_Row_Ids(rows);
    return result;
}
