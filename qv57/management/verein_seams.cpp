// Stand-ins for what the club menu's pages use of the club's stadium orders and sponsorship until
// they are built: the stadium pages take no input and the stadium never changes from them; a
// contract taken out of its place leaves the place free.
#include <cstring>

#include "management/marketing.h"
#include "management/stadion_seiten.h"
#include "management/werbung.h"

#define QV57_STANDIN __attribute__((weak))

QV57_STANDIN int32_t Stadion_Ausbau_Schritt(int32_t*, int32_t*) { return 0; }

QV57_STANDIN void Vertrag_Entfernen(uint8_t* record, int32_t place) {
    if (!record || place < 0 || place > 15) return;
    uint8_t* p = record + MK::Plaetze + 24 * place;
    if (place >= 14) {
        std::memcpy(p, p + 12, 12);
    } else {
        std::memset(p, 0, 12);
        Werbevertraege_Sortieren(0);
    }
    std::memset(p + 12, 0, 12);
}
