// The transfer records' accessors and the small operations that write them directly.
#include "management/transfer_daten.h"

#include <cstdio>
#include <cstring>

#include "league/news.h"
#include "league/spieldaten.h"
#include "platform/system/program_error.h"

// Reads and writes the transfer records as bytes, lowest byte first, so neither alignment nor the
// machine's byte order matters. The field functions carry the market entry accessors, the
// managers' running sums and the transfer history. The loan list and the lent-out list are
// separate arrays searched from the front, with 0 marking a free entry in the first and
// Kein_Spieler in the second.
int32_t Feld_I32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}
void Feld_I32_Setzen(uint8_t* p, int32_t v) {
    for (int b = 0; b < 4; ++b) p[b] = uint8_t(uint32_t(v) >> (8 * b));
}
int16_t Feld_I16(const uint8_t* p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }
void Feld_I16_Setzen(uint8_t* p, int16_t v) {
    p[0] = uint8_t(uint16_t(v));
    p[1] = uint8_t(uint16_t(v) >> 8);
}
// Accepts manager indexes 0-4 and ignores others, so callers may pass -1. The sum is formed
// unsigned, so an overflow wraps instead of being undefined.
void Feld_Addieren(int manager, int offset, int32_t amount) {
    if (manager < 0 || manager > 4) return;
    uint8_t* p = Manager_Daten[manager] + offset;
    Feld_I32_Setzen(p, int32_t(uint32_t(Feld_I32(p)) + uint32_t(amount)));
}

void Spieler_News(int32_t m, const char* heading, const char* text, int32_t player) {
    // The heading is put in front inside the buffer, so the caller's text is copied first; text
    // that is too long is cut.
    char t[News_Text_Groesse];
    std::snprintf(t, sizeof t, "%s", text);
    News_Text_Voranstellen(t, heading);
    News_Bezug_Spieler = player;
    News_Hinzufuegen(m, t);
}

uint8_t* Marktplatz(int32_t k) { return k >= 0 && k < Marktfenster_Plaetze ? Spielerpool[k] : nullptr; }
int16_t Markt_Bieter(const uint8_t* entry, int32_t i) { return Feld_I16(entry + TE::Bieter + 2 * i); }
int32_t Markt_Gebote(const uint8_t* entry) {
    int32_t n = 0;
    while (n < 4 && Markt_Bieter(entry, n) != -1) ++n;
    return n;
}
uint32_t Markt_Gehalt(const uint8_t* entry, int32_t i) { return uint32_t(Feld_I32(entry + TE::Gehalt + 4 * i)); }
uint32_t Markt_Abloese(const uint8_t* entry, int32_t i) { return uint32_t(Feld_I32(entry + TE::Abloese + 4 * i)); }
// The mask removes the human-seller flag: 0x8005 gives club 5.
uint16_t Markt_Verkaeufer(const uint8_t* entry) { return uint16_t(Feld_I16(entry + TE::Verkaeufer)) & 0x7FFF; }
uint8_t* Vertragsangebot(int32_t i) { return i >= 0 && i < 150 ? Angebote[i] : nullptr; }

int32_t Transferliste_Finden(uint16_t player, uint16_t* home, uint16_t* borrower, uint8_t* months) {
    for (int i = 0; i < 200; ++i) {
        const uint32_t w = Transferliste[i];
        // The player number is compared unmasked, so the caller must pass it without slot flags.
        if (!w || (w & 0x0FFF) != player) continue;
        if (home) *home = uint16_t(w >> 12 & 0x3FF);
        if (borrower) *borrower = uint16_t(w >> 22 & 0x3FF);
        if (months) *months = Transferliste_Info[i];
        return i + 1;
    }
    return 0;
}

bool Transferliste_Eintragen(uint16_t player, uint16_t home, uint16_t borrower, uint8_t months) {
    for (int i = 0; i < 200; ++i) {
        if (Transferliste[i]) continue;
        Transferliste_Info[i] = months;
        // Player in bits 0-11, home club in 12-21, borrower in 22-31: player 5, home 2, borrower 3
        // give 5 + 8192 + 12582912 = 12591109.
        Transferliste[i] = uint32_t(player & 0x0FFF) + uint32_t(home & 0x3FF) * 4096u + uint32_t(borrower & 0x3FF) * 4194304u;
        return true;
    }
    Program_Error(54);
    return false;
}

// The second test stops a search for Kein_Spieler from matching a free entry.
int32_t Leihspieler_Finden(uint16_t player) {
    for (int32_t i = 0; i < Leihspieler_Anzahl; ++i)
        if (Neuzugaenge[i] == (player & 0x0FFF) && Neuzugaenge[i] != Kein_Spieler) return i;
    return -1;
}
int32_t Leihspieler_Frei() {
    for (int32_t i = 0; i < Leihspieler_Anzahl; ++i)
        if (Neuzugaenge[i] == Kein_Spieler) return i;
    return -1;
}
// Only the player number is reset; the saved line-up entry and lender stay until the next loan
// overwrites them.
void Leihspieler_Freigeben(int32_t entry) {
    if (entry >= 0 && entry < Leihspieler_Anzahl) Neuzugaenge[entry] = Kein_Spieler;
}

// Array A has its last word apart from the rest, and B lies in three pieces. Word 20 of B is at
// 3176 + 4 * 2 = 3184.
uint8_t* Historie_Wort(int32_t m, int32_t b, int32_t i) {
    if (m < 0 || m > 4 || i < 0 || i > 29) return nullptr;
    uint8_t* r = Manager_Daten[m];
    if (b == 0) return i < 29 ? r + 2032 + 4 * i : r + 3172;
    if (i < 18) return r + 1764 + 4 * i;
    if (i < 24) return r + 3176 + 4 * (i - 18);
    return r + 568 + 4 * (i - 24);
}
uint32_t Historie_A(int32_t m, int32_t i) {
    const uint8_t* p = Historie_Wort(m, 0, i);
    return p ? uint32_t(Feld_I32(p)) : 0;
}
uint32_t Historie_B(int32_t m, int32_t i) {
    const uint8_t* p = Historie_Wort(m, 1, i);
    return p ? uint32_t(Feld_I32(p)) : 0;
}

void Transferhistorie_Eintragen(int32_t m, int32_t direction, uint16_t other_club, uint16_t player, uint32_t fee,
                                int32_t loan) {
    if (m < 0 || m > 3) return;
    for (int b = 0; b < 2; ++b)
        for (int i = 29; i > 0; --i) std::memcpy(Historie_Wort(m, b, i), Historie_Wort(m, b, i - 1), 4);
    // Bit 0 is the direction, bit 1 the loan, the matchday counter starts at bit 2 and the fee in
    // units of 10000 at bit 19. A fee of 2500000 is stored as 250.
    const uint32_t a = uint32_t(loan) * 2 + uint32_t(direction) + Spieltag_Zaehler * 4 + (fee / 10000) * 524288u;
    const uint32_t name = other_club == Kein_Spieler || other_club >= Anzahl_Teams ? 0xFFFFu : Team_Name[other_club];
    Feld_I32_Setzen(Historie_Wort(m, 0, 0), int32_t(a));
    Feld_I32_Setzen(Historie_Wort(m, 1, 0), int32_t(name * 65536u + (player & 0x0FFFu)));
    uint8_t& count = Manager_Daten[m][MV::Historie_Anzahl];
    // The count stops at 25 although 30 words are kept.
    if (count < 25) ++count;
}

Abloese_Eintrag Letzte_Abloese;

// The order of the tests is the priority: highlight beats everything, and injury value 31 beats a
// suspension. An injury of 3 with a suspension of 2 gives symbol 3.
int32_t Spieler_Statussymbol(uint32_t status, uint16_t slot_word, uint32_t injury, int32_t highlight) {
    const uint32_t suspension = status >> 16 & 31;
    if (highlight) return 7;
    if (injury == 31) return 8;
    if (injury && suspension) return 3;
    if (injury) return 4;
    if (suspension) return 5;
    // A slot marked both on the bench and on the pitch shows as on the pitch.
    if (slot_word & 0x8000) return 0;
    return (slot_word & 0x4000) ? 1 : 2;
}
