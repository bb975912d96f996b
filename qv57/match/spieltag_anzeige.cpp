// The match-day presentation put away and brought back around a quick call.
#include "match/spieltag_anzeige.h"

#include "match/anzeige.h"
#include "match/minuten.h"
#include "platform/display/blit.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/system/program_main.h"

namespace {

constexpr int32_t kHauptmenue_Bild = 887;

}  // namespace

void Spieltag_Anzeige_Beenden() {
    Anzeige_Freigeben();
    if (BackgroundRP) BackgroundRP = Free_RP(BackgroundRP);
    if (Background2RP) Background2RP = Free_RP(Background2RP);
    const int32_t depth = Screen_Depth ? Screen_Depth : 16;
    BackgroundRP = Open_Lock_RP(640, 480, depth);
    Background2RP = Open_Lock_RP(640, 480, depth);
    if (!BackgroundRP || !Background2RP) return;
    Load_Gfx_Into(BackgroundRP, kHauptmenue_Bild);
    Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
}

void Spieltag_Anzeige_Neu() {
    // The cached pictures and the remembered background are dropped; both come back on use.
    Anzeige_Freigeben();
    Spielfeld_Neu = 1;
    if (!Anzeige_Halten) Anzeige_Tafel.refresh |= Anzeige_Neu;
}

void Anzeigetafel_Zeichnen() { Anzeige_Zeichnen(); }
