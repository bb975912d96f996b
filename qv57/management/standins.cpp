// Stand-ins for club management's Parts not built yet; their owners replace them.
#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "league/spieldaten.h"
#include "league/standins.h"
#include "league/aufstellung.h"
#include "league/welt.h"
#include "management/marktwoche.h"
#include "platform/kit/dialogs.h"
#include "platform/system/program_error.h"
#include "platform/system/common.h"

void Umfeld_Monat(int32_t) {}

std::deque<int32_t> Transfer_Entscheidung_Skript;
