// Commands 21 and 22 on the machines other than the originator, and the claims that keep the
// target grids in step with the orders the player's lieutenants carry.
#include <algorithm>
#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/buffer.h"
#include "foundation/packed_file.h"
#include "gang/gangster.h"
#include "map/list_walk.h"
#include "map/map_tile.h"
#include "net/net_messages.h"
#include "net/net_session.h"
#include "orders/business_type_list.h"
#include "orders/game_commands.h"
#include "orders/order_issue.h"
#include "orders/order_lists.h"
#include "people/accountant.h"
#include "people/gang_member.h"
#include "people/task.h"
#include "screens/game_screen.h"

namespace {

using netmsg::Get16;
using netmsg::Get32;

// Index of the bombs in m_Stock, of the gang and of the lieutenant alike.
constexpr int kBombs = 5;
constexpr int kBombOrder = 25;
// The ceiling for either stock when a bomb moves between gang and lieutenant.
constexpr int32_t kMostBombs = 200;

// The longest record COrder::Save and COrder::SaveRefs write: both areas tile grids and a
// target named.
uint32_t LargestOrderRecord() {
    // Measured once, by saving an order with both areas at 200 by 160, and kept for later calls.
    // UnpackIssuedOrder uses it as the limit on what a record may unpack to.
    static const uint32_t size = [] {
        COrder o;
        o.m_Area.Resize(200, 160);
        o.m_AreaB.Resize(200, 160);
        CBuffer b;
        o.Save(b);
        o.SaveRefs(b);
        return b.GetSize() + 4;
    }();
    return size;
}

// Records name an object by a 16-bit kind and a 32-bit id, since a pointer means nothing on
// another machine.
CMapObject* Resolve(const uint8_t* kindAt, const uint8_t* idAt) {
    return FindNetObject(static_cast<int32_t>(Get32(idAt)), Get16(kindAt));
}

bool IsAreaOrder(int type) { return type == 7 || type == 12 || type == 15 || type == 18 || type == 19; }

// Bombs not yet spoken for by bombing orders: a stock of 3 with 2 such orders leaves 1. The result
// can be zero or negative.
int32_t SpareBombs(CLieutenant* l) {
    return l->m_Stock[kBombs] - l->m_BombingOrders;
}

}  // namespace

// Builds the fixed part, then the run-length packed order behind it. The packed size stands at 8,
// the carrier class at 12 and the gang at 44. Each class has its own kind and id slots: 14 and 16
// for a lieutenant, 20 and 24 for the accountant, 28 and 32 for a lawyer. The readers below use
// the same offsets, so both sides must change together.
std::vector<uint8_t> MakeIssueOrderCommand(int carrierClass, CMapObject* carrier, CMapObject* member, int gang,
                                           COrder& order) {
    CBuffer saved;
    order.Save(saved);
    order.SaveRefs(saved);
    uint8_t* data = nullptr;
    uint32_t size = 0;
    saved.GetData(&data, &size);
    // The buffer is sized for the worst case; only the packedSize bytes really written go into the
    // record.
    std::vector<uint8_t> packed(RunLengthPackBound(size));
    uint32_t packedSize = 0;
    RunLengthPack(data, packed.data(), size, &packedSize);
    std::vector<uint8_t> r(kIssueOrderFixed + packedSize, 0);
    netmsg::Put32(r.data() + 8, packedSize);
    netmsg::Put16(r.data() + 12, static_cast<uint32_t>(carrierClass));
    auto ref = [&](uint32_t kindAt, uint32_t idAt, CMapObject* o) {
        netmsg::Put16(r.data() + kindAt, static_cast<uint32_t>(GetNetObjectKind(o)) & 0xFFFF);
        const CEntity* e = dynamic_cast<const CEntity*>(o);
        netmsg::Put32(r.data() + idAt, e ? static_cast<uint32_t>(e->m_Id) : 0);
    };
    if (carrierClass == 1) {
        ref(14, 16, carrier);
        // Kind 0xFFFF marks an order without a named member, because a zeroed slot would read as a
        // reference.
        if (member) ref(36, 40, member);
        else netmsg::Put16(r.data() + 36, 0xFFFF);
    } else if (carrierClass == 2) {
        ref(20, 24, carrier);
    } else if (carrierClass == 3) {
        ref(28, 32, carrier);
    }
    r[44] = static_cast<uint8_t>(gang);
    std::copy(packed.begin(), packed.begin() + packedSize, r.begin() + kIssueOrderFixed);
    return r;
}

// The layout differs from the issue record: the class is at 8 and the slots sit four bytes
// earlier, with the order's key at 32.
std::vector<uint8_t> MakeCancelOrderCommand(int carrierClass, CMapObject* carrier, int32_t key) {
    std::vector<uint8_t> r(kCancelOrderLength, 0);
    netmsg::Put16(r.data() + 8, static_cast<uint32_t>(carrierClass));
    const uint32_t kindAt = carrierClass == 2 ? 16 : carrierClass == 3 ? 24 : 10;
    const uint32_t idAt = carrierClass == 2 ? 20 : carrierClass == 3 ? 28 : 12;
    netmsg::Put16(r.data() + kindAt, static_cast<uint32_t>(GetNetObjectKind(carrier)) & 0xFFFF);
    const CEntity* e = dynamic_cast<const CEntity*>(carrier);
    netmsg::Put32(r.data() + idAt, e ? static_cast<uint32_t>(e->m_Id) : 0);
    // The accountant's cancel needs no key, as it drops all his tasks.
    if (carrierClass != 2) netmsg::Put32(r.data() + 32, static_cast<uint32_t>(key));
    return r;
}

int UnpackIssuedOrder(const uint8_t* record, uint32_t length, COrder& out) {
    if (!record || length < kIssueOrderFixed) return 0;
    const uint32_t packed = Get32(record + 8);
    // The length check above keeps this subtraction from wrapping below zero.
    if (packed > length - kIssueOrderFixed) return 0;
    const uint8_t* data = record + kIssueOrderFixed;
    const uint32_t size = RunLengthUnpackedSize(data, packed);
    // The unpacked size comes from the record, so it is bounded before any memory is taken for it.
    if (size == 0 || size > LargestOrderRecord()) return 0;
    std::vector<uint8_t> bytes(size);
    if (!RunLengthUnpack(data, packed, bytes.data(), size)) return 0;
    CBuffer buffer;
    if (!buffer.SetData(bytes.data(), size)) return 0;
    return out.LoadFromMessage(buffer);
}

// Checks who is giving the order before it is applied. The header's command id decides which of
// the two layouts is read, and the length needed follows from that.
int OrderCommandIsTheGangs(const uint8_t* r, uint32_t length, int gang) {
    const bool issue = r && length >= kCommandHeader && Get16(r) == kCommandIssueOrder;
    if (!r || length < (issue ? kIssueOrderFixed : kCancelOrderLength)) return 0;
    if (issue && r[44] != gang) return 0;
    const uint32_t carrierClass = Get16(r + (issue ? 12 : 8));
    uint32_t kindAt = 0, idAt = 0;
    switch (carrierClass) {
        case 1: kindAt = issue ? 14 : 10, idAt = issue ? 16 : 12; break;
        case 2: kindAt = issue ? 20 : 16, idAt = issue ? 24 : 20; break;
        case 3: kindAt = issue ? 28 : 24, idAt = issue ? 32 : 28; break;
        default: return 1;  // changes nothing anywhere
    }
    // Network kinds 2 to 5 stand for the people of gangs 0 to 3, so gang 1 may only name a carrier
    // of kind 3.
    if (GetNetObjectKind(Resolve(r + kindAt, r + idAt)) != 2 + gang) return 0;
    // The member a lieutenant's order names is one of his own gang.
    if (issue && carrierClass == 1 && Get16(r + 36) != 0xFFFF) {
        const int kind = GetNetObjectKind(Resolve(r + 36, r + 40));
        // Only a member of another gang is turned away; a kind outside 2 to 5 passes here.
        if (kind >= 2 && kind <= 5 && kind != 2 + gang) return 0;
    }
    return 1;
}

// Replays an issued order on this machine: unpack it, give it a local id, then hand it to the
// carrier. The result 0 means the record or one of its references could not be read; an order the
// carrier refuses still returns 1.
int ApplyRemoteIssueOrder(const uint8_t* r, uint32_t length) {
    COrder order;
    if (!UnpackIssuedOrder(r, length, order)) return 0;
    // This machine's own id, as the originator's issue takes one from its counter.
    const COrder fresh(0, 1);
    order.m_nId = fresh.m_nId;
    order.m_nFirstId = fresh.m_nFirstId;
    switch (Get16(r + 12)) {
        case 2: {
            auto* accountant = dynamic_cast<CAccountant*>(AsGangMember(Resolve(r + 20, r + 24)));
            if (!accountant) return 0;
            accountant->AcceptOrder(&order, nullptr);
            return 1;
        }
        case 3: {
            CGangMember* lawyer = AsGangMember(Resolve(r + 28, r + 32));
            if (!lawyer || lawyer->m_Kind != 27) return 0;
            const int32_t key = AddLawyerOrder(lawyer, order);
            // The order is added first because the check works on the lawyer's whole list; a
            // negative result takes it out again by its key.
            if (CheckLawyerOrders(lawyer) < 0) RemoveLawyerOrder(lawyer, key);
            // Going straight ends the game for that gang here as on the originator.
            else if (order.m_Type == 39) EndGameGoingStraight();
            return 1;
        }
        case 1: {
            CLieutenant* l = AsLieutenant(Resolve(r + 14, r + 16));
            if (!l) return 0;
            CGangMember* member = nullptr;
            if (Get16(r + 36) != 0xFFFF) {
                member = AsGangMember(Resolve(r + 36, r + 40));
                if (!member) return 0;
            }
            const int32_t key = l->AddOrder(order, member);
            CGangLeader* gang = l->m_pBoss;
            // A bombing order needs a spare bomb, so the gang hands one over if the lieutenant has
            // none: with 2 in stock and 2 bombing orders, one moves. This comes before
            // ScheduleOrders, which then sees the new stock.
            if (order.m_Type == kBombOrder && gang && SpareBombs(l) < 1 && gang->m_Stock[kBombs] > 0 &&
                l->m_Stock[kBombs] < kMostBombs) {
                --gang->m_Stock[kBombs];
                ++l->m_Stock[kBombs];
            }
            const int32_t result = l->ScheduleOrders();
            if (result < 0) {
                // Refused here as on the originator, silently: an area order tries a smaller area.
                if (result == -1 || result == -2)
                    if (COrder* queued = l->FindOrder(key); queued && IsAreaOrder(queued->m_Type))
                        l->FitOrderArea(*queued);
                l->RemoveOrder(key);
            }
            return 1;
        }
        default:
            return 1;
    }
}

// Replays a cancel. The carrier's remaining orders are fitted again after the removal, since the
// freed time or people may change the plan.
int ApplyRemoteCancelOrder(const uint8_t* r, uint32_t length) {
    if (!r || length < kCancelOrderLength) return 0;
    const int32_t key = static_cast<int32_t>(Get32(r + 32));
    switch (Get16(r + 8)) {
        case 2: {
            auto* accountant = dynamic_cast<CAccountant*>(AsGangMember(Resolve(r + 16, r + 20)));
            if (!accountant) return 0;
            accountant->DropAllTasks();
            return 1;
        }
        case 3: {
            CGangMember* lawyer = AsGangMember(Resolve(r + 24, r + 28));
            if (!lawyer || lawyer->m_Kind != 27) return 0;
            RemoveLawyerOrder(lawyer, key);
            CheckLawyerOrders(lawyer);
            return 1;
        }
        default: {
            CLieutenant* l = AsLieutenant(Resolve(r + 10, r + 12));
            if (!l) return 0;
            COrder* queued = l->FindOrder(key);
            // An order already gone is no failure: the schedule is refreshed and the command
            // counts as done.
            if (!queued) {
                l->ScheduleOrders();
                return 1;
            }
            // The type is read before RemoveOrder, after which the queued pointer must not be
            // used.
            const int type = queued->m_Type;
            l->RemoveOrder(key);
            l->ScheduleOrders();
            CGangLeader* gang = l->m_pBoss;
            // The mirror of the issue: once the order is gone, a bomb no other order needs returns
            // to the gang, unless the gang already holds 200.
            if (type == kBombOrder && gang && SpareBombs(l) >= 1 && gang->m_Stock[kBombs] < kMostBombs) {
                --l->m_Stock[kBombs];
                ++gang->m_Stock[kBombs];
            }
            return 1;
        }
    }
}

// Claims ----------------------------------------------------------------------------------

int CGameScreen::IsTeamHood(CLieutenant* lieutenant, CGangMember* person) {
    return lieutenant && person && ListContains(lieutenant->m_Hoods, person) ? 1 : 0;
}

// VisitBlock receives the very grid being scanned, so a bit it changes further along would count
// in the same pass.
void CGameScreen::VisitMarkedTiles(CBitGrid& grid) {
    if (!g_pCity) return;
    for (int y = 0; y < grid.GetHeight(); ++y)
        for (int x = 0; x < grid.GetWidth(); ++x)
            if (grid.TestBit(x, y))
                if (CMapTile* t = g_pCity->GetTile(x, y)) t->VisitBlock(grid, x, y);
}

// Claiming and giving back share one path, so that both work out the same cells. The order's type
// picks the cells and the grid they belong to; a claim then subtracts them and a return adds them.
// Types without a target grid change nothing.
void CGameScreen::ChangeOrderTargets(COrder& order, bool giveBack) {
    COrderTargetOverlay& o = m_OrderOverlay;
    const int w = o.m_CandidateMask.GetWidth(), h = o.m_CandidateMask.GetHeight();
    CBitGrid cells(w, h);
    const int tx = order.m_TargetPos.m_X, ty = order.m_TargetPos.m_Y;
    auto target = [&] {
        cells.SetBit(tx, ty);
    };
    // The order's area is marked in blocks here, and is turned into the interior tiles of those
    // blocks. An area of another size leaves the cells empty, so the grids stay as they are.
    auto interiors = [&] {
        if (order.m_Area.GetWidth() == o.m_BlockGrid.GetWidth() && order.m_Area.GetHeight() == o.m_BlockGrid.GetHeight())
            cells = o.BlocksToInteriors(order.m_Area);
    };
    auto area = [&] {
        if (order.m_Area.GetWidth() == w && order.m_Area.GetHeight() == h) cells = order.m_Area;
    };
    CBitGrid* grid = nullptr;
    // When set, this limits a return to the tiles in the overlay's copy, so giving back cannot add
    // a tile that was not there.
    const CBitGrid* within = nullptr;
    switch (order.m_Type) {
        case 1: target(), grid = &o.Grid(kTargetsGuard); break;
        case 6: target(), grid = &o.Grid(kTargetsPurchase); break;
        case 31: target(), grid = &o.Grid(kTargetsExport); break;
        case 5: interiors(), grid = &o.Grid(kTargetsProtectionAdjust), within = &o.m_ProtectionCopy; break;
        case 7: interiors(), grid = &o.Grid(kTargetsProtection), within = &o.m_ProtectionCopy; break;
        case 12: interiors(), grid = &o.Grid(kTargetsExplore), within = &o.m_ExploreCopy; break;
        case 18: area(), grid = &o.Grid(kTargetsExtortion); break;
        case 19:
            // Intimidation aims either at one named target, which claims just its own tile, or at
            // an area.
            if (order.m_pTarget) {
                const CMapPos& p = order.m_pTarget->m_Pos;
                cells.SetBit(p.m_X, p.m_Y);
            } else {
                area();
            }
            grid = &o.Grid(kTargetsIntimidation);
            break;
        case 9: {
            o.MarkShape(tx, ty, CBusinessTypeList::GetSize(order.m_ParamE, order.m_ParamD), &cells);
            CBitGrid& kind0 = o.m_aSetUpGrids[kSetUpKind0];
            int cx = 0, cy = 0;
            // A centre tile with both coordinates 2 modulo 5, such as 12, 7, is kept in the first
            // set-up grid; the rest of the shape goes to the second. With a centroid of 13, 7
            // every cell goes to the second.
            if (cells.Centroid(&cx, &cy) && cx % 5 == 2 && cy % 5 == 2 && cells.TestBit(cx, cy)) {
                cells.ClearBit(cx, cy);
                if (giveBack) kind0.SetBit(cx, cy);
                else kind0.ClearBit(cx, cy);
            }
            CBitGrid& kind1 = o.m_aSetUpGrids[kSetUpKind1];
            if (giveBack) kind1.Union(cells);
            else kind1.Subtract(cells);
            // The set-up grids are rebuilt from the two just changed, and the shared steps below
            // are skipped because this case has no single grid.
            o.BuildSetUpGrids();
            return;
        }
        default: return;
    }
    VisitMarkedTiles(cells);
    if (giveBack) {
        if (within) cells &= *within;
        grid->Union(cells);
    } else {
        grid->Subtract(cells);
    }
}

// Takes the targets of every order the roster's lieutenants and their teams carry out of the
// grids. Slots without a lieutenant are passed over.
void CGameScreen::ClaimRosterOrderTargets() {
    for (CRosterSlot& slot : m_Roster)
        if (CLieutenant* l = AsLieutenant(slot.m_pLieutenant))
            ForEachTeamOrder(l, [&](COrder& order) { ChangeOrderTargets(order, false); });
}

// Call this while the order still exists, since its type, position and area decide what is given
// back.
void CGameScreen::ReturnOrderTargets(COrder* order) {
    if (order) ChangeOrderTargets(*order, true);
}
