// The transfer page's rules: its two lists, the marks, the button "Transfer" and the poaching of
// another club's player.
#include "management/transfer_seite.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/welt.h"
#include "management/angebot.h"
#include "management/kader_wechsel.h"
#include "management/spielerkarte.h"
#include "management/suchprofil.h"
#include "management/transfer_daten.h"
#include "management/transfermarkt.h"
#include "management/umwerbung.h"
#include "menus/schnellaufruf.h"
#include "menus/zugschirm.h"
#include "platform/display/rastport.h"
#include "platform/display/saved_screens.h"
#include "platform/kit/buttons.h"
#include "platform/kit/dialogs.h"
#include "platform/system/common.h"
#include "platform/system/input.h"
#include "platform/system/memory.h"
#include "platform/system/program_main.h"

// Keeps the transfer page's state in the shared Transfer_Seite, where both lists show a scrolled
// window and marks are held by place rather than by row. Transfer_Listen_Fuellen has to run before
// rows are used, since it builds the sorted market list that Transfer_Zeile_Platz looks up for
// marking and opening. Transfer_Ausfuehren then works through the marks, offering own players and
// bidding for market players, and fills the lists anew. Poaching takes a separate path:
// Spieler_Abwerben lets the manager find a player in the league browser and hands his slot to
// Spieler_Abwerben_Waehlen.
Transfer_Seite_Zustand Transfer_Seite;
RastPort* Spieler_Arbeitsbild = nullptr;
int32_t (*Transfer_Speicher_Abfrage)(int32_t) = Heap_Avail;

namespace {

// The manager record's five poaching entries: 16-bit player numbers, -1 free.
constexpr int kAbwerbungen = 2292;
constexpr int32_t kNormal = 0, kMarkiert = 1;

uint16_t kader_erster(uint16_t club) {
    uint16_t first = 0;
    uint8_t count = 0;
    Get_Kader_Bereich(club, &first, &count);
    return first;
}

// Read as unsigned, so a free entry appears as 0xFFFF rather than -1.
uint16_t abwerbung(int32_t m, int32_t i) {
    return Manager_U16(m, kAbwerbungen + 2 * i);
}

// Frees the page's pictures around a full-screen dialog and builds them again afterwards.
void neu_zeichnen() {
    if (Background2RP) Get_Tabelle_Transfermarkt(Background2RP, nullptr, 7);
}

}  // namespace

// Orders by position first and, within it, gives the stronger player the smaller key: strength 80
// yields 432 at position 0 and 1456 at position 1. The 512 keeps position 0 from dropping below
// zero and wrapping; an invalid player gets the largest key.
uint32_t Markt_Sortierwert(uint16_t player) {
    player &= 0x0FFF;
    if (player >= Anzahl_Spieler) return 0xFFFFFFFFu;
    return uint32_t((Spieler_Status[player] & 3) * 1024 - Spieler_Staerke(Spieler_Skills[player], 1) + 512);
}

void Transfer_Listen_Fuellen() {
    Transfer_Seite_Zustand& t = Transfer_Seite;
    const int32_t m = Aktueller_Manager;
    const uint16_t club = Manager_Verein(m);
    // The length is at least the five visible rows, so the upper bound of the clamp below cannot
    // become negative.
    t.kader_laenge = std::max<int32_t>(club < Anzahl_Vereine ? Kader_Anzahl(club, 2) : 0, 5);
    t.kader_oben = std::clamp(t.kader_oben, 0, t.kader_laenge - 5);
    if (uint8_t* filter = Suchprofil(m, 1)) filter[0] &= 0x3F;
    uint32_t keys[40] = {};
    t.markt_laenge = 0;
    for (int32_t k = 0; k < 40; ++k) {
        const uint16_t pl = Kader_Slots[Marktfenster_Erster_Slot + k] & 0x0FFF;
        if (pl >= Anzahl_Spieler || !Suchprofil_Pruefen(m, Marktplatz(k), pl, 0, 1)) continue;
        keys[t.markt_laenge] = Markt_Sortierwert(pl);
        // Stores the market place, not the player. Sorting moves these numbers, while marks and
        // colours are indexed by place and therefore do not depend on the order.
        t.markt[t.markt_laenge++] = uint16_t(k);
    }
    if (t.markt_laenge > 1) Sort_By_Value(t.markt, keys, t.markt_laenge, 1);
    t.markt_oben = std::clamp(t.markt_oben, 0, std::max(t.markt_laenge - 4, 0));
    std::memset(t.kader_marke, 0, sizeof t.kader_marke);
    std::memset(t.markt_marke, 0, sizeof t.markt_marke);
    std::fill(std::begin(t.kader_farbe), std::end(t.kader_farbe), kNormal);
    std::fill(std::begin(t.markt_farbe), std::end(t.markt_farbe), kNormal);
}

// The last top row still fills the window: ten market entries with four rows allow 0 to 6. The
// result is false when the clamped position is unchanged.
bool Transfer_Liste_Rollen(int32_t list, int32_t top) {
    Transfer_Seite_Zustand& t = Transfer_Seite;
    int32_t& first = list ? t.markt_oben : t.kader_oben;
    const int32_t most = list ? std::max(t.markt_laenge - 4, 0) : std::max(t.kader_laenge - 5, 0);
    top = std::clamp(top, 0, most);
    if (top == first) return false;
    first = top;
    return true;
}

// Turns a visible row into a place, or -1 if there is none. For the squad that is the offset from
// the club's first slot; for the market it is looked up in the sorted list, so row 1 may well be
// place 17.
int32_t Transfer_Zeile_Platz(int32_t row, int32_t list) {
    const Transfer_Seite_Zustand& t = Transfer_Seite;
    if (row < 0) return -1;
    if (list == 0) {
        const int32_t place = t.kader_oben + row;
        return row < 5 && place < 24 ? place : -1;
    }
    const int32_t i = t.markt_oben + row;
    return row < 4 && i < t.markt_laenge ? t.markt[i] : -1;
}

void Transfer_Zeile_Markieren(int32_t row, int32_t list) {
    Transfer_Seite_Zustand& t = Transfer_Seite;
    const int32_t place = Transfer_Zeile_Platz(row, list);
    if (place < 0) return;
    uint8_t& mark = list ? t.markt_marke[place] : t.kader_marke[place];
    mark ^= 1;
    (list ? t.markt_farbe[place] : t.kader_farbe[place]) = mark ? kMarkiert : kNormal;
    if (Background2RP) Get_Tabelle_Transfermarkt(Background2RP, nullptr, list ? 2 : 1);
    // Waits for the button to be let go, as a held click could otherwise toggle the mark straight
    // back.
    Wait_Release();
}

void Transfer_Zeile_Oeffnen(int32_t row, int32_t list) {
    const Transfer_Seite_Zustand& t = Transfer_Seite;
    const int32_t place = Transfer_Zeile_Platz(row, list);
    if (place < 0) return;
    // When memory is short the page is given up before the card opens and built from scratch
    // afterwards; otherwise a redraw is enough.
    const bool low = Transfer_Speicher_Abfrage(0) < Transfer_Speicher_Grenze;
    if (low) Transfer_Seite_Freigeben(nullptr);
    // The card addresses its slot as first slot + row id index: the first slot is shifted so
    // that a scrolled list still opens the player of the clicked row.
    const int32_t index = list ? 5 + row : row;
    const int32_t slot = list ? Marktfenster_Erster_Slot + place
                              : kader_erster(Manager_Verein(Aktueller_Manager)) + t.kader_oben + row;
    // For market row 2 showing place 17, index is 7 and the first slot passed is the window's
    // start + 10, so adding the index again gives the start + 17.
    Spielerkarte_Oeffnen(slot - index, index);
    if (low)
        Transfer_Seite_Zeigen(Background2RP, nullptr);
    else
        neu_zeichnen();
}

// Own marked players are offered first, and a purchase ban does not affect them. The ban is tested
// only when a market mark is reached, and it ends the market pass with the remaining marks intact.
void Transfer_Ausfuehren() {
    Transfer_Seite_Zustand& t = Transfer_Seite;
    const int32_t m = Aktueller_Manager;
    if (m > 3) return;
    const uint16_t club = Manager_Verein(m), first = kader_erster(club);
    bool marked = false, saved = false, banned = false, had_picture = false;
    for (int32_t i = 0; i < 24; ++i) {
        if (!t.kader_marke[i]) continue;
        marked = true;
        Spieler_Anbieten(i, first);
        t.kader_marke[i] = 0;
        t.kader_farbe[i] = kNormal;
    }
    for (int32_t k = 0; k < 40 && !banned; ++k) {
        if (!t.markt_marke[k]) continue;
        marked = true;
        if (Kaufverbot_Pruefen(Manager_Daten[m])) {
            banned = true;
            break;
        }
        // Screen and working picture are put away once, before the first market mark is handled,
        // so a run with squad marks alone skips this.
        if (!saved) {
            Save_Screen("scall.tmp");
            had_picture = Spieler_Arbeitsbild != nullptr;
            if (had_picture) Spieler_Arbeitsbild = Free_RP(Spieler_Arbeitsbild);
            saved = true;
        }
        const uint8_t* e = Marktplatz(k);
        const uint16_t pl = Kader_Slots[Marktfenster_Erster_Slot + k] & 0x0FFF;
        // Above 1 the offer can still be changed, so the dialog opens and the mark is used up.
        // Otherwise the manager is just told that the player decides this week, and the mark
        // stays.
        if (e[TE::Countdown] > 1) {
            Get_Tabelle_Angebot(k, t.leihen, -2, 1);
            Restore_Screen("scall.tmp");
            t.markt_marke[k] = 0;
            t.markt_farbe[k] = kNormal;
        } else {
            char text[300];
            std::snprintf(text, sizeof text,
                          "%s wird sich in dieser Woche entscheiden. Das Angebot kann nicht mehr "
                          "ge\x84ndert werden!",
                          pl < Anzahl_Spieler ? Spieler_Name_Text(pl) : "");
            Meldung(text);
        }
    }
    if (banned)
        Meldung(
            "Erinnern Sie sich doch:\rIhnen wurde ein Spielerkauf untersagt.\rBeachten Sie Ihre "
            "DFB-Auflagen.");
    if (!marked) {
        Meldung("Sie sollten in Betracht ziehen, einen Spieler auszuw\x84hlen.");
        return;
    }
    // The rebuild clears every mark; a mark the run did not take (a player deciding this
    // week, or one the ban stopped) is kept for the manager's next try.
    uint8_t kept[40];
    std::memcpy(kept, t.markt_marke, sizeof kept);
    Transfer_Listen_Fuellen();
    // Marks return by place, and only for players who still pass the search filter; a mark on an
    // unlisted place would be invisible yet still acted on.
    for (int32_t i = 0; i < t.markt_laenge; ++i)
        if (kept[t.markt[i]]) t.markt_marke[t.markt[i]] = 1, t.markt_farbe[t.markt[i]] = kMarkiert;
    neu_zeichnen();
    if (saved) {
        Restore_Screen("scall.tmp");
        if (had_picture && !Spieler_Arbeitsbild) Spieler_Arbeitsbild = Open_Lock_RP(440, 340, Screen_Depth);
    }
}

// Checks the player step by step and returns true only if the purchase offer was really started.
// Free slots, players without a club and the manager's own players are turned away without a
// message.
bool Spieler_Abwerben_Waehlen(int32_t slot) {
    const int32_t m = Aktueller_Manager;
    if (m > 3 || slot < 0 || slot >= Slot_Ende_Vereine) return false;
    const uint16_t pl = Kader_Slots[slot] & 0x0FFF, club = Manager_Verein(m);
    const int16_t owner = Get_Verein_Von_Slot(int16_t(slot));
    if (pl >= Anzahl_Spieler || owner < 0 || uint16_t(owner) == club) return false;
    if (Transferliste_Finden(pl, nullptr, nullptr, nullptr)) {
        Meldung(Text(942));
        return false;
    }
    for (int32_t i = 0; i < 5; ++i)
        if (abwerbung(m, i) == pl) {
            Meldung(Text(1307));
            return false;
        }
    if (Angebot_Status(pl) == 2) {
        Meldung("Dieser Spieler hat bereits bei einem neuen Verein unterschrieben.");
        return false;
    }
    if (Marktplatz_Finden(slot)) {
        Meldung(Text(1308));
        return false;
    }
    char text[200];
    std::snprintf(text, sizeof text, "Wollen Sie Spieler %s abwerben?", Spieler_Name_Text(pl));
    if (Manager_Dialog(m, text, 0x0101) != 1) return false;
    const int32_t readiness = Wechselbereitschaft(pl, uint16_t(owner), m);
    // A readiness of 255 ends the attempt before one of the five poaching entries is used.
    if (readiness == 255) return false;
    bool opened = false;
    const int32_t k = Umwerbung_Frei();
    if (k >= 4) {
        Meldung(Text(1309));
    } else {
        // The mode is set for this one call. The offer uses window place 40 + k, and both the slot
        // and its Umwerbung entry are released as soon as the call returns.
        Transfermodus = 1;
        Kaufangebot_Starten(slot, 0, readiness, Random_Range(80, 100), 0, k);
        Transfermodus = 0;
        Kader_Slots[Marktfenster_Erster_Slot + 40 + k] = Kein_Spieler;
        Umwerbung[k] = -1;
        opened = true;
    }
    // Reached with or without a free place, so the player takes up an entry even when no offer was
    // opened, and the check above then rejects a second try.
    for (int32_t i = 0; i < 5; ++i)
        if (abwerbung(m, i) == 0xFFFF) {
            Manager_U16_Setzen(m, kAbwerbungen + 2 * i, pl);
            break;
        }
    return opened;
}

void Spieler_Abwerben() {
    const int32_t m = Aktueller_Manager;
    if (m > 3) return;
    // Entries are filled from the front, so an occupied last one means that all five are used.
    if (abwerbung(m, 4) != 0xFFFF) {
        Meldung(Text(1306));
        return;
    }
    if (Kaufverbot_Pruefen(Manager_Daten[m])) return;
    void* ids = Save_Table_Row_Ids();
    Save_Screen("scall.tmp");
    bool opened = false;
    if (Transfer_Seite.leihen) {
        Meldung(Text(1311));
    } else {
        // Cleared beforehand so that a slot left from an earlier card is not taken for a choice;
        // if the browser is left without opening a card, the value stays -1.
        Spielerkarte_Slot = -1;
        // The league browser on its table page; a player card opened there leaves his slot.
        Call_Ligaspiele(0, 0, 2);
        if (Spielerkarte_Slot >= 0) opened = Spieler_Abwerben_Waehlen(Spielerkarte_Slot);
    }
    Restore_Screen("scall.tmp");
    Restore_Table_Row_Ids(ids);
    // Screen and row ids are restored on both paths, but the page's table is rebuilt only if an
    // offer was started.
    if (opened) neu_zeichnen();
}
