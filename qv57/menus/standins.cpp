// Stand-ins for the manager menus' Parts not built yet; their owners replace them.
#include "league/standins.h"

void Hinweise_Aktualisieren(int32_t) {}
void Einstellungen_Uebernehmen() {}
