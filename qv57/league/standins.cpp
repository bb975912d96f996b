// Stand-ins for the league model's Parts not built yet; their owners replace them.
#include "league/standins.h"

#include "league/aufstellung.h"
#include "league/spieldaten.h"
#include "league/welt.h"


