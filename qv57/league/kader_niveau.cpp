// A manager's standing.
#include <algorithm>

#include "league/basisdaten.h"
#include "league/kader_niveau.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "platform/system/common.h"

// Weighs two scores, the account balance and the credit rating by fixed percentages into one
// standing, which it stores in the manager's record and returns.
int32_t Manager_Ansehen(int32_t manager) {
    if (manager < 0 || manager > 4) return 0;
    // An empty account counts as 50, a balance of 1000000 as 70, and 2500000 reaches the limit of
    // 100.
    const int32_t balance = std::clamp(Manager_I32(manager, MD::Kontostand) / 50000 + 50, 0, 100);
    const int32_t values[4] = {Manager_U16(manager, MD::Werte + 2 * 4) * 100 / 1100,
                               Manager_U16(manager, MD::Werte) * 100 / 1100, balance,
                               Manager_Daten[manager][MD::Bonitaet]};
    int32_t standing = 0;
    for (int i = 0; i < 4; ++i) standing += Ansehen_Anteile[i] * values[i] / 100;
    standing = std::min(standing, 100);
    Manager_Daten[manager][MD::Ansehen] = uint8_t(std::max(standing, 0));
    return standing;
}
