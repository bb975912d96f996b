// Small versions of the front end's pages that are built later: until then each page builder
// shows the main menu again. Their owners replace them.
#include "frontend/front_end.h"

void CFrontEnd::ShowLoadGame() { ShowMainMenu(); }
void CFrontEnd::ShowMultiplayer() { ShowMainMenu(); }
void CFrontEnd::ShowTutorials(int32_t) { ShowMainMenu(); }
