// Small versions of the front end's pages that are built later: until then the page builder
// shows the main menu again. Their owners replace them.
#include "frontend/front_end.h"

void CFrontEnd::ShowMultiplayer() { ShowMainMenu(); }
