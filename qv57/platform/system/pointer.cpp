// Software mouse pointer: drawn into the display only (never into Back_RP), its save-under
// taken from Back_RP, moved and animated by the background thread.
#include "platform/system/pointer.h"

#include <algorithm>
#include <thread>

#include "host/clock.h"
#include "host/window.h"
#include "platform/display/blit.h"
#include "platform/system/clock_dial.h"
#include "platform/display/effects.h"
#include "platform/display/kernels.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"

// Draws the pointer straight onto the display and moves it by putting the saved background back at
// the old place, saving the new place and drawing the current frame there. Callers remove, draw,
// freeze or guard the pointer, while the step functions follow the cursor, advance frames, play
// the animation strips and turn the dial. Both sides meet at thread_busy: callers spin until they
// hold it, whereas a step tries once and otherwise skips its drawing. The steps also keep off the
// display while Drawing_Flag is set. Nothing is drawn until Pointer_Start has set on and a shape
// has been given.
Pointer_State Pointer;
std::atomic<int32_t> Drawing_Flag{0};

Uhr_State Uhr;
RastPort* Uhr_Marks_RP = nullptr;
// Top-left offsets of the 60 mark cells from the point 568, 408, clockwise from the top. Mark 15
// with {57, 30} therefore lies at 625, 438.
const int16_t Uhr_Mark_Pos[60][2] = {
    {29, 0},  {33, 0},  {36, 0},  {39, 1},  {42, 2},  {44, 3},  {46, 5},  {48, 6},  {50, 9},  {52, 11},
    {54, 14}, {55, 17}, {56, 21}, {57, 24}, {57, 27}, {57, 30}, {57, 33}, {57, 36}, {56, 39}, {55, 41},
    {54, 44}, {52, 46}, {50, 48}, {48, 50}, {46, 52}, {44, 54}, {41, 55}, {39, 56}, {36, 57}, {33, 57},
    {30, 57}, {27, 57}, {24, 57}, {21, 56}, {17, 55}, {14, 54}, {11, 52}, {9, 50},  {6, 48},  {5, 46},
    {3, 44},  {2, 41},  {1, 39},  {0, 36},  {0, 33},  {0, 30},  {0, 27},  {0, 24},  {1, 21},  {2, 17},
    {3, 14},  {5, 11},  {6, 9},   {9, 6},   {11, 5},  {14, 3},  {17, 2},  {21, 1},  {24, 0},  {27, 0},
};

namespace {

std::atomic_flag blit_busy = ATOMIC_FLAG_INIT;
std::atomic_flag blit_transp_busy = ATOMIC_FLAG_INIT;
int32_t limits[4];

void spin() {
    std::this_thread::yield();
}

int32_t screen_w() {
    return ScreenRP ? ScreenRP->bitmap->width : 0;
}
int32_t screen_h() {
    return ScreenRP ? ScreenRP->bitmap->height : 0;
}

// Puts the save-under back at the drawn position.
void restore_under(Pointer_Shape* s) {
    // Relies on drawn_x and drawn_y still naming the place the background was saved from, so they
    // may change only after this copy.
    Pointer_Blit(s->save_under, 0, 0, s->w, s->h, ScreenRP, Pointer.drawn_x, Pointer.drawn_y);
}

// Saves the background at the position and draws the current frame there.
void save_and_draw(Pointer_Shape* s, int32_t x, int32_t y) {
    // The save has to come before the frame is drawn. Frames lie side by side in the strip, so
    // frame 2 of a shape 32 wide starts at x 64.
    Pointer_Blit(ScreenRP, x, y, s->w, s->h, s->save_under, 0, 0);
    Pointer_Blit_Transp(s->frames, s->frame * s->w, 0, s->w, s->h, ScreenRP, x, y, 0);
}

// The comparison is strict, so a rectangle that only borders on the pointer counts as touching.
// Drawn at x 100 with width 32, the pointer touches a rectangle starting at 132 but not one
// starting at 133.
bool touches(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const int32_t X = Pointer.drawn_x, Y = Pointer.drawn_y, W = Pointer.w, H = Pointer.h;
    return !(Y + H < y0 || y1 < Y || X + W < x0 || x1 < X);
}

// True means the flag was clear and now belongs to the caller, who has to clear it again.
bool try_claim(std::atomic_flag& flag) {
    return !flag.test_and_set();
}

}  // namespace

bool Pointer_Touches(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return touches(x0, y0, x1, y1);
}

bool Pointer_Drawing() {
    return Pointer.thread_busy.test() || Pointer.anim_busy.load() != 0;
}

void Pointer_Wait_Idle() {
    while (Pointer_Drawing()) spin();
}

// An animation step raises anim_busy without holding thread_busy, so one can begin between the
// wait and the claim. The count is therefore read again after claiming, and the claim is given
// back if a step has started. A caller that already holds thread_busy would wait here for itself
// forever.
void Pointer_Claim() {
    for (;;) {
        while (Pointer_Drawing()) spin();
        if (try_claim(Pointer.thread_busy)) {
            if (Pointer.anim_busy.load() == 0) return;
            Pointer.thread_busy.clear();
        }
    }
}

void Pointer_Release() {
    Pointer.thread_busy.clear();
}

int Pointer_Start() {
    // Without a screen nothing is set and on keeps its value.
    if (!ScreenRP) return 0;
    // A 640 by 480 screen gives 320, 240. The drawn and hot positions start at the same point
    // until the first move step.
    Pointer.x = screen_w() / 2;
    Pointer.y = screen_h() / 2;
    Pointer.drawn_x = Pointer.x.load();
    Pointer.drawn_y = Pointer.y.load();
    Pointer.hot_x = Pointer.x.load();
    Pointer.hot_y = Pointer.y.load();
    Pointer.shown = 0;
    Pointer.tick = 0;  // a new start counts the first frame's delay from nothing
    Pointer.on = 1;
    return 1;
}

void Pointer_Stop() {
    while (Pointer.thread_busy.test()) spin();
    // Must run before on and shape are cleared, because Pointer_Remove returns at once without
    // them and the picture would stay on the display.
    Pointer_Remove();
    Pointer.on = 0;
    Pointer.shape = nullptr;
    Pointer.shown = 0;
    Pointer.thread_busy.clear();
    Pointer.anim_busy = 0;
}

// The old shape is removed while its own size and save-under are still current. Size and shape
// then change together under the claim. A null shape leaves the present one in use.
void Pointer_Set_Shape(Pointer_Shape* shape) {
    if (!shape) return;
    while (Pointer_Drawing()) spin();
    Pointer_Remove();
    Pointer_Claim();
    Pointer.shape = shape;
    Pointer.w = shape->w;
    Pointer.h = shape->h;
    Pointer_Release();
    Pointer_Draw();
}

// Does nothing when the pointer is off, already hidden, frozen or without a shape, so repeated
// calls do no harm. While hiding is 1, Pointer_Guard returns early and cannot come back here to
// wait for a claim this thread holds.
void Pointer_Remove() {
    Pointer_Shape* s = Pointer.shape.load();
    if (Pointer.hiding.load() || !Pointer.on.load() || !Pointer.shown.load() || !s || Pointer.frozen.load())
        return;
    Pointer_Claim();
    Pointer.hiding = 1;
    // Repeating the copy gives the same pixels, and a pass that finds blit_busy taken copies
    // nothing.
    for (int i = 0; i < 3; ++i) restore_under(s);
    Pointer.hiding = 0;
    Pointer.shown = 0;
    Pointer_Release();
}

void Pointer_Draw() {
    Pointer_Shape* s = Pointer.shape.load();
    if (Pointer.hiding.load() || !Pointer.on.load() || Pointer.shown.load() || !s || Pointer.frozen.load())
        return;
    Pointer_Claim();
    Pointer.hiding = 1;
    // The position is read once, so that the place drawn at and the place recorded for the later
    // restore are the same.
    const int32_t x = Pointer.x, y = Pointer.y;
    save_and_draw(s, x, y);
    Pointer.hiding = 0;
    Pointer.drawn_x = x;
    Pointer.drawn_y = y;
    Pointer.shown = 1;
    Pointer_Release();
}

void Pointer_Freeze() {
    if (Pointer.frozen.load()) return;
    // The removal comes first, since Pointer_Remove does nothing once frozen is set. Pointer_Thaw
    // clears the flag before drawing for the same reason.
    Pointer_Remove();
    Pointer.frozen = 1;
}

void Pointer_Thaw() {
    if (!Pointer.frozen.load()) return;
    Pointer.frozen = 0;
    Pointer_Draw();
}

void Pointer_Guard(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (Pointer.hiding.load()) return;
    if (touches(x0, y0, x1, y1)) Pointer_Remove();
}

void Pointer_Move_Step() {
    // A call that overlaps a running move step sees a count above 1 and only counts itself back.
    if (++Pointer.move_nesting == 1 && !Pointer.thread_busy.test() && Pointer.on.load()) {
        const host::Point cursor = host::cursorPos();
        // Thread busy is claimed before the drawing flag is looked at, so that a screen
        // kernel that set its flag meanwhile sees this step and waits for it.
        if (try_claim(Pointer.thread_busy)) {
            if (Pointer.anim_busy.load() == 0 && Drawing_Flag.load() == 0) {
                const int32_t w = screen_w(), h = screen_h();
                // On a screen 640 wide a cursor at 700 becomes 639. Without a screen the width is
                // 0, and the inner maximum keeps the upper bound from falling below the lower one.
                Pointer.x = std::clamp(cursor.x, 0, std::max(w - 1, 0));
                Pointer.y = std::clamp(cursor.y, 0, std::max(h - 1, 0));
                Pointer_Shape* s = Pointer.shape.load();
                // A hidden pointer still follows the cursor in x and y, so the next Pointer_Draw
                // puts it at the current place.
                if (Pointer.shown.load() && s &&
                    (Pointer.x != Pointer.drawn_x || Pointer.y != Pointer.drawn_y)) {
                    restore_under(s);
                    save_and_draw(s, Pointer.x, Pointer.y);
                }
                if (Pointer.shown.load()) {
                    Pointer.drawn_x = Pointer.x.load();
                    Pointer.drawn_y = Pointer.y.load();
                }
                // The hot point is kept up to date for a hidden pointer too; without a shape it is
                // the top-left itself.
                Pointer.hot_x = Pointer.x + (s ? s->hot_x : 0);
                Pointer.hot_y = Pointer.y + (s ? s->hot_y : 0);
            }
            Pointer_Release();
        }
    }
    --Pointer.move_nesting;
}

void Pointer_Anim_Step() {
    // The count goes up before anything else is looked at, so that Pointer_Claim sees this step
    // and holds back.
    if (++Pointer.anim_busy == 1 && Pointer.on.load()) {
        const int32_t tick = ++Pointer.tick;
        Pointer_Shape* s = Pointer.shape.load();
        // With d at 5 the frame changes on the sixth tick. If a flag is taken then, tick keeps
        // growing and the change is tried again on the next step.
        if (s && s->n > 1 && tick > s->d && Pointer.shown.load() && !Pointer.shape_busy.test() &&
            !Pointer.slot_busy.test() && try_claim(Pointer.thread_busy)) {
            if (Drawing_Flag.load() == 0 && try_claim(Pointer.shape_busy)) {
                s->frame = s->frame + 1 >= s->n ? 0 : s->frame + 1;
                restore_under(s);
                save_and_draw(s, Pointer.drawn_x, Pointer.drawn_y);
                Pointer.shape_busy.clear();
                Pointer.tick = 0;
            }
            Pointer_Release();
        }
        for (Anim_Slot& slot : Anim_Slots) {
            if (!slot.active.load() || !slot.strip || !Pointer.shown.load()) continue;
            // At least 1, because the remainder below divides by it. With 3 a slot is due on ticks
            // 3, 6, 9 and so on.
            const int32_t per = slot.ticks_per_frame > 0 ? slot.ticks_per_frame : 1;
            if (tick % per != 0) continue;
            if (Pointer.slot_busy.test() || !try_claim(Pointer.thread_busy)) continue;
            // If shape_busy was already set it belongs to another drawer, so only thread_busy is
            // given back here.
            if (Drawing_Flag.load() != 0 || Pointer.shape_busy.test_and_set()) {
                Pointer_Release();
                continue;
            }
            Pointer.slot_busy.test_and_set();
            Pointer_Shape* ps = Pointer.shape.load();
            // The pointer is lifted only if it meets the strip's rectangle, and is drawn again
            // afterwards so that it stays on top.
            const bool removed = ps && touches(slot.x, slot.y, slot.x + slot.w, slot.y + slot.h);
            if (removed) restore_under(ps);
            Pointer_Blit(slot.strip, slot.frame * slot.stride, 0, slot.w, slot.h, ScreenRP, slot.x, slot.y);
            if (removed) save_and_draw(ps, Pointer.drawn_x, Pointer.drawn_y);
            // The step may be negative. Of 8 frames, frame 7 plus 1 wraps to 0, and frame 0 minus
            // 1 wraps to 7.
            slot.frame += slot.step;
            if (slot.frame >= slot.frame_count) slot.frame = 0;
            if (slot.frame < 0) slot.frame = slot.frame_count - 1;
            Pointer.slot_busy.clear();
            Pointer.shape_busy.clear();
            Pointer_Release();
        }
    }
    --Pointer.anim_busy;
}

int32_t Uhr_Anhalten() {
    // Clearing active first turns new steps away, and the wait then lets a running one finish. The
    // old value is returned so that the caller can tell whether the dial was running.
    const int32_t was = Uhr.active.exchange(0);
    while (Uhr.busy.load()) host::sleepMs(0);
    return was;
}

void Clock_Step() {
    // Counted before the running flag is read, so that Uhr_Anhalten sees every step that may
    // still touch the state or the pictures.
    ++Uhr.busy;
    // The destructor counts the step back on every way out, including the early returns.
    struct Ende {
        ~Ende() { --Uhr.busy; }
    } ende;
    if (!Uhr.active.load()) return;
    bool newly_lit = false;
    // The hand moves back one mark on every second step, and stands still once full is set.
    if (++Uhr.half_step >= 2) {
        Uhr.half_step = 0;
        if (!Uhr.full) --Uhr.hand;
    }
    if (Uhr.hand < 0) {
        Uhr.hand = 59;
        // Each finished turn lights marks_per_turn marks downwards. With fill at 58 and two marks
        // per turn, marks 57 and 56 light up; going below 0 wraps to 59 and sets full.
        for (int32_t i = 0; i < Uhr.marks_per_turn; ++i) {
            if (--Uhr.fill < 0) {
                Uhr.fill = 59;
                Uhr.full = 1;
            }
            Uhr.lit[Uhr.fill] = 1;
            newly_lit = true;
        }
    }
    // The counting above goes on even when nothing can be drawn.
    if (!Pointer.shown.load() || !Uhr_Marks_RP || !ScreenRP) return;
    if (Pointer.slot_busy.test() || !try_claim(Pointer.thread_busy)) return;
    if (Drawing_Flag.load() != 0 || Pointer.shape_busy.test_and_set()) {
        Pointer_Release();
        return;
    }
    Pointer.slot_busy.test_and_set();
    Pointer_Shape* ps = Pointer.shape.load();
    bool removed = false;
    // Lifts the pointer before the first cell that meets it, and at most once in a step. A
    // negative index names no mark.
    auto cell_touch = [&](int32_t m) {
        if (!ps || removed || m < 0) return;
        const int32_t x = 568 + Uhr_Mark_Pos[m][0], y = 408 + Uhr_Mark_Pos[m][1];
        if (touches(x, y, x + 8, y + 8)) {
            restore_under(ps);
            removed = true;
        }
    };
    // Each mark has its own column in the sheet, with the hand at row 0, the lit mark at 8 and the
    // unlit one at 16. Mark 10 lit is copied from 80, 8 to 622, 422.
    auto draw_cell = [&](int32_t m, int32_t row) {
        Pointer_Blit_Transp(Uhr_Marks_RP, 8 * m, row, 8, 8, ScreenRP, 568 + Uhr_Mark_Pos[m][0],
                            408 + Uhr_Mark_Pos[m][1], 0);
    };
    if (newly_lit) {
        for (int32_t m = 0; m < 60; ++m) {
            if (!Uhr.lit[m]) continue;
            cell_touch(m);
            draw_cell(m, 8);
        }
    }
    cell_touch(Uhr.hand);
    cell_touch(Uhr.last_drawn);
    if (Uhr.last_drawn >= 0 && Uhr.last_drawn != Uhr.hand)
        draw_cell(Uhr.last_drawn, Uhr.lit[Uhr.last_drawn] ? 8 : 16);
    if (!Uhr.full) draw_cell(Uhr.hand, 0);
    Uhr.last_drawn = Uhr.hand.load();
    Uhr.drawn = 1;
    if (removed) save_and_draw(ps, Pointer.drawn_x, Pointer.drawn_y);
    Pointer.slot_busy.clear();
    Pointer.shape_busy.clear();
    Pointer_Release();
}

void Pointer_Remap(const uint8_t* triples) {
    Pointer_Shape* s = Pointer.shape.load();
    if (!triples || !s || !ScreenRP || ScreenRP->bitmap->BitPlanes != 8) return;
    while (Pointer_Drawing()) spin();
    Pointer_Remove();
    // The frames are rebuilt from the untouched source strip, so one remap does not build on the
    // result of the last.
    Remap_Picture(s->source, s->frames, s->source->bitmap->palette, triples, 0, 32);
    Pointer_Draw();
}

int32_t Read_Mouse_Buttons() {
    int32_t state = 0;
    // The top bit says that the button is down now. With both buttons down the right one wins and
    // the state is 2.
    if (host::asyncKeyState(host::vk::kLButton) & 0x8000) state = 1;
    if (host::asyncKeyState(host::vk::kRButton) & 0x8000) state = 2;
    Pointer.buttons = state;
    return state;
}

uint32_t Get_Time_Ms() {
    return host::tickCount();
}

void Pointer_Blit(RastPort* src, int32_t sx, int32_t sy, int32_t w, int32_t h, RastPort* dst, int32_t dx,
                  int32_t dy) {
    // A call that finds another copy running returns without copying.
    if (!src || !dst || !ScreenRP || blit_busy.test_and_set()) return;
    struct Clear {
        ~Clear() { blit_busy.clear(); }
    } clear;
    if (!Clip_Blit(&sx, &sy, &w, &h, &dx, &dy, src->bitmap, dst->bitmap)) return;
    const int32_t depth = ScreenRP->bitmap->BitPlanes;
    // Reads meant for the display are taken from Back_RP, which does not hold the pointer, so the
    // save-under stays free of it. Screen to screen and picture to picture copy nothing.
    if (src == ScreenRP && dst != ScreenRP) {
        if (!Back_RP || !Back_RP->bitmap->plane) return;
        BitMap* b = Back_RP->bitmap;
        BitMap* d = dst->bitmap;
        if (depth == 8)
            Copy_Rect_8(d->plane + dx + static_cast<ptrdiff_t>(dy) * d->width, d->width,
                        b->plane + sx + static_cast<ptrdiff_t>(sy) * b->width, b->width, w, h);
        else
            Copy_Rect_16(reinterpret_cast<uint16_t*>(d->plane) + dx + static_cast<ptrdiff_t>(dy) * d->width,
                         d->width,
                         reinterpret_cast<uint16_t*>(b->plane) + sx + static_cast<ptrdiff_t>(sy) * b->width,
                         b->width, w, h);
    } else if (src != ScreenRP && dst == ScreenRP) {
        BitMap* s = src->bitmap;
        if (depth == 8)
            gr0_blt_log_phys_mouse_lo(sx, sy, w, h, s->width, s->plane, dx, dy);
        else
            gr0_blt_log_phys_mouse_hi(sx, sy, w, h, s->width, reinterpret_cast<uint16_t*>(s->plane), dx, dy);
    }
}

void Pointer_Blit_Transp(RastPort* src, int32_t sx, int32_t sy, int32_t w, int32_t h, RastPort* dst,
                         int32_t dx, int32_t dy, int32_t key) {
    // Works only from a picture to the display, and has its own busy flag apart from
    // Pointer_Blit's.
    if (!src || dst != ScreenRP || src == ScreenRP || !ScreenRP || blit_transp_busy.test_and_set()) return;
    struct Clear {
        ~Clear() { blit_transp_busy.clear(); }
    } clear;
    if (!Clip_Blit(&sx, &sy, &w, &h, &dx, &dy, src->bitmap, dst->bitmap)) return;
    BitMap* s = src->bitmap;
    if (ScreenRP->bitmap->BitPlanes == 8)
        gr0_blt_log_phys_mouse_transp_lo(sx, sy, w, h, s->width, s->plane, dx, dy, static_cast<uint8_t>(key));
    else
        gr0_blt_log_phys_mouse_transp_hi(sx, sy, w, h, s->width, reinterpret_cast<uint16_t*>(s->plane), dx,
                                         dy, static_cast<uint16_t>(key));
}

void Pointer_Store_Limits(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    limits[0] = x0;
    limits[1] = y0;
    limits[2] = x1;
    limits[3] = y1;
}

int Mouse_Present() {
    return 1;
}
