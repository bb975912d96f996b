// The sprite blitters of the map renderer: one sprite image into the composition buffer with
// the hit rectangles of people and vehicles, the shadows, and the pictures of the map objects
// (tile effects, people put together from their parts with their markers, vehicles with their
// details and doors, and the street furniture).
#include <algorithm>

#include "city/city.h"
#include "map/ambient_object.h"
#include "map/entity.h"
#include "map/map_tile.h"
#include "map/people.h"
#include "map/spreading_effect.h"
#include "map/tile_effect.h"
#include "movement/vehicle.h"
#include "people/action.h"
#include "people/task.h"
#include "shell/fast_copy.h"

namespace {

// The vehicle-set graphic of the markers over people, and its variants.
constexpr int kMarkerGraphic = 33;
// A gang code is used directly as a variant, and is added to 6 for the running counter and to 12
// for passengers. The gaps between these bases must stay wide enough for the codes of four gangs.
constexpr int kMarkerFbi = 4, kMarkerNoGang = 5, kMarkerCounter = 6, kMarkerAssigned = 10, kMarkerWaiting = 11,
              kMarkerPassenger = 12;

// Rounds towards minus infinity for a positive b, where plain division would round towards zero:
// -1 by 32 gives -1, not 0. Without it, pixels just left of or above the grid phase would fall
// into the wrong cell.
int32_t FloorDiv(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// People (kinds 15 to 36) who are present and unharmed, and the vehicles of kinds 12 to 14,
// own the cells of their pictures and leave a hit rectangle.
bool LeavesHitRect(const CMapObject* o) {
    // Shadows and markers are drawn with a null object, so they end here and stay out of the hit
    // test.
    if (!o) return false;
    if (o->m_Kind >= 12 && o->m_Kind <= 14) return true;
    if (o->m_Kind < 15 || o->m_Kind > 36) return false;
    const auto* e = dynamic_cast<const CEntity*>(o);
    return e && e->GetStatus() == 0;
}

int32_t FacingForView(const CMapObject* o, int32_t turned) { return turned ? o->m_Anim2 : o->m_Anim; }

// The first image of frame `frame` of facing 0 of a marker variant.
const CSpriteImage* MarkerImage(const CVehicleSpriteSet& set, int variant, int frame = 0) {
    // A missing frame or an empty image list gives null, which PlaceImage ignores, so such a
    // marker is simply not drawn.
    const CCountedShorts* images = set.GetFrame(kMarkerGraphic, variant, 0, frame);
    return images && images->m_Count ? set.GetImage(images->m_pValues[0]) : nullptr;
}

// A task of type 4 whose front step waits, also as the front of a tail's legs.
bool IsWaiting(const CTask* task) {
    if (!task) return false;
    // Type 30 counts as waiting whatever its steps hold; type 4 depends on the front step.
    if (task->m_Order.m_Type == 30) return true;
    if (task->m_Order.m_Type != 4) return false;
    const CAction* front = task->m_Steps.Front();
    if (front && front->m_Kind == GOAL_TAIL && front->m_Data.m_Tail.m_pSubQueue)
        front = front->m_Data.m_Tail.m_pSubQueue->Front();
    return front && front->m_Kind == GOAL_STOP;
}

}  // namespace

// Draws one image whose bottom left corner is (x + subX, y + subY). It clips, claims the 32 x 16
// cells underneath, records the hit rectangle and then copies. Later images fill only zero bytes
// in claimed cells, so callers must draw from front to back.
void city::BlitImage(CMapObject* object, int32_t x, int32_t y, const CSpriteImage* image, int32_t subX, int32_t subY) {
    if (!image || !image->m_pPixels || image->m_Width <= 0 || image->m_Height <= 0) return;
    const int32_t w = m_Render.m_ClipWidth, h = m_Render.m_ClipHeight;
    const int32_t iw = image->m_Width, ih = image->m_Height;
    const int32_t left = x + subX, top = y + subY - ih;
    // The ranges are half open. An image 20 wide at left = -5 gives l0 = 0 and l1 = 15, and the
    // copy then starts at source column l0 - left = 5.
    const int32_t l0 = std::max(0, left), l1 = std::min(w, left + iw), t0 = std::max(0, top), t1 = std::min(h, top + ih);
    // An image fully outside the clip leaves before it can claim a cell or push an empty hit
    // rectangle.
    if (l0 >= l1 || t0 >= t1) return;
    const bool hit = LeavesHitRect(object);
    // Only the main map keeps hit rectangles (the window asks for them until its next redraw).
    const bool keep = hit && m_Render.m_MainMap;
    int32_t* states = CellStates();
    void** owners = CellOwners();
    const int32_t stride = CellStride(), count = CellCount();
    const int32_t px = m_Render.m_CellPhaseX, py = m_Render.m_CellPhaseY;
    // Cell 0 is the partial one before the phase, hence the + 1: at phase 0, pixels 0 to 31 lie in
    // cell 1 and pixel 32 in cell 2. The last pixel is l1 - 1, so an image ending on a cell border
    // does not claim the next cell.
    const int32_t c0 = FloorDiv(l0 - px, 32) + 1, c1 = FloorDiv(l1 - 1 - px, 32) + 1;
    const int32_t r0 = FloorDiv(t0 - py, 16) + 1, r1 = FloorDiv(t1 - 1 - py, 16) + 1;
    bool untouched = true;
    for (int32_t cy = r0; cy <= r1; ++cy)
        for (int32_t cx = c0; cx <= c1 && cx < stride; ++cx) {
            const int32_t i = cy * stride + cx;
            // The column needs its own test: a negative cx could still give a valid index, but one
            // belonging to the end of the row above.
            if (cx < 0 || cy < 0 || i >= count) continue;
            // The first image to touch a cell clears it before any pixels go in, because later
            // images decide by the bytes they find there.
            if (states[i] == kCellUntouched) {
                states[i] = kCellClaimed;
                ClearCell(px + (cx - 1) * 32, py + (cy - 1) * 16);
                ++m_Render.m_PlainCells;
            } else {
                // A single cell claimed earlier is enough to switch the whole image to the copy
                // that keeps existing pixels.
                untouched = false;
                ++m_Render.m_ZeroCopyCells;
            }
            // A later person or vehicle takes over the ownership of a shared cell, even though its
            // pixels stay behind those already drawn.
            if (hit) owners[i] = kOwnerSprite;
        }
    if (keep) {
        CHitRect r;
        // x goes into the high 16 bits and y into the low 16, both moved by the clip offset: 110
        // and 60 give (110 << 16) | 60. The mask keeps the sign bits of a negative y out of x.
        r.m_Corner = (static_cast<uint32_t>(l0 + m_Render.m_ClipOffsetX) << 16) |
                     (static_cast<uint32_t>(t0 + m_Render.m_ClipOffsetY) & 0xFFFF);
        r.m_Size = (static_cast<uint32_t>(l1 - l0) << 16) | static_cast<uint32_t>(t1 - t0);
        // The pointer is borrowed, so the entry must not be used after the object is gone. An
        // object built from several images leaves one entry for each visible image.
        r.m_pObject = object;
        m_Render.m_HitRects.push_back(r);
    }
    // The plain copy also writes zero bytes, which is right only while no cell under the image
    // holds earlier pixels.
    auto copy = untouched ? (UseMmxCopies ? CopyBytesMMX : CopyBytesX86)
                          : (UseMmxCopies ? CopyWhereDestZeroMMX : CopyWhereDestZeroX86);
    uint8_t* buffer = CompositionBuffer();
    const int32_t pitch = m_ScreenBuffer.m_nWidth;
    for (int32_t row = t0; row < t1; ++row)
        copy(buffer + static_cast<ptrdiff_t>(row) * pitch + l0,
             image->m_pPixels.get() + static_cast<ptrdiff_t>(row - top) * iw + (l0 - left),
             static_cast<uint32_t>(l1 - l0));
}

void city::PlaceImage(CMapObject* object, int32_t x, int32_t y, const CSpriteImage* image, int32_t sx, int32_t sy) {
    if (!image) return;
    // Centres the anchor width on x. The image height is added to ay because BlitImage takes the
    // bottom edge and subtracts the height again.
    const int32_t ax = x + image->m_XOffset - image->GetAnchorWidth() / 2;
    const int32_t ay = y + image->m_Height + image->m_YOffset - image->m_AnchorHeight;
    // Splitting into a multiple of 32 and a remainder of 0 to 31 leaves the sum unchanged, also
    // below zero: 70 becomes 64 + 6, and -5 becomes -32 + 27.
    BlitImage(object, (ax & ~31) - sx, (ay & ~31) - sy, image, ax & 31, ay & 31);
}

void city::BlitShadow(int32_t x, int32_t y, const CSpriteImage* image, int32_t sx, int32_t sy) {
    PlaceImage(nullptr, x, y, image, sx, sy);
}

void city::DrawShadow(CMapObject* o, int32_t column, int32_t row, int32_t sx, int32_t sy, int32_t turned) {
    if (!o) return;
    // Tiles with an odd coordinate sum sit half a row higher, so their shadows are raised by 16
    // pixels.
    const int32_t p = ((o->m_Pos.m_X + o->m_Pos.m_Y) & 1) ? 16 : 0;
    const int32_t x0 = column * 32, y0 = row * 32;
    // The offsets inside the tile are read as signed bytes, so 0xFA counts as -6.
    const int32_t subX = static_cast<int8_t>(o->m_Pos.m_SubX), subY = static_cast<int8_t>(o->m_Pos.m_SubY);
    // Kinds from 16 up share one shadow image. With subX = 8 and subY = 4 in the unturned view it
    // lands at x0 + 12 and y0 - 2 - 11, before the odd-tile shift.
    if (o->m_Kind >= 16) {
        int32_t x = turned ? x0 + 192 - subY - subX : x0 + subX + subY;
        int32_t y = turned ? y0 + ((subX - subY) >> 1) + 64 - 72 : y0 + ((subY - subX) >> 1) - 64 + 53;
        y -= p;
        // DrawObjectSprite lowers people by the same 3 pixels off walkable ground; change both
        // together or figure and shadow drift apart.
        if (!o->m_Pos.IsWalkable()) y += 3;
        BlitShadow(x, y, m_SpriteBank.GetShadow(), sx, sy);
        return;
    }
    const int graphic = o->m_AnimSet;
    // The shadow is variant 1 of the object's own graphic, so a graphic with fewer than two
    // variants has none.
    if (o->m_Kind == 5 || m_GraphicDefs.GetVariantCount(graphic) < 2) return;
    int32_t x = turned ? x0 - subY + 192 - subX : x0 + subX + subY;
    int32_t y = turned ? y0 + ((subX - subY) >> 1) : y0 + ((subY - subX) >> 1);
    if (o->m_Kind == 1) {
        x += 22;
        y -= 32;
    } else if (o->m_Kind == 2 || o->m_Kind == 3) {
        y -= graphic == 31 ? (turned ? 23 : 19) : 39;
    } else {
        y += turned ? 64 - 72 : -64 + 53;
    }
    // Frame 0 is used whatever the object's current frame is, so the shadow follows the facing but
    // not the animation.
    const CCountedShorts* images = m_GraphicDefs.GetFrame(graphic, 1, FacingForView(o, turned), 0);
    if (images && images->m_Count) BlitShadow(x, y - p, m_GraphicDefs.GetImage(images->m_pValues[0]), sx, sy);
}

// Projects the object's tile and sub-tile position to pixels, corrects it by kind, and then draws
// the pictures from front to back. Effects of kind 4 and people from kind 15 up return early with
// image sources of their own; the rest use the graphic definitions.
void city::DrawObjectSprite(CMapObject* o, int32_t column, int32_t row, int32_t tileX, int32_t tileY, int32_t sx,
                            int32_t sy, int32_t turned) {
    if (!o) return;
    const int32_t subX = static_cast<int8_t>(o->m_Pos.m_SubX), subY = static_cast<int8_t>(o->m_Pos.m_SubY);
    // With subX = 8 and subY = 4 the plain view gives column * 32 + 12 and (row - 2) * 32 - 2, the
    // turned view column * 32 + 180 and (row + 2) * 32 + 2.
    int32_t x = turned ? column * 32 + 192 - subX - subY : column * 32 + subX + subY;
    int32_t y = turned ? (row + 2) * 32 + ((subX - subY) >> 1) : (row - 2) * 32 + ((subY - subX) >> 1);
    const int kind = o->m_Kind;
    const int graphic = o->m_AnimSet;
    switch (kind) {
    case 1:
        y += turned ? -96 : 32;
        x += 22;
        break;
    case 2: case 3: case 4:
        y += graphic == 31 ? (turned ? -87 : 45) : (turned ? -103 : 25);
        break;
    case 5: {
        const auto* e = dynamic_cast<const CSpreadingEffect*>(o);
        y += (turned ? -105 : 5) - (e ? e->m_Height : 0);
        break;
    }
    case 8: y += turned ? -74 : 52; break;
    case 9: case 10: {
        const auto* v = dynamic_cast<const CVehicle*>(o);
        // The lowest flag bit shifts the vehicle by one pixel, down in the plain view and up in
        // the turned one.
        const int32_t b = v ? static_cast<int32_t>(v->m_Flags & 1) : 0;
        y += kind == 9 ? (turned ? -75 - b - 123 : 50 + b - 123) : (turned ? -72 - b - 123 : 56 + b - 123);
        break;
    }
    case 12: case 13: y += turned ? -79 : 47; break;
    default: y += turned ? -72 : 53; break;
    }
    if ((tileX + tileY) & 1) y -= 16;
    if (kind == 6) {
        if (const auto* a = dynamic_cast<const CAmbientObject*>(o)) y += a->m_Bob;
    } else if (kind >= 16 && kind <= 36 && !o->m_Pos.IsWalkable()) {
        y += 3;
    }

    if (kind == 4) {
        const auto* e = dynamic_cast<const CTileEffect*>(o);
        if (!e) return;
        x += e->m_XOffset;
        y -= e->m_YOffset;
        const auto& lists = m_MapGraphics.m_DamageSpriteLists;
        // The graphic number is an index into the effect lists here, so it is checked first; a
        // frame past the end of its list draws nothing.
        if (graphic < 0 || graphic >= static_cast<int>(lists.size())) return;
        const CSpriteImageList& list = lists[static_cast<size_t>(graphic)];
        if (o->m_Frame < list.GetCount()) PlaceImage(o, x, y, &list.m_Images[o->m_Frame], sx, sy);
        return;
    }
    const int facing = FacingForView(o, turned);
    if (kind >= 15) {
        const auto* mobile = dynamic_cast<const CMobileEntity*>(o);
        const int animation = mobile ? mobile->m_AnimEntry : 0;
        // Parts are placed from last to first, so the last one in the list ends up in front. Both
        // arrays are checked against the index because m_Count is stored separately from them.
        if (const CSpritePartList* parts = m_SpriteBank.m_Definition.GetFrame(animation, facing, o->m_Frame))
            for (int i = parts->m_Count - 1; i >= 0; --i)
                if (static_cast<size_t>(i) < parts->m_Images.size() && static_cast<size_t>(i) < parts->m_Slots.size())
                    PlaceImage(o, x, y,
                               m_SpriteBank.GetPartImage(graphic, parts->m_Slots[static_cast<size_t>(i)],
                                                         parts->m_Images[static_cast<size_t>(i)]),
                               sx, sy);
        DrawPersonMarkers(o, x, y, sx, sy);
        return;
    }
    auto drawPicture = [&](int g, int variant, int frame) {
        if (const CCountedShorts* images = m_GraphicDefs.GetFrame(g, variant, facing, frame))
            for (int i = images->m_Count - 1; i >= 0; --i)
                PlaceImage(o, x, y, m_GraphicDefs.GetImage(images->m_pValues[i]), sx, sy);
    };
    auto* vehicle = (kind >= 8 && kind <= 14) ? dynamic_cast<CVehicle*>(o) : nullptr;
    // The doors: the pictures of each open door's frame at the vehicle's facing.
    auto drawSeat = [&](int seat) {
        if (!vehicle) return;
        const int frame = vehicle->GetDoorFrame(seat);
        const CSeatFacing* f = m_GraphicDefs.GetSeatFacing(graphic, seat, facing);
        // Door frame 0 has no picture of its own here, so such a door adds nothing to the body.
        if (!f || frame < 1 || frame >= static_cast<int>(f->m_Frames.size())) return;
        const CCountedShorts& images = f->m_Frames[static_cast<size_t>(frame)];
        for (int i = images.m_Count - 1; i >= 0; --i)
            PlaceImage(o, x, y, m_GraphicDefs.GetImage(images.m_pValues[i]), sx, sy);
    };
    if (vehicle && (kind == 12 || kind == 13)) {
        int detail = 0, secondStep = 0;
        // secondStep is the variant distance between the two sides. With two details and a step of
        // 2, side 0 draws variants 0 and 1 and side 1 draws 2 and 3.
        if (graphic == 8 || (graphic >= 16 && graphic <= 18)) detail = 34, secondStep = 1;
        else if (graphic == 9 || graphic == 13) detail = 36, secondStep = 2;
        else if (graphic == 14) detail = 35, secondStep = 2;
        const int details = vehicle->m_pKind ? vehicle->m_pKind->m_Bytes8To10[2] : 0;
        if (detail)
            for (int side = 0; side < 2; ++side)
                for (int j = 0; j < details; ++j) drawPicture(detail, side ? j + secondStep : j, o->m_Frame);
    }
    const int seats = vehicle ? vehicle->GetDoorQty() : 0;
    const bool side = facing >= 2 && facing <= 9;
    // Whatever is drawn before the body covers it. For kind 12, facings 2 to 9 put seat 1 in front
    // and seat 0 behind, and the other facings swap them.
    if (kind == 12) {
        if (seats > 0 && !side) drawSeat(0);
        if (seats > 1 && side) drawSeat(1);
        for (int s = 2; s < seats; ++s) drawSeat(s);
    } else if (kind == 8 || kind == 9 || kind == 10 || kind == 13 || kind == 14) {
        for (int s = 0; s < seats; ++s) drawSeat(s);
    }
    // The body comes after the details and front doors, filling only what they left open.
    drawPicture(graphic, o->m_Variant, o->m_Frame);
    if (kind == 12) {
        if (seats > 0 && side) drawSeat(0);
        if (seats > 1 && !side) drawSeat(1);
        for (int s = 2; s < seats; ++s) drawSeat(s);
    }
    if (vehicle && (kind == 12 || kind == 13)) {
        CPerson* first = nullptr;
        if (vehicle->m_Passengers.First()) first = vehicle->m_Passengers.GetCurrent();
        CGangMember* member = AsGangMember(first);
        if (member && (first->m_Kind == 28 || first->m_Kind == 31)) {
            const int gang = member->GetGang();
            const int player = PlayerGangNumber();
            // The range test must precede GetGangCode. A passenger of another gang is marked only
            // when the player's gang knows him, so the marker gives nothing away.
            if (gang >= 0 && gang < 4 && (gang == player || member->IsKnownToGang(player))) {
                const int variant = kMarkerPassenger + GetGangCode(gang);
                if (const CCountedShorts* images = m_GraphicDefs.GetFrame(kMarkerGraphic, variant, 0, 0))
                    for (int i = images->m_Count - 1; i >= 0; --i)
                        PlaceImage(nullptr, x, y, m_GraphicDefs.GetImage(images->m_pValues[i]), sx, sy);
            }
        }
    }
}

// Draws the markers with a null object, so they cannot be clicked in place of the person. For the
// player's own members it also changes state: each call moves a running counter one step.
void city::DrawPersonMarkers(CMapObject* o, int32_t x, int32_t y, int32_t sx, int32_t sy) {
    const int kind = o->m_Kind;
    if (kind == 19 || kind == 20) {
        PlaceImage(nullptr, x, y, MarkerImage(m_GraphicDefs, kMarkerFbi), sx, sy);
        return;
    }
    CGangMember* member = AsGangMember(o);
    if (!member || member->GetStatus() != 0) return;
    const int gang = member->GetGang();
    const int player = PlayerGangNumber();
    const int code = gang >= 0 && gang < 4 ? GetGangCode(gang) : kMarkerNoGang;
    if (gang != player) {
        if (member->IsKnownToGang(player)) PlaceImage(nullptr, x, y, MarkerImage(m_GraphicDefs, code), sx, sy);
        return;
    }
    // The player's own member: the selection counter swings between 1 and 6 while it runs.
    uint32_t word = member->m_dwMemberFlags.Pack();
    // Bits 12 to 16 hold the counter and bit 17 its direction; zero means it is not running.
    uint32_t counter = (word >> 12) & 31;
    if (counter) {
        PlaceImage(nullptr, x, y, MarkerImage(m_GraphicDefs, code + kMarkerCounter, static_cast<int>(counter) - 1), sx, sy);
        const bool down = (word >> 17) & 1;
        if (!down) {
            // The direction turns at the ends, giving 1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1 and so on.
            // The clamp at 1 means the counter never stops itself here.
            if (++counter >= 6) counter = 6, word |= 1u << 17;
        } else {
            if (--counter <= 1) counter = 1, word &= ~(1u << 17);
        }
        // Only the counter bits are replaced, so the other flags, including bit 7 tested below,
        // survive the write.
        word = (word & ~(31u << 12)) | (counter << 12);
        member->m_dwMemberFlags.Unpack(word);
    } else {
        PlaceImage(nullptr, x, y, MarkerImage(m_GraphicDefs, code), sx, sy);
    }
    if ((word >> 7) & 1) PlaceImage(nullptr, x, y, MarkerImage(m_GraphicDefs, kMarkerAssigned), sx, sy);
    if (IsWaiting(member->m_pTask)) PlaceImage(nullptr, x, y, MarkerImage(m_GraphicDefs, kMarkerWaiting), sx, sy);
}
