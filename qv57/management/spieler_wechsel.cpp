// A player leaving his club: out of the squad with the later players moving up, and for good
// into the slots of the players outside the clubs.
#include <algorithm>
#include <cstring>

#include "league/aufstellung.h"
#include "league/spieldaten.h"
#include "league/standins.h"
#include "league/welt.h"
#include "platform/system/common.h"
#include "platform/system/program_error.h"

void Spieler_Aus_Kader(uint16_t club, uint16_t player) {
    player &= 0x0FFF;
    // Every market slot holding him is emptied.
    for (int32_t s = Slot_Ende_Vereine; s < Slot_Poolende; ++s)
        if ((Kader_Slots[s] & 0x0FFF) == player) Kader_Slots[s] = Kein_Spieler;
    if (club == Kein_Spieler || club == 0xFFFF) {
        for (int32_t s = Slot_Poolende; s < Slot_Nationalkader; ++s)
            if ((Kader_Slots[s] & 0x0FFF) == player) Kader_Slots[s] = Kein_Spieler;
        return;
    }
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(club, &first, &count);
    int32_t at = -1;
    for (int32_t i = 0; i < count && at < 0; ++i)
        if ((Kader_Slots[first + i] & 0x0FFF) == player) at = i;
    if (at < 0) return;
    std::move(Kader_Slots + first + at + 1, Kader_Slots + first + count, Kader_Slots + first + at);
    Kader_Slots[first + count - 1] = Kein_Spieler;
    uint8_t m;
    if (Ist_Manager_Verein(club, &m) && m <= 4 && at < 23) {
        uint8_t(*entries)[Eintrag_Groesse] = Aufstellung[m];
        std::memmove(entries[at], entries[at + 1], size_t(23 - at) * Eintrag_Groesse);
        std::memset(entries[23], 0, Eintrag_Groesse);
    }
    Auto_Aufstellung(club, 100);
}

void Spieler_Ersetzen(int32_t slot) {
    if (slot < 0 || slot >= Slot_Nationalkader) return;
    const uint16_t player = Kader_Slots[slot] & 0x0FFF;
    if (player == Kein_Spieler || player >= Anzahl_Spieler) return;
    // His pending transfer and his place among the new arrivals go.
    for (uint32_t& e : Transferliste)
        if (e && (e & 0x0FFF) == player) e = 0;
    for (uint16_t& p : Neuzugaenge)
        if (p == player) p = Kein_Spieler;
    const int16_t club = Get_Verein_Von_Slot(int16_t(slot));
    const bool home = Get_Spieler_Nation(player) == 0;
    const int32_t from = home ? Slot_Poolende : Slot_Auslaender, to = home ? Slot_Auslaender : Slot_Nationalkader;
    int32_t free = -1;
    for (int32_t s = from; s < to && free < 0; ++s)
        if ((Kader_Slots[s] & 0x0FFF) == Kein_Spieler) free = s;
    // With the outside slots full he stays where he is rather than vanish from the world.
    if (free < 0) return;
    Spieler_Flags[player] &= 0x80;
    Spieler_Daten[player] &= ~(0x1FFFu << 14);
    Spieler_Status[player] = (Spieler_Status[player] & 3) | uint32_t(Random_Range(1, 8)) << 21;
    Spieler_Skills[player] &= 0x07FFFFFF;
    Kader_Slots[free] = player;
    if (club < 0) {
        Kader_Slots[slot] = Kein_Spieler;
        return;
    }
    Spieler_Aus_Kader(uint16_t(club), player);
}
