// Stand-in for the stadium page's input step until it is built: the stadium never changes.
#include "management/stadion_seiten.h"

__attribute__((weak)) int32_t Stadion_Ausbau_Schritt(int32_t*, int32_t*) { return 0; }
