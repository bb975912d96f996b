// The function-key panel at the right edge of the turn screen (ten slots a manager assigns
// menus to, called again by a click or the keys 1-9 and 0) and the quick-call bar at the top.
#pragma once

#include <cstdint>

struct RastPort;
struct Button;

/// One slot; ten make "ftast%d.dat" (52 bytes each).
struct FTaste {
    char label[32];
    int32_t x, y, w, h;  ///< the slot's hit rectangle
    uint8_t assigned;
    uint8_t initial;  ///< 1 in the initial records, not read
    uint8_t code;     ///< menu x 10 + entry; 255 none
    uint8_t unused;
};
constexpr int FTasten_Count = 10;
constexpr int32_t FTaste_Bytes = 52;

/// The pending menu request (menu x 10 + entry, 90 the main menu, -1 none).
extern int32_t Menue_Anforderung;
/// Set while a quick call runs its menu (menus/schnellaufruf.h); the panel and the bar then
/// report nothing.
extern int32_t Schnellaufruf_Aktiv;
/// The manager's records (start-up loads manager 0's; the turn screen each manager's).
extern FTaste FTasten[FTasten_Count];
extern int32_t FTasten_Highlight;
extern int32_t Quickbar_Highlight;
/// Hover and pressed colour strips (gfx.bin 173, 174) and masks ("alpha50.img"), 98 x 320.
extern RastPort* FTasten_Hover_Strip;
extern RastPort* FTasten_Pressed_Strip;
extern RastPort* FTasten_Hover_Mask;
extern RastPort* FTasten_Pressed_Mask;

/// The records of a manager without a file: nothing assigned.
void Init_FTasten(FTaste* records);
void Load_FTasten(int32_t manager, FTaste* records);
void Save_FTasten(int32_t manager, const FTaste* records);
void Load_FTasten_Pics();
void Free_FTasten_Pics();
void Draw_FTasten(RastPort* picture, const FTaste* records);
int32_t Check_FTasten(FTaste* records, int32_t menu, Button* buttons);
/// The gfx.bin number of the panel background for a menu background file name.
int32_t FTasten_Background_Number(const char* name);
/// The warning for a menu that is not available now.
extern const char* const FTasten_Unavailable_Text;

void Draw_Quickbar(const uint8_t* enabled);
int32_t Check_Quickbar();
/// The request code of quick-call icon i, or -1 when it has none now.
int32_t Quickbar_Code(int32_t icon);
