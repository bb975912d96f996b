// A human manager leaving a game of several: his club is free again, the news and the payment
// agreements forget him, and every later manager's state moves down one index.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "league/manager_entfernen.h"

#include "league/news.h"
#include "league/slots.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "platform/game_calls.h"
#include "platform/system/files.h"

namespace {

constexpr int kVertraege = 5, kVertrag_Worte = 6;  // five 24-byte agreements per paying manager

int32_t* vertrag(int32_t payer, int32_t payee) {
    return Zahlungsvertraege + (payer * kVertraege + payee) * kVertrag_Worte;
}
void vertrag_leeren(int32_t payer, int32_t payee) { std::fill(vertrag(payer, payee), vertrag(payer, payee) + kVertrag_Worte, 0); }

// Every table that holds a block per manager, so that one list moves them all: its base, the
// size of one manager's block and how many blocks it has.
struct Block {
    void* base;
    size_t size;
    int count;
};

std::vector<Block> per_manager() {
    return {
        {Manager_Daten, sizeof Manager_Daten[0], 4},
        {Aufstellung, sizeof Aufstellung[0], 4},
        {Manager_Menue, sizeof Manager_Menue[0], 4},
        {Aufstellung_Vorlage, sizeof Aufstellung_Vorlage[0], 4},
        {Aufstellung_Rollen, sizeof Aufstellung_Rollen[0], 4},
        {Manager_Optionen, sizeof Manager_Optionen[0], 4},
        {Manager_Verein_Info, sizeof Manager_Verein_Info[0], 4},
        {Nachwuchs, sizeof Nachwuchs[0], 4},
        {Zahlungsvertraege, sizeof(int32_t) * kVertraege * kVertrag_Worte, 4},
        {Auflagen_Neu, 1, 4},
        {Manager_Werte, 60, 4},
        {Personen_Ansehen, 10, 4},
        {Toto_Scheine + 8, 20, 4},
        {Saisonrekord_A, sizeof Saisonrekord_A[0], 4},
        {Saisonrekord_B, sizeof Saisonrekord_B[0], 4},
        {Saisonrekord_C, sizeof Saisonrekord_C[0], 4},
        {Saisonrekord_D, sizeof Saisonrekord_D[0], 4},
        {Saisonrekord_E, sizeof Saisonrekord_E[0], 4},
        {Saisonrekord_F, sizeof Saisonrekord_F[0], 4},
        {Saisonrekord_G, sizeof Saisonrekord_G[0], 4},
        {Saisonrekord_H, 3, 4},
    };
}

}  // namespace

void Manager_Entfernen(int32_t a) {
    const int32_t n = Anzahl_Manager;
    if (n <= 1 || a < 0 || a >= n || a > 3) return;
    const uint16_t club = Manager_Verein(a);
    if (club < Anzahl_Teams && Team_Bonus) Team_Bonus[club] &= 0x3F;
    for (int p = 0; p < kVertraege; ++p) vertrag_leeren(a, p);
    Manager_U16_Setzen(a, MD::Vereinsliste, 0);
    Manager_U16_Setzen(a, MD::Vereinsliste + 2, 0);
    // The news forget him; an item left for nobody but the bit of all managers is free again.
    for (int i = 0; i < News_Anzahl; ++i) {
        const uint32_t mask = News_Empfaenger(i);
        if (!mask) continue;
        const uint32_t low = mask & ((1u << a) - 1), high = (mask & 0x7FFFFFFFu) >> (a + 1) << a;
        uint32_t now = (mask & 0x80000000u) | low | high;
        if (now == 0x80000000u || now == 0) {
            if (mask & 0x80000000u) {
                char name[24], path[300];
                std::snprintf(name, sizeof name, "tor%d.all", i);
                Delete_File(Spielstand_Pfad(path, name));
            }
            now = 0;
        }
        News_Empfaenger_Setzen(i, now);
    }
    for (int m = 0; m < 4; ++m) vertrag_leeren(m, a + 1);
    for (int i = a + 1; i < n; ++i) {
        char from[300], to[300], name[24];
        std::snprintf(name, sizeof name, "ftast%d.dat", i);
        Spielstand_Pfad(from, name);
        std::snprintf(name, sizeof name, "ftast%d.dat", i - 1);
        Spielstand_Pfad(to, name);
        if (File_Exists(from)) Dateien_Kopieren(from, to, 0, 0);
    }
    if (a < n - 1) {
        for (const Block& b : per_manager()) {
            auto* bytes = static_cast<uint8_t*>(b.base);
            std::memmove(bytes + size_t(a) * b.size, bytes + size_t(a + 1) * b.size, size_t(n - 1 - a) * b.size);
            std::memset(bytes + size_t(n - 1) * b.size, 0, b.size);
        }
        // The agreements with the later managers follow them to their new indexes.
        for (int m = 0; m < n - 1; ++m) {
            std::memmove(vertrag(m, a + 1), vertrag(m, a + 2), size_t(n - 1 - a) * kVertrag_Worte * sizeof(int32_t));
            vertrag_leeren(m, n);
        }
    }
    // Who owns what by manager index: staff items (index + 1) and the marked players.
    for (uint8_t& owner : Personal_Besitzer) {
        if (owner == a + 1) owner = 0;
        else if (owner > a + 1 && owner <= n) --owner;
    }
    for (int32_t& mark : Umwerbung) {
        if (mark == -1) continue;
        const int32_t m = mark & 31;
        if (m == a) mark = -1;
        else if (m > a && m < n) mark = (mark & ~31) | (m - 1);
    }
    --Anzahl_Manager;
    std::memset(Aufstellung[Anzahl_Manager], 0, sizeof Aufstellung[0]);
}
