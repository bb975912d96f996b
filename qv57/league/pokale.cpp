// The competitions from draw to winner.
#include "league/pokale.h"

#include <algorithm>

#include "league/spieldaten.h"

namespace {

constexpr uint8_t kFrei = 20;

}  // namespace

int32_t Aktiver_Wettbewerb_Hinzu(int32_t kind) {
    uint8_t* end = Aktive_Wettbewerbe + 11;
    if (std::find(Aktive_Wettbewerbe, end, uint8_t(kind)) != end) return 0;
    uint8_t* free = std::find(Aktive_Wettbewerbe, end, kFrei);
    if (free == end) return 0;
    *free = uint8_t(kind);
    return 1;
}

void Aktiver_Wettbewerb_Entfernen(int32_t kind) {
    uint8_t* end = Aktive_Wettbewerbe + 11;
    uint8_t* at = std::find(Aktive_Wettbewerbe, end, uint8_t(kind));
    if (at == end) return;
    std::move(at + 1, end, at);
    Aktive_Wettbewerbe[10] = kFrei;
}

int32_t Aktive_Wettbewerbe_Liste(uint8_t* buffer) {
    int32_t n = 0;
    while (n < 11 && Aktive_Wettbewerbe[n] != kFrei) {
        buffer[n] = Aktive_Wettbewerbe[n];
        ++n;
    }
    return n;
}
