// The 3-D scene options with their initial choices (render mode 0, both details, the detail
// switch on, view size 1), until the 3-D configuration page owns them.
#include "menus/einstellungen.h"

int32_t Szenen_Optionen[13] = {1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0};
