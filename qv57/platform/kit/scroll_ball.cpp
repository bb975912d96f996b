// The scroll ball (see scroll_ball.h).
#include "platform/kit/scroll_ball.h"

#include <algorithm>
#include <cstdlib>

#include "platform/display/blit.h"
#include "platform/display/display.h"
#include "platform/display/effects.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/kit/kit_pixels.h"
#include "platform/kit/shapes.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"
#include "platform/system/shell.h"
#include "platform/text/font.h"

// Draws and runs sliders whose ball rolls along one or two axes, and flies pictures across the
// screen. Scroll_View_Check is called repeatedly: it sets the view up when needed, follows the
// mouse and redraws through Scroll_View_Draw, which rebuilds the work picture from the clean copy
// and blits it out. Records store values counted from 0, while callers pass and receive them with
// the minimum added. Callbacks take no arguments and read Scroll_View_Shown_Record and
// Scroll_View_Shown_Value instead, so those are set before the call.
int32_t Scroll_View_Shown_Value = -1;
Scroll_View* Scroll_View_Shown_Record = nullptr;
// Used by call_back for views that have no callback of their own and do not set no_default.
void (*Scroll_View_Default_Callback)() = Scroll_View_Value_Tag;

namespace {

int32_t colour_key = 0;  // the current sheet's pixel at (frame x, frame y)
// Set by Scroll_View_Move during its redraw; it turns off mouse handling, the wait for the display
// and the hop.
bool move_mode = false;
// Set by Scroll_View_Init for its first drawing, the one occasion on which the ball may hop in.
bool first_drawing = false;

// One axis of the ball's placement.
struct Axis {
    int32_t values;  // number of values
    int32_t ball;    // ball size
    int32_t track;
    int32_t travel;  // track - ball
};

// A ball size of 0 divides the track evenly among the values. A track of 280 with a ball of 16 and
// the range 0 to 20 gives 21 values and a travel of 264. The range may run downwards, as the
// absolute difference counts.
Axis axis_of(int32_t track, int32_t ball_field, int32_t min, int32_t max) {
    Axis a;
    a.values = std::abs(max - min) + 1;
    a.track = track;
    a.ball = ball_field ? ball_field : track / a.values;
    a.travel = track - a.ball;
    return a;
}

int32_t position_of(const Axis& a, int32_t v) {
    // A single value has no way to travel, so a smaller ball is centred; this also keeps values -
    // 1 from being a zero divisor below.
    if (a.values <= 1) return a.ball < a.track ? a.travel / 2 : 0;
    // With 21 values and a travel of 264, value 5 lies at 5 * 264 / 20 = 66.
    int32_t p = v * a.travel / (a.values - 1);
    if (a.ball < a.track / a.values) p = a.travel / (a.values - 1) / 2 + p - a.ball / 2;
    return p;
}

// Value and position from either the value (position -1) or the position.
void place(const Axis& a, int32_t* value, int32_t* position) {
    int32_t v = *value, p = *position;
    if (p == -1) {
        p = position_of(a, v);
    } else {
        // A ball larger than its track makes the travel negative, and std::clamp requires a lower
        // bound not above the upper one.
        p = std::clamp(p, 0, std::max(a.travel, 0));
        if (a.ball < a.track && a.travel > 0) v = a.values * p / a.travel;
    }
    // The far end needs this: position 264 of 264 computes value 21, one past the last, and is
    // brought back to 20.
    if (v > a.values - 1) {
        v = a.values - 1;
        p = position_of(a, v);
    } else if (v < 0) {
        v = 0;
        p = 0;
    }
    // Closes a gap of one pixel at the end of the track: position 263 already means value 20 and
    // moves on to 264.
    if (v == a.values - 1 && p == a.travel - 1) p = a.travel;
    *value = v;
    *position = p;
}

// Frames run down a column and then on to the next. With 8 per column and step 1, frame 10 is
// column 1, row 2; with step 2, frames 10 and 11 share row 1. Zero fields count as 1 to avoid
// dividing by zero.
void sheet_place(const Scroll_View* r, int32_t f, int32_t* x, int32_t* y) {
    const int32_t per_column = std::max<int32_t>(r->frames_per_column, 1), step = std::max<int32_t>(r->row_step, 1);
    *x = r->frame_x + (f / per_column) * r->frame_width;
    *y = r->frame_y + ((f % per_column) / step) * r->frame_height;
}

// The remainder of a negative number is negative in C++, so a ball rolling back needs the
// correction: -1 of 8 frames becomes 7.
int32_t wrap(int32_t f, int32_t count) {
    if (count <= 0) return 0;
    f %= count;
    return f < 0 ? f + count : f;
}

bool any_button() {
    return Get_Buttons() != 0;
}

// The hop onto the target (tx, ty) on the screen: 41 steps from below the screen, the shadow
// on the path and the ball raised by the arcs; a mouse button jumps to the last step.
void hop_in(Scroll_View* r, RastPort* screen, int32_t tx, int32_t ty) {
    const int32_t w = r->frame_width, h = r->frame_height;
    RastPort* shadow_pic = Load_Gfx(914);
    if (shadow_pic) Make_Transparent(shadow_pic);
    kit::Work_Picture under_ball(w, h, Screen_Depth), under_shadow(20, 20, Screen_Depth), shade(20, 20, Screen_Depth);
    if (!under_ball || !under_shadow || !shade) {
        if (shadow_pic) Free_RP(shadow_pic);
        return;
    }
    const int32_t s = Random_Lcg(0, 640);
    int32_t px[41], py[41], by[41], frame[41];
    for (int32_t l = 0; l <= 40; ++l) {
        px[l] = s + (tx - s) * l / 40;
        py[l] = l * (ty - 520) / 40 + 520;
    }
    by[40] = ty;
    // Filled from the landing backwards, with the restart at step 39 because Bounce_Offset keeps
    // its state between calls. The phase l / 7 shrinks towards the start, so early arcs are
    // higher: the last one covers 7 steps and rises 17 pixels, the one before 9 steps and 28
    // pixels.
    for (int32_t l = 39; l >= 0; --l) by[l] = Bounce_Offset(py[l], l / 7, l == 39) - 2;
    frame[40] = r->frame;
    int32_t climb = 0;
    // Also worked out backwards, one frame for every 3 pixels of vertical path, so that the roll
    // ends exactly on r->frame, the frame already drawn in r->work.
    for (int32_t l = 40; l > 0; --l) {
        climb += py[l - 1] - py[l];
        int32_t f = frame[l];
        for (; climb >= 3; climb -= 3) f = wrap(f + 1, r->frame_count);
        frame[l - 1] = f;
    }
    // Drawn once, so the whole hop runs at one speed.
    const auto pause = static_cast<uint32_t>(Random_Range(10, 35));
    int32_t ball_at[2] = {-1, -1}, shadow_at[2] = {-1, -1};
    for (int32_t l = 0; l <= 40; ++l) {
        // Jumping to step 40 instead of leaving the loop still wipes the previous ball and draws
        // the landing.
        if (l < 40 && any_button()) l = 40;
        Sleep_Ms(pause);
        Wait_Vbl(1);
        if (ball_at[0] != -1) {
            Blit(under_ball.get(), 0, 0, w, h, screen, ball_at[0], ball_at[1]);
            Blit(under_shadow.get(), 0, 0, 20, 20, screen, shadow_at[0], shadow_at[1]);
        }
        shadow_at[0] = px[l], shadow_at[1] = py[l];
        ball_at[0] = px[l], ball_at[1] = by[l];
        // Both areas are saved before shadow or ball is drawn. Saved later, the ball's copy would
        // contain the shadow and bring it back on the next step.
        Blit(screen, shadow_at[0], shadow_at[1], 20, 20, under_shadow.get(), 0, 0);
        Blit(screen, ball_at[0], ball_at[1], w, h, under_ball.get(), 0, 0);
        if (shadow_pic) {
            Blit(under_shadow.get(), 0, 0, 20, 20, shade.get(), 0, 0);
            // The shadow is blended away from the screen and copied over in one piece.
            Blende(shade.get(), shadow_pic, shade.get(), 0, 0, 2, 9);
            Blit(shade.get(), 0, 0, 20, 20, screen, shadow_at[0], shadow_at[1]);
        }
        int32_t fx, fy;
        sheet_place(r, frame[l], &fx, &fy);
        Blit_Transp(r->sheet, fx, fy, w, h, screen, ball_at[0], ball_at[1], colour_key);
    }
    // The shadow's last place lies under the ball's target; the view gets its clean look back.
    Blit(under_shadow.get(), 0, 0, 20, 20, screen, shadow_at[0], shadow_at[1]);
    Blit(r->work, 0, 0, r->view_width, r->view_height, screen, r->view_x, r->view_y);
    if (shadow_pic) Free_RP(shadow_pic);
}

// A view's own callback replaces the default one; the two are not called together.
void call_back(Scroll_View* r) {
    Scroll_View_Shown_Record = r;
    if (r->callback)
        r->callback();
    else if (!r->no_default && Scroll_View_Default_Callback)
        Scroll_View_Default_Callback();
}

bool has_range(int16_t min, int16_t max) {
    return min != max;
}

}  // namespace

// Raises y along an arc and remembers where it is between calls, so one path must be finished
// before another begins, and its first call must pass restart. Phase 0 takes 17 steps and rises 70
// pixels. Phase 5 takes 7 steps and rises 70 - 53 = 17, since heights are measured from the arc's
// starting value. When the steps run out, the next call begins a new arc with the phase it is
// given.
int32_t Bounce_Offset(int32_t y, int32_t phase, int32_t restart) {
    static const int32_t arc[17] = {0, 11, 21, 32, 42, 53, 61, 67, 70, 67, 61, 53, 42, 32, 21, 11, 0};
    static int32_t index = 0, steps = 0, base = 0;
    if (restart || steps <= 0) {
        index = std::clamp(phase, 0, 16);
        steps = 17 - 2 * phase;
        base = arc[index];
    }
    if (steps <= 0 || index > 16) return y;
    // Subtracted because y grows downwards on the screen.
    const int32_t result = y - (arc[index] - base);
    ++index;
    --steps;
    return result;
}

// Values count from 0, and a position of -1 asks for the place that belongs to the value. The
// corrected values are stored in the record, so callers read the result there.
void Scroll_View_Draw(Scroll_View* r, RastPort* screen, int32_t x_value, int32_t x_position, int32_t y_value,
                      int32_t y_position, int32_t animate, int32_t force) {
    if (!r || !r->sheet || !r->work || !r->clean || !screen) return;
    const Axis ax = axis_of(r->track_width, r->ball_width, r->x_min, r->x_max);
    const Axis ay = axis_of(r->track_height, r->ball_height, r->y_min, r->y_max);
    place(ax, &x_value, &x_position);
    place(ay, &y_value, &y_position);
    r->x_value = static_cast<int16_t>(x_value);
    r->y_value = static_cast<int16_t>(y_value);
    // Positions are compared, not values, since the picture depends on them; the ball size is
    // included because a new range can change it. The new values have been stored by this point.
    if (!force && x_position == r->ball_x && y_position == r->ball_y && ax.ball == r->last_ball_width &&
        ay.ball == r->last_ball_height)
        return;
    if (animate && r->ball_x != -1) {
        const int32_t dx = x_position - r->ball_x, dy = y_position - r->ball_y;
        // The ball turns one frame per pixel moved, by x when x changed and otherwise by y. From
        // frame 6 of 8, a move of 3 pixels ends at frame 1.
        r->frame = static_cast<int16_t>(wrap(r->frame + (dx != 0 ? dx : dy), r->frame_count));
    }
    int32_t fx, fy;
    sheet_place(r, r->frame, &fx, &fy);
    // The view is rebuilt completely in r->work, so the old ball vanishes without the screen
    // showing a state without it.
    Blit(r->clean, 0, 0, r->view_width, r->view_height, r->work, 0, 0);
    Blit_Transp(r->sheet, fx, fy, r->frame_width, r->frame_height, r->work, r->ball_x_offset + x_position,
                r->ball_y_offset + y_position, colour_key);
    r->ball_x = static_cast<int16_t>(x_position);
    r->ball_y = static_cast<int16_t>(y_position);
    r->last_ball_width = static_cast<int16_t>(ax.ball);
    r->last_ball_height = static_cast<int16_t>(ay.ball);
    // Decided before first_drawing is cleared, so later redraws of the view do not hop.
    const bool hop = Spielfunktionen[9] == 0 && first_drawing && r->hop && !move_mode;
    first_drawing = false;
    if (hop) {
        hop_in(r, screen, r->view_x + r->ball_x_offset + x_position, r->view_y + r->ball_y_offset + y_position);
        return;
    }
    if (!move_mode) Wait_Vbl(1);
    Blit(r->work, 0, 0, r->view_width, r->view_height, screen, r->view_x, r->view_y);
}

// Takes x and y in the caller's range, minimum included. It can run again on a view in use: the
// two work pictures are replaced and a sheet already present is kept. On failure the pictures
// opened so far stay in the record for the next call or Scroll_View_Free.
bool Scroll_View_Init(Scroll_View* r, RastPort* screen, int32_t x, int32_t y) {
    if (!r || !screen) return false;
    if (r->work) r->work = Free_RP(r->work);
    if (r->clean) r->clean = Free_RP(r->clean);
    r->work = Open_Lock_RP(r->view_width, r->view_height, Screen_Depth);
    r->clean = Open_Lock_RP(r->view_width, r->view_height, Screen_Depth);
    if (!r->sheet) {
        const bool x_range = has_range(r->x_min, r->x_max), y_range = has_range(r->y_min, r->y_max);
        // A vertical range gets picture 819, a purely horizontal one 820. A view without a sheet
        // and without a range fails below.
        if (x_range || y_range) r->sheet = Load_Gfx(y_range ? 819 : 820);
        if (r->sheet && r->deco_width == 0)
            Make_Frame(screen, r->view_x, r->view_y, r->track_width, r->track_height, 0);
    }
    if (!r->work || !r->clean || !r->sheet) return false;
    const BitMap& sheet = *r->sheet->bitmap;
    colour_key = 0;
    // The pixel at the first frame's corner counts as transparent. It is read as 16 bits, so the
    // sheet needs a 16-bit depth; a corner outside the sheet leaves the key at 0.
    if (r->frame_x >= 0 && r->frame_y >= 0 && r->frame_x < sheet.width && r->frame_y < sheet.height)
        colour_key = kit::px16(r->sheet)[int64_t{r->frame_y} * sheet.width + r->frame_x];
    if (r->deco_flag)
        Blit(r->sheet, r->deco_sheet_x, r->deco_sheet_y, r->deco_width, r->deco_height, screen, r->deco_x, r->deco_y);
    // Must come after frame and decoration are drawn and before the ball: this copy is the base of
    // every later redraw, and a ball in it could not be removed.
    Blit(screen, r->view_x, r->view_y, r->view_width, r->view_height, r->clean, 0, 0);
    // Marks that no ball has been drawn yet, so that Scroll_View_Draw does not roll it from a
    // false place.
    r->ball_x = r->ball_y = -1;
    first_drawing = true;
    Scroll_View_Draw(r, screen, x - r->x_min, -1, y - r->y_min, -1, 0, 1);
    first_drawing = false;
    return true;
}

// A value of -1 keeps the record's present one. The result is true when the user moved the ball,
// not when the caller passed a new value.
bool Scroll_View_Check(Scroll_View* r, RastPort* screen, int32_t x_value, int32_t y_value) {
    if (!r || !screen) return false;
    const int32_t x = x_value != -1 ? x_value - r->x_min : r->x_value;
    const int32_t y = y_value != -1 ? y_value - r->y_min : r->y_value;
    if (!r->sheet || !r->work) {
        // The first call sets the view up and reports its value, but returns false and handles no
        // mouse input. If the set-up fails, the next call tries again.
        if (Scroll_View_Init(r, screen, x + r->x_min, y + r->y_min)) call_back(r);
        r->saved_x_min = r->x_min, r->saved_y_min = r->y_min, r->saved_x_max = r->x_max, r->saved_y_max = r->y_max;
        return false;
    }
    const bool values_differ = x != r->x_value || y != r->y_value;
    r->x_value = static_cast<int16_t>(x);
    r->y_value = static_cast<int16_t>(y);
    bool changed = false;
    const bool x_range = has_range(r->x_min, r->x_max), y_range = has_range(r->y_min, r->y_max);
    // The sensitive area extends 4 pixels beyond the view at the sides and 2 above and below, so
    // the ends are easier to hit.
    if (!move_mode && Get_Buttons() == 1 &&
        Mouse_In_Rect(r->view_x - 4, r->view_y - 2, r->view_width + 8, r->view_height + 4)) {
        bool first = true, grab_x = false, grab_y = false;
        int32_t gx = 0, gy = 0;
        do {
            Poll_Input();
            const int32_t a = Get_Mouse_X() - r->view_x, b = Get_Mouse_Y() - r->view_y;
            if (first) {
                // Remembers where on the ball the mouse took hold. Grabbed at 70 with the ball at
                // 66, the offset is 4, and a mouse at 104 puts the ball at 100 instead of letting
                // it jump to the pointer.
                if (a >= r->ball_x && a <= r->ball_x + r->last_ball_width) grab_x = true, gx = a - r->ball_x;
                if (b >= r->ball_y && b <= r->ball_y + r->last_ball_height) grab_y = true, gy = b - r->ball_y;
            }
            int32_t xv = r->x_value, xp = -1, yv = r->y_value, yp = -1;
            // A free axis steps: to an end beyond the track, by one beside the ball.
            auto free_axis = [](int32_t offset, int32_t ball, int32_t size, int32_t track, int32_t last, int32_t* v) {
                // The result may fall one outside the range, for instance -1 left of a ball at
                // value 0; place corrects it while drawing.
                if (offset < 0)
                    *v = 0;
                else if (offset > track)
                    *v = last;
                else if (offset < ball)
                    --*v;
                else if (offset > ball + size)
                    ++*v;
            };
            // The lower limit of 0 is needed because -1 would tell place to ignore the mouse and
            // derive the position from the value.
            if (grab_x)
                xp = std::max(0, a - gx);
            else if (x_range)
                free_axis(a, r->ball_x, r->last_ball_width, r->track_width, std::abs(r->x_max - r->x_min), &xv);
            if (grab_y)
                yp = std::max(0, b - gy);
            else if (y_range)
                free_axis(b, r->ball_y, r->last_ball_height, r->track_height, std::abs(r->y_max - r->y_min), &yv);
            const int32_t before = r->x_value + r->y_value;
            Scroll_View_Draw(r, screen, xv, xp, yv, yp, 1, 0);
            if (r->x_value + r->y_value != before) {
                changed = true;
                // A view with ranges on both axes reports its x value here.
                Scroll_View_Shown_Value = x_range ? r->x_value + r->x_min : r->y_value + r->y_min;
                call_back(r);
            }
            // A step on a free axis waits for the release, so one click moves one value; a grabbed
            // ball keeps following the mouse.
            if ((x_range && !grab_x) || (y_range && !grab_y))
                while (Get_Buttons() != 0) {
                }
            first = false;
        } while (Get_Buttons() == 1);
        // An extra callback with -1 reports that the mouse action is over. The value tag
        // disappears on it, and a view's own callback must expect it as well.
        Scroll_View_Shown_Value = -1;
        call_back(r);
    }
    const bool ranges_differ = r->x_min != r->saved_x_min || r->y_min != r->saved_y_min ||
                               r->x_max != r->saved_x_max || r->y_max != r->saved_y_max;
    // A changed range forces a redraw even with the same value, and that redraw also limits the
    // value: a stored 8 becomes 5 when the range shrinks to 0 to 5.
    if (values_differ || ranges_differ || r->redraw || move_mode) {
        r->redraw = 0;
        Scroll_View_Draw(r, screen, r->x_value, -1, r->y_value, -1, 0, 1);
    }
    r->saved_x_min = r->x_min, r->saved_y_min = r->y_min, r->saved_x_max = r->x_max, r->saved_y_max = r->y_max;
    return changed;
}

// Draws the view into a picture whose corner lies at (dx, dy) on the screen: a view at x 600 is
// drawn at 500 for dx = 100. The record is shifted for the length of the call and then put back.
void Scroll_View_Move(Scroll_View* r, RastPort* picture, int32_t dx, int32_t dy) {
    if (!r || !picture) return;
    r->view_x = static_cast<int16_t>(r->view_x - dx);
    r->view_y = static_cast<int16_t>(r->view_y - dy);
    if (r->sheet && !r->deco_flag) Make_Frame(picture, r->view_x, r->view_y, r->track_width, r->track_height, 0);
    if (r->sheet && r->work) {
        // Makes Scroll_View_Check redraw in any case and ignore the mouse, whose coordinates do
        // not fit the shifted view.
        move_mode = true;
        Scroll_View_Check(r, picture, -1, -1);
        move_mode = false;
    }
    r->view_x = static_cast<int16_t>(r->view_x + dx);
    r->view_y = static_cast<int16_t>(r->view_y + dy);
}

void Scroll_View_Free(Scroll_View* r) {
    if (!r) return;
    if (r->work) r->work = Free_RP(r->work);
    if (r->clean) r->clean = Free_RP(r->clean);
    // A sheet marked sheet_owned is left alone here.
    if (r->sheet && !r->sheet_owned) r->sheet = Free_RP(r->sheet);
}

// Sets up a vertical slider with a 16-pixel ball on a 280-pixel track; pictures are opened later
// by Scroll_View_Check. The record must be initialised before its first use here, since its old
// pictures are freed before the fields are cleared.
void Scroll_View_Upright(Scroll_View* r, int32_t x, int32_t max, void (*callback)()) {
    if (!r) return;
    Scroll_View_Free(r);
    *r = Scroll_View{};
    r->view_x = int16_t(x), r->view_y = 80, r->view_width = 20, r->view_height = 280;
    r->track_width = 20, r->track_height = 280;
    r->frame_width = 20, r->frame_height = 16, r->ball_width = 20, r->ball_height = 16;
    // At least 1, because an empty range would leave Scroll_View_Init without a sheet and the
    // slider would not appear.
    r->y_min = 0, r->y_max = int16_t(std::max<int32_t>(max, 1));
    r->no_default = 1;
    r->callback = callback;
}

void Scroll_View_Value_Tag() {
    // The area kept under the tag covers the printed number: helv09 reaches below the tag's
    // first seven rows and numbers of three digits are wider than 15 pixels, so a smaller
    // area would leave traces of the tag on the view.
    constexpr int32_t kTagW = 32, kTagH = 16;
    // Kept between calls, as the tag has to be removed by a later call than the one that drew it.
    static RastPort* saved = nullptr;
    static int32_t saved_at[2] = {0, 0}, ball_at[2] = {-1, -1}, shown = -1;
    static bool up = false;  // a tag is on the screen
    Scroll_View* r = Scroll_View_Shown_Record;
    if (!r || !ScreenRP) return;
    const bool moved = r->ball_x != ball_at[0] || r->ball_y != ball_at[1];
    // The same value at the same place stays; the end of a drag (no value) takes the tag away.
    if (up && !moved && Scroll_View_Shown_Value == shown) return;
    if (!saved) saved = Open_Lock_RP(kTagW, kTagH, Screen_Depth);
    if (!saved) return;
    // The old tag must go before the new area is copied; where the two overlap, the copy would
    // otherwise contain its digits.
    if (up) Blit(saved, 0, 0, kTagW, kTagH, ScreenRP, saved_at[0], saved_at[1]);
    up = false;
    ball_at[0] = r->ball_x, ball_at[1] = r->ball_y;
    shown = Scroll_View_Shown_Value;
    if (shown < 0) return;
    up = true;
    saved_at[0] = r->view_x + r->ball_x_offset + r->ball_x - 13;
    saved_at[1] = r->view_y + r->ball_y_offset + r->ball_y - 7;
    Blit(ScreenRP, saved_at[0], saved_at[1], kTagW, kTagH, saved, 0, 0);
    char text[32] = "";
    // Shown counting from 1, so the value 0 appears as 1.
    Format_Money(text, Scroll_View_Shown_Value + 1, 0x81, "");
    Set_Font(ScreenRP, Helv09, 16, 1);
    if (Helv09) Print_Text(ScreenRP, text, saved_at[0], saved_at[1], 0xFFFF);
}

// Moves a picture in a straight line in steps + 1 drawings and leaves it at the end point. The
// background must match the screen in coordinates, because wiping copies from the same place. With
// hop set, the picture rises in arcs while its shadow stays on the straight path.
void Fly_Picture(RastPort* sheet, int32_t sx, int32_t sy, int32_t w, int32_t h, RastPort* background, int32_t x0,
                 int32_t y0, int32_t x1, int32_t y1, int32_t steps, int32_t hop, RastPort* shadow, int32_t shadow_dx,
                 int32_t shadow_dy) {
    if (!sheet || !background || !ScreenRP || steps <= 0) return;
    const int32_t sw = shadow ? shadow->bitmap->width : 0, sh = shadow ? shadow->bitmap->height : 0;
    // Without a shadow the size would be 0, so at least one pixel is opened.
    kit::Work_Picture shade(std::max(sw, 1), std::max(sh, 1), Screen_Depth);
    // The picture's top left pixel gives the transparent colour, read as 16 bits, so the sheet
    // needs that depth.
    const int32_t key = kit::px16(sheet)[int64_t{std::max(sy, 0)} * sheet->bitmap->width + std::max(sx, 0)];
    int32_t last[4] = {-1, -1, -1, -1};  // picture and shadow places drawn last
    auto restore = [&] {
        if (last[0] == -1) return;
        Blit(background, last[0], last[1], w, h, ScreenRP, last[0], last[1]);
        if (shadow) Blit(background, last[2], last[3], sw, sh, ScreenRP, last[2], last[3]);
    };
    for (int32_t i = 0; i <= steps; ++i) {
        // A mouse button skips to the last step, which is still drawn, so the picture ends up in
        // place.
        if (i < steps && any_button()) i = steps;
        const int32_t x = x0 + (x1 - x0) * i / steps, y = y0 + (y1 - y0) * i / steps;
        // The last step is not raised, so the picture lands exactly on y1. Restarting at step 0
        // drops whatever an earlier path left in Bounce_Offset.
        const int32_t lifted = hop && i < steps ? Bounce_Offset(y, 0, i == 0) : y;
        Wait_Vbl(1);
        restore();
        last[0] = x, last[1] = lifted, last[2] = x + shadow_dx, last[3] = y + shadow_dy;
        // Drawn before the picture so that the picture covers it where they overlap.
        if (shadow && shade) {
            Blit(background, last[2], last[3], sw, sh, shade.get(), 0, 0);
            Blende(shade.get(), shadow, shade.get(), 0, 0, 2, 9);
            Blit(shade.get(), 0, 0, sw, sh, ScreenRP, last[2], last[3]);
        }
        Blit_Transp(sheet, sx, sy, w, h, ScreenRP, x, lifted, key);
    }
}
