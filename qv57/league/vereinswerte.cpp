// The success bonus of a contract and a club's European class.
#include "league/vereinswerte.h"

#include <algorithm>

#include "league/spieldaten.h"
#include "league/welt.h"

// Answers what a contract pays for a final place and in which European competition a club takes
// part. The four bonus conditions are tested in the order of their bytes, and the first that holds
// with a byte other than 0 or 255 decides, so a champion without a title bonus can still earn the
// one for places 2-5.
int32_t Erfolgspraemie(int32_t manager, const uint8_t* entry, int32_t place, int32_t pay) {
    if (!entry || manager < 0 || manager > 4) return 0;
    const uint16_t club = Manager_Verein(manager);
    const int32_t league = Get_Liga(club) % Anzahl_Ligen;
    const uint32_t salary = uint32_t(entry[88]) | uint32_t(entry[89]) << 8 | uint32_t(entry[90]) << 16 |
                            uint32_t(entry[91]) << 24;
    // Bonus bytes 21-24: champion, places 2-5, places 6-10, staying up (amounts stored divided by 5).
    const bool holds[4] = {league == 0 && place == 0, place < 5, place < 10,
                           place < Liga_Groesse[league] - Liga_Abstiegsplaetze[league]};
    for (int k = 0; k < 4; ++k) {
        const uint8_t b = entry[21 + k] == 255 ? 0 : entry[21 + k];
        if (!holds[k] || !b) continue;
        // A byte of 10 stands for 50 percent: 10 * 200000 * 5 / 100 = 100000.
        const int32_t bonus = int32_t(uint32_t(b) * salary * 5 / 100);
        if (pay && bonus) Konto_Buchen(uint8_t(manager), bonus, true);
        return bonus;
    }
    return 0;
}

int32_t Internationale_Klasse(uint16_t club) {
    const auto in = [club](const uint16_t* list, int n) { return std::find(list, list + n, club) != list + n; };
    if (in(UEFA_Teilnehmer, 64)) return 1;
    if (in(Landesmeister_Teilnehmer, 32)) return 2;
    if (in(Pokalsieger_Teilnehmer, 32)) return 3;
    return 0;
}
