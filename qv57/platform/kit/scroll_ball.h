// The scroll ball: an animated ball rolling along a framed track that stands for one or two
// values; dragging sets them, a click beside the ball steps by one, and it can hop in from
// below the screen on its first appearance. Screens own their records and poll them.
#pragma once

#include <cstdint>

struct RastPort;

/// One scroll ball, kept in a screen's static data; zeroed, then its layout fields set.
struct Scroll_View {
    RastPort* sheet = nullptr;  ///< the ball's picture sheet; loaded on first use when null
    RastPort* work = nullptr;   ///< view-sized work picture
    RastPort* clean = nullptr;  ///< view-sized copy of the area under the view
    int16_t reserved0 = 0;
    int16_t deco_x = 0, deco_y = 0, deco_sheet_x = 0, deco_sheet_y = 0;
    int16_t deco_width = 0;  ///< 0: a frame around the track instead
    int16_t deco_height = 0;
    int16_t deco_flag = 0;
    int16_t view_x = 0, view_y = 0, view_width = 0, view_height = 0;
    int16_t frame_x = 0, frame_y = 0, frame_width = 0, frame_height = 0;
    int16_t frames_per_column = 1, row_step = 1, frame_count = 1;
    int16_t ball_x_offset = 0, ball_y_offset = 0;  ///< where the track starts inside the view
    int16_t x_min = 0, y_min = 0, x_max = 0, y_max = 0;
    int16_t frame = 0;
    int16_t track_width = 0, track_height = 0;
    int16_t ball_width = 0, ball_height = 0;  ///< 0: track size / number of values
    int16_t redraw = 0;
    int16_t reserved1 = 0;
    int16_t hop = 0;                    ///< the ball may hop in on its first drawing
    void (*callback)() = nullptr;       ///< on a change of value and when a drag ends
    int16_t no_default = 0;             ///< no value tag when the callback is null
    int16_t ball_x = -1, ball_y = -1;   ///< ball position at the last drawing, -1 forces one
    int16_t x_value = 0, y_value = 0;   ///< counted from x min and y min
    int16_t last_ball_width = 0, last_ball_height = 0;
    int16_t saved_x_min = 0, saved_y_min = 0, saved_x_max = 0, saved_y_max = 0;
    int16_t sheet_owned = 0;  ///< Scroll_View_Free leaves the sheet alone
};

/// The value being shown (-1 none) and its record, for the callbacks.
extern int32_t Scroll_View_Shown_Value;
extern Scroll_View* Scroll_View_Shown_Record;

/// One poll; the first initialises and draws. True when a value changed. -1 keeps a value.
bool Scroll_View_Check(Scroll_View* record, RastPort* screen, int32_t x_value, int32_t y_value);
bool Scroll_View_Init(Scroll_View* record, RastPort* screen, int32_t x, int32_t y);
/// Places the ball by value (position -1) or by position and draws it.
void Scroll_View_Draw(Scroll_View* record, RastPort* screen, int32_t x_value, int32_t x_position, int32_t y_value,
                      int32_t y_position, int32_t animate, int32_t force);
/// Draws the record into a picture that shows the screen shifted by (dx, dy).
void Scroll_View_Move(Scroll_View* record, RastPort* picture, int32_t dx, int32_t dy);
void Scroll_View_Free(Scroll_View* record);
/// Frees the record and lays it out anew as the lists' upright ball: 20 x 280 at (x, 80), one
/// value per step from 0 to max (at least 1), no value tag.
void Scroll_View_Upright(Scroll_View* record, int32_t x, int32_t max, void (*callback)());
/// The default callback: the shown value + 1 in a small tag above the ball.
void Scroll_View_Value_Tag();
/// What a view without a callback of its own calls (unless no_default): the value tag, or the
/// callback a screen installed while it is open.
extern void (*Scroll_View_Default_Callback)();

/// The height a hop adds at a path point: one arc of 17 - 2 phase steps per hop.
int32_t Bounce_Offset(int32_t y, int32_t phase, int32_t restart);
/// Flies the w x h picture at (sx, sy) of a sheet from (x0, y0) to (x1, y1) over a background
/// picture in `steps` steps, one a vertical blank, hopping when asked and with a shadow at
/// (shadow_dx, shadow_dy); a mouse button ends it (nothing calls it).
void Fly_Picture(RastPort* sheet, int32_t sx, int32_t sy, int32_t w, int32_t h, RastPort* background, int32_t x0,
                 int32_t y0, int32_t x1, int32_t y1, int32_t steps, int32_t hop, RastPort* shadow, int32_t shadow_dx,
                 int32_t shadow_dy);
