/*
 * Works out which tiles and entities each kind of order can be aimed at, and holds the grids the
 * order dialog shows and selects from. Rebuild resets the dialog state, scans the target sets and
 * then derives the button states from the results. Each scan collects into the shared
 * m_CandidateMask and m_WorkList, and RescanSet copies these to the set's own grid, candidate list
 * and id list. Showing a set loads its grid back into m_CandidateMask and maps tiles to
 * candidates, so rescanning a set also wipes what is being shown.
 */
#include "orders/order_target_overlay.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/map_pos.h"
#include "gang/hood.h"
#include "map/building.h"
#include "map/list_walk.h"
#include "map/plot.h"
#include "map/street_tile.h"
#include "map/warehouse.h"
#include "net/net_session.h"
#include "people/gang_member.h"
#include "people/newspaper_editor.h"
#include "people/person.h"
#include "people/task.h"
#include "shell/session.h"
#include "shell/text_label.h"

namespace {

// Without a city the size falls back to 200 by 160 tiles, which is 40 by 32 blocks of 5 tiles a
// side, so the grids still get usable dimensions.
int TilesWide() { return g_pCity ? g_pCity->m_BlocksWide * 5 : 200; }
int TilesHigh() { return g_pCity ? g_pCity->m_BlocksHigh * 5 : 160; }

// Relies on the tile kinds from kTilePlot to kTileCityLimit being numbered without foreign kinds
// in between; both ends count.
bool IsBuildingKind(int kind) { return kind >= kTilePlot && kind <= kTileCityLimit; }

bool InSet(int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); }

// What the passes ask of one tile, seen from the local player's gang.
struct TileView {
    // The plot stays null on a tile that has none, and Key, KnowsRunner, Level and Runner use it
    // unchecked. A pass must therefore test plot or Building() before it calls them.
    CMapTile* tile = nullptr;
    CPlot* plot = nullptr;
    int x = 0, y = 0, kind = 0, player = 0;

    bool Building() const { return plot && IsBuildingKind(kind); }
    // True when the entrance looked up for this tile is the tile itself. Passes use it to handle a
    // building of several tiles once, at its entrance, and not once per tile.
    bool OwnEntrance() const {
        int ex = x, ey = y;
        GetEntrancePosition(ex, ey);
        return ex == x && ey == y;
    }
    int Category() const { return tile->GetCategory(); }
    // The business type, the premises type or the civic sub-type.
    int Key() const { return plot->RecordKey(); }
    bool RunByPlayer() const { return tile->IsRunByPlayer() != 0; }
    bool OwnedByPlayer() const { return tile->IsOwnedByPlayer() != 0; }
    bool RivalHolds() const { return tile->IsRunByRival() || tile->IsOwnedByRival(); }
    bool KnowsRunner() const { return plot->HasGangFlag(player) != 0; }
    int Level() const { return plot->GetGangLevel(player); }
    CEntity* Runner() const { return plot->GetRunner(); }
    // A plot without a runner counts as not being against the player.
    bool RunnerAgainstPlayer() const {
        const CEntity* r = Runner();
        return r && (r->IsWitnessAgainst(player) || r->HasReportedGang(player));
    }
    bool CommonBusiness() const { return InSet(Category(), {0, 1, 7}); }
    // A big business building of type 139.
    bool Type139() const { return kind == kTileBusiness && Key() == 139 && Category() == 1; }
    bool MunicipalOf(std::initializer_list<int> subTypes) const { return Category() == 6 && InSet(Key(), subTypes); }
};

// The persons standing on a tile, in the tile's chain order.
void ForEachPersonOn(CMapTile* tile, const std::function<void(CPerson*)>& fn) {
    CMapObject* o = nullptr;
    for (bool more = tile->FirstObject(&o); more; more = tile->NextObject(&o))
        if (CPerson* p = AsPerson(o)) fn(p);
}

// A gang person of another gang and another leader whom the player's gang knows.
bool KnownRivalMember(CPerson* p, int player) {
    if (!p->IsGangMember()) return false;
    CGangMember* m = AsGangMember(p);
    if (!m) return false;
    const int gang = m->GetGang();
    // The boss is checked besides the gang number, so a member whose number differs but who
    // answers to the player's leader is not a rival. The city is used unchecked here, which holds
    // because RescanSet calls ScanSet only when there is one.
    return gang != player && gang != 15 && m->m_pBoss != g_pCity->m_pPlayerGang && m->IsKnownToGang(player);
}

bool OnPlayersSide(CPerson* p, int player) { return p->BelongsToGang(player) || p->HasReportedGang(player); }

}  // namespace

// The dimensions are taken from the city once, here, and stay fixed for the life of the overlay.
// The spare grids and m_TileCandidates get their size in Rebuild, so until then there are no tile
// candidates to look up.
COrderTargetOverlay::COrderTargetOverlay()
    : m_TilesWide(TilesWide()), m_TilesHigh(TilesHigh()), m_BlocksWide(TilesWide() / 5),
      m_BlocksHigh(TilesHigh() / 5) {
    m_BlockGrid.Resize(m_BlocksWide, m_BlocksHigh);
    for (CBitGrid* g : {&m_InteriorGrid, &m_SelectionGrid, &m_CandidateMask, &m_DialogGrid, &m_ExploreCopy,
                        &m_ProtectionCopy, &m_PatrolCopy, &m_PoliceCopy})
        g->Resize(m_TilesWide, m_TilesHigh);
    for (CBitGrid& g : m_aTargetGrids) g.Resize(m_TilesWide, m_TilesHigh);
    for (CBitGrid& g : m_aSetUpGrids) g.Resize(m_TilesWide, m_TilesHigh);
}

COrderTargetOverlay::~COrderTargetOverlay() { Clear(); }

// Gives back the memory of the lists by shrinking them after clearing. The target grids keep their
// bits, but without m_TileCandidates and the ids no candidate can be found until Rebuild has run
// again.
void COrderTargetOverlay::Clear() {
    m_WorkList.clear();
    m_WorkList.shrink_to_fit();
    m_CandidateMask.ClearAll();
    m_TileCandidates.clear();
    m_TileCandidates.shrink_to_fit();
    // Nulling the pointer through the reference lets Clear run again, as the destructor does, and
    // lets RedrawLabels pass over the line.
    for (CTextLabel*& l : m_apLines) delete l, l = nullptr;
    m_FrontChooser.FreeLabels();
    for (auto& list : m_aCandidates) {
        list.clear();
        list.shrink_to_fit();
    }
    for (auto& ids : m_aCandidateIds) ids = {};
}

std::vector<CEntity*> COrderTargetOverlay::LiveCandidates(int set) const {
    std::vector<CEntity*> live;
    if (set < 0 || set >= kTargetSetCount || !g_pCity) return live;
    // Looks each id up in the city and drops those that no longer name an object or name one that
    // isn't an entity. The ascending id order of the scan is kept, but the result can be shorter
    // than the scanned list.
    for (int32_t id : m_aCandidateIds[set])
        if (auto* e = dynamic_cast<CEntity*>(g_pCity->FindObjectById(id))) live.push_back(e);
    return live;
}

int COrderTargetOverlay::RedrawLabels() {
    int result = 1;
    // The result is that of the last label present, or 1 when there are none; earlier results are
    // overwritten.
    for (CTextLabel* l : m_apLines)
        if (l) result = l->Redraw();
    return result;
}

void COrderTargetOverlay::Rebuild() {
    m_nChoice = m_nCarrierClass = 0;
    m_abDefaults[0] = m_abDefaults[1] = 2;
    m_nSelectedCandidate = -1;
    m_nDialogValue = 13;
    m_bShowsCard = m_bFullCard = m_bOptionBox = m_bCostBox = m_bKindChoice = m_bTargetKind = 0;
    m_bGivingOrder = m_bPickingPerson = 0;
    m_bBusinessSiteMissing = 1;
    std::fill(std::begin(m_abFullStates), std::end(m_abFullStates), 0);
    std::fill(std::begin(m_abShortStates), std::end(m_abShortStates), 0);
    std::fill(std::begin(m_abOptionStates), std::end(m_abOptionStates), 0);
    m_nOptionIndicator = m_nCost = 0;
    m_WorkList.clear();
    m_nVideoPumps = 0;
    // The scan has to come before UpdateButtonStates, which reads the finished grids and lists,
    // and after m_nVideoPumps is zeroed, since the scan counts it up.
    ScanTargets();
    UpdateButtonStates();
    for (CBitGrid& g : m_aSpareGrids) g.Resize(m_TilesWide, m_TilesHigh);
    // One cell per tile, row by row: tile (x, y) is at y * m_TilesWide + x, the index ShowTargets
    // and CandidateAt use.
    m_TileCandidates.assign(static_cast<size_t>(m_TilesWide) * m_TilesHigh, nullptr);
}

// Candidates -------------------------------------------------------------------------------

void COrderTargetOverlay::AddCandidate(CEntity* object) {
    if (!object) return;
    // By id (then kind), never by address: every machine of a network game lists alike.
    auto before = [](const CEntity* a, const CEntity* b) {
        return a->m_Id != b->m_Id ? a->m_Id < b->m_Id : a->m_Kind < b->m_Kind;
    };
    // Keeps the list sorted while it grows: with ids 3, 7 and 12 present, 9 goes in before 12.
    auto it = std::lower_bound(m_WorkList.begin(), m_WorkList.end(), object, before);
    // Walks only the entries that compare equal to the object and refuses it when it is already
    // there. Two different objects with the same id and kind are both kept. Passes rely on this to
    // offer the same runner from several tiles.
    for (auto j = it; j != m_WorkList.end() && !before(object, *j); ++j)
        if (*j == object) return;
    m_WorkList.insert(it, object);
}

int32_t COrderTargetOverlay::ReleaseWorkList() {
    const auto count = static_cast<int32_t>(m_WorkList.size());
    // The list doesn't own its entities, so clearing it destroys none of them.
    m_WorkList.clear();
    return count;
}

void COrderTargetOverlay::CollectKnownHoods() {
    if (!g_pCity) return;
    const int player = PlayerGangNumber();
    auto take = [&](CGangMember* m) {
        // A person who is in both hire lists, or was already found at a gang's home, is still
        // listed once because AddCandidate refuses repeats.
        if (m && m->m_Kind == 29 && m->IsKnownToGang(player)) AddCandidate(m);
    };
    for (CHood* h : g_pCity->m_HireHoods) take(h);
    for (CGangMember* m : g_pCity->m_HirePool2) take(m);
}

void COrderTargetOverlay::AddMembersAtHome(CGangLeader* leader) {
    if (!leader || !g_pCity || leader == g_pCity->m_pPlayerGang) return;
    // Both home positions are searched; one without a tile is skipped, and if they are the same
    // tile its people are still listed once.
    for (const CMapPos* home : {&leader->m_BasePos, &leader->m_BasePos2}) {
        CMapTile* tile = g_pCity->GetTile(home->m_X, home->m_Y);
        if (!tile) continue;
        ForEachPersonOn(tile, [&](CPerson* p) {
            if (p->m_Kind == 28 || p->m_Kind == 29 || p->m_Kind == 31) AddCandidate(p);
        });
    }
}

// The scan --------------------------------------------------------------------------------

void COrderTargetOverlay::ScanTargets() {
    static const int kOrder[] = {kTargetsExplore,       kTargetsProtection,    kTargetsProtectionAdjust,
                                 kTargetsExtortion,     kTargetsBuildingAttack, kTargetsPurchase,
                                 kTargetsAmbush,        kTargetsPatrol,         kTargetsStreet,
                                 kTargetsRun,           kTargetsGuard,          kTargetsAssault,
                                 kTargetsIntimidation,  kTargetsDonation,       kTargetsBribe,
                                 kTargetsLawyerBribe,   kTargetsRecruitHoods,   kTargetsRecruitAccountants,
                                 kTargetsRecruitLawyers, kTargetsRaid,          kTargetsKidnap,
                                 kTargetsKill,          kTargetsPolice,         kTargetsAudit,
                                 kTargetsExport};
    for (int set : kOrder) {
        RescanSet(set);
        // The video is pumped at three points spread over the long scan, so m_nVideoPumps ends at
        // 3 after a Rebuild.
        if (set == kTargetsAmbush || set == kTargetsRun || set == kTargetsRaid) {
            PumpLoadingVideo();
            ++m_nVideoPumps;
        }
    }
    // Must follow the loop: BuildSetUpGrids reads the grid of kTargetsAudit, which has to be
    // filled by then.
    BuildSetUpSites();
}

void COrderTargetOverlay::RescanSet(int set) {
    if (set < 0 || set >= kTargetSetCount) return;
    // The mask may still hold the set on display and the list may hold leftovers, so both are
    // emptied first; otherwise old tiles would be saved as targets of this set. Without a city the
    // set is stored empty.
    ReleaseWorkList();
    m_CandidateMask.ClearAll();
    if (g_pCity) ScanSet(set);
    m_aTargetGrids[set] = m_CandidateMask;
    if (set == kTargetsExplore) m_ExploreCopy = m_CandidateMask;
    if (set == kTargetsProtection) m_ProtectionCopy = m_CandidateMask;
    if (set == kTargetsPatrol) m_PatrolCopy = m_CandidateMask;
    if (set == kTargetsPolice) m_PoliceCopy = m_CandidateMask;
    m_aCandidates[set] = m_WorkList;
    m_aCandidates[set].shrink_to_fit();
    m_aCandidateIds[set].clear();
    // The ids are saved beside the pointers so that LiveCandidates can find the entities again
    // later, when a pointer may no longer be good.
    for (const CEntity* e : m_WorkList) m_aCandidateIds[set].push_back(e->m_Id);
    ReleaseWorkList();
    m_CandidateMask.ClearAll();
}

void COrderTargetOverlay::ScanSet(int set) {
    // Fills only m_CandidateMask and m_WorkList; storing the result is left to RescanSet. The
    // helpers below are shared by the cases: view gathers a tile's facts, the mark helpers set
    // bits and list runners, and the loops choose which tiles a rule sees.
    const int player = PlayerGangNumber();
    CBitGrid& mask = m_CandidateMask;
    auto view = [&](int x, int y) {
        TileView v;
        v.tile = g_pCity->GetTile(x, y);
        v.x = x;
        v.y = y;
        v.player = player;
        // Where there is no tile, kind stays 0 and plot null, so Building() is false.
        if (v.tile) {
            v.kind = v.tile->GetKind();
            v.plot = PlotOf(v.tile);
        }
        return v;
    };
    auto mark = [&](const TileView& v) {
        // The tile's own bit is set here, and the plot's VisitBlock then works on the same mask
        // for the rest of the building. The plot must not be null.
        mask.SetBit(v.x, v.y);
        v.plot->VisitBlock(mask, v.x, v.y);
    };
    auto markWithRunner = [&](const TileView& v) {
        mark(v);
        // A missing runner is harmless, as AddCandidate ignores null; the building is marked all
        // the same.
        AddCandidate(v.Runner());
    };
    auto allTiles = [&](const std::function<void(const TileView&)>& fn) {
        for (int y = 0; y < m_TilesHigh; ++y)
            for (int x = 0; x < m_TilesWide; ++x) {
                TileView v = view(x, y);
                if (v.tile) fn(v);
            }
    };
    auto blockInteriors = [&](const std::function<void(const TileView&)>& fn) {
        // Visits only the inner 3 by 3 tiles of each 5 by 5 block, so 9 of 25. For block column 2
        // these are x 11 to 13. Rules that need other tiles, such as the open streets, use
        // allTiles.
        for (int by = 0; by < m_BlocksHigh; ++by)
            for (int bx = 0; bx < m_BlocksWide; ++bx)
                for (int dy = 1; dy <= 3; ++dy)
                    for (int dx = 1; dx <= 3; ++dx) {
                        TileView v = view(bx * 5 + dx, by * 5 + dy);
                        if (v.tile) fn(v);
                    }
    };
    // Persons inside buildings: a qualifying person is a candidate; at the entrance tile its
    // building is marked (premises only when the player knows the runner, where asked).
    auto personsInside = [&](const TileView& v, const std::function<int(CPerson*)>& qualifies, bool premisesKnown) {
        ForEachPersonOn(v.tile, [&](CPerson* p) {
            const int q = qualifies(p);
            if (!q) return;
            // The person is listed before the marking tests, so a candidate can stand on a tile
            // that isn't marked. ShowTargets later leaves such a candidate out of the tile map.
            AddCandidate(p);
            if (q == 2 || !v.OwnEntrance()) return;
            if (premisesKnown && v.kind == kTilePremises && !v.KnowsRunner()) return;
            mark(v);
        });
    };
    // Assault and kill: 1 qualifies and marks, 2 is listed without marking.
    auto assaultPerson = [&](CPerson* p) -> int {
        // Kinds 16 and 36 qualify only on the player's side, and kinds 26 to 31 only as known
        // rival members. Kinds 17 and 18 give 2, so they are listed but their building is not
        // marked on their account. Kinds 23 and 24 fall through to 0.
        const int k = p->m_Kind;
        if (k == 16 || k == 36) return OnPlayersSide(p, player) ? 1 : 0;
        if (k == 17 || k == 18) return 2;
        if ((k >= 19 && k <= 22) || k == 25 || (k >= 32 && k <= 35)) return 1;
        if (k >= 26 && k <= 31) return KnownRivalMember(p, player) ? 1 : 0;
        return 0;
    };

    switch (set) {
        case kTargetsExplore:
            blockInteriors([&](const TileView& v) {
                // Explore wants entrances whose runner the player's gang doesn't know yet.
                // Premises are marked too, but the next step leaves their runner off the list, so
                // he isn't given away as a candidate.
                if (!v.plot || v.kind < 1 || v.kind > 9 || !v.OwnEntrance() || v.KnowsRunner()) return;
                mark(v);
                if (v.kind != kTilePremises) AddCandidate(v.Runner());
            });
            break;
        case kTargetsProtection:
        case kTargetsProtectionAdjust:
            // One rule serves both protection sets: buildings the player owns but doesn't run,
            // unless plot flag 8 is set.
            blockInteriors([&](const TileView& v) {
                if (v.Building() && v.OwnEntrance() && v.OwnedByPlayer() && !v.RunByPlayer() &&
                    !(v.plot->GetPlotFlags() & 8))
                    markWithRunner(v);
            });
            break;
        case kTargetsExtortion:
            allTiles([&](const TileView& v) {
                if (v.Building() && !v.RunByPlayer() && !v.OwnedByPlayer() && v.OwnEntrance() && v.CommonBusiness() &&
                    v.kind != kTileWarehouse)
                    markWithRunner(v);
            });
            break;
        case kTargetsBuildingAttack:
            allTiles([&](const TileView& v) {
                // Leaving here for a building the player runs also skips the people inside it. The
                // assault and kill cases differ: there only the building test is skipped and the
                // people are still looked at.
                if (!v.Building() || v.RunByPlayer()) return;
                if (v.OwnEntrance()) {
                    const int c = v.Category();
                    bool ok = v.MunicipalOf({0, 1, 3, 7}) || (c == 9 && v.KnowsRunner()) ||
                              (v.CommonBusiness() &&
                               (v.RunnerAgainstPlayer() || v.Level() == 2 || (v.KnowsRunner() && v.RivalHolds())));
                    // With BombAnyone set, the conditions about a known runner, a hostile runner,
                    // the level and rivals are dropped, and the category alone decides. Category
                    // 5, for example, still doesn't qualify.
                    if (BombAnyone && (v.CommonBusiness() || c == 9 || v.MunicipalOf({0, 1, 3, 7}))) ok = true;
                    if (ok) markWithRunner(v);
                }
                personsInside(v, [&](CPerson* p) -> int {
                    const int k = p->m_Kind;
                    if ((k >= 19 && k <= 22) || (k >= 32 && k <= 34)) return 1;
                    return k >= 26 && k <= 31 && KnownRivalMember(p, player) && v.KnowsRunner() ? 1 : 0;
                }, false);
            });
            break;
        case kTargetsPurchase:
            allTiles([&](const TileView& v) {
                if (v.Building() && !v.RunByPlayer() && v.OwnEntrance() && InSet(v.Category(), {0, 1, 2, 7, 9}) &&
                    IsNearPlayerTerritory(v.x, v.y))
                    markWithRunner(v);
            });
            break;
        case kTargetsAmbush:
            blockInteriors([&](const TileView& v) {
                if (!v.Building()) return;
                if (v.OwnEntrance()) mark(v);
                // Not tied to the entrance, so a runner is offered from each tile of his building
                // and listed once. Premises whose runner is unknown are marked but keep him off
                // the list.
                if (v.kind != kTilePremises || v.KnowsRunner()) AddCandidate(v.Runner());
            });
            break;
        case kTargetsPatrol:
            for (int by = 0; by < m_BlocksHigh; ++by)
                for (int bx = 0; bx < m_BlocksWide; ++bx) {
                    // Two passes over the block's interior: the first stops at the first entrance
                    // the player runs or owns, the second marks every building entrance in a block
                    // that has one. One held building thus opens the whole block to a patrol,
                    // while only runners of the player's own buildings become candidates.
                    bool held = false;
                    for (int dy = 1; dy <= 3 && !held; ++dy)
                        for (int dx = 1; dx <= 3 && !held; ++dx) {
                            TileView v = view(bx * 5 + dx, by * 5 + dy);
                            held = v.Building() && v.OwnEntrance() && (v.RunByPlayer() || v.OwnedByPlayer());
                        }
                    if (!held) continue;
                    for (int dy = 1; dy <= 3; ++dy)
                        for (int dx = 1; dx <= 3; ++dx) {
                            TileView v = view(bx * 5 + dx, by * 5 + dy);
                            if (!v.Building() || !v.OwnEntrance()) continue;
                            mark(v);
                            if ((v.RunByPlayer() || v.OwnedByPlayer()) && (v.kind != kTilePremises || v.KnowsRunner()))
                                AddCandidate(v.Runner());
                        }
                }
            break;
        case kTargetsStreet:
            allTiles([&](const TileView& v) {
                // Sets single tiles and lists no candidates, since a street tile has no building
                // to spread to and no runner.
                if (CMapPos(static_cast<int16_t>(v.x), static_cast<int16_t>(v.y), 48, 48).IsOpenStreetTile())
                    mask.SetBit(v.x, v.y);
            });
            break;
        case kTargetsRun:
            allTiles([&](const TileView& v) {
                if (v.plot && v.kind >= 2 && v.kind <= 10 && v.OwnEntrance() && v.RunByPlayer() &&
                    !(v.kind == kTilePremises && v.Key() == 10))
                    markWithRunner(v);
            });
            break;
        case kTargetsGuard:
            allTiles([&](const TileView& v) {
                if (v.Building() && v.OwnEntrance() && v.RunByPlayer()) markWithRunner(v);
            });
            break;
        case kTargetsAssault:
            allTiles([&](const TileView& v) {
                if (!v.Building()) return;
                // There is no entrance test, so a building may be marked from several of its
                // tiles; repeated bits and runners change nothing. A gang level of 1 is enough
                // here, while the kill case asks for exactly 2.
                if (!v.RunByPlayer() &&
                    (v.MunicipalOf({0, 3, 7}) ||
                     (v.CommonBusiness() && (v.RunnerAgainstPlayer() || v.Level() >= 1 || v.Type139() ||
                                             (v.KnowsRunner() && v.RivalHolds())))))
                    markWithRunner(v);
                personsInside(v, assaultPerson, true);
            });
            break;
        case kTargetsIntimidation:
            allTiles([&](const TileView& v) {
                if (!v.Building()) return;
                const CEntity* r = v.Runner();
                // Two ways in: category 5 with any key but 2, or a common business whose runner is
                // of kind 35 or against the player, whose level is at least 1, or that is of type
                // 139.
                if (!v.RunByPlayer() &&
                    ((v.Category() == 5 && v.Key() != 2) ||
                     (v.CommonBusiness() && ((r && r->m_Kind == 35) || v.RunnerAgainstPlayer() || v.Level() >= 1 ||
                                             v.Type139()))))
                    markWithRunner(v);
                personsInside(v, [&](CPerson* p) -> int {
                    const int k = p->m_Kind;
                    if (k == 16) return OnPlayersSide(p, player) ? 1 : 0;
                    return k == 24 || k == 25 || k == 35 ? 1 : 0;
                }, false);
            });
            break;
        case kTargetsDonation:
            allTiles([&](const TileView& v) {
                if (v.plot && v.kind == kTileCharity && InSet(v.Key(), {1, 2}) && v.OwnEntrance()) markWithRunner(v);
            });
            break;
        case kTargetsBribe: {
            auto markPerson = [&](CEntity* e) {
                // This case starts from the city's people and not from its tiles, so the tile
                // comes from the person's position. He is listed even when that position has no
                // tile, and the building is marked only if there is a plot.
                AddCandidate(e);
                TileView v = view(e->m_Pos.m_X, e->m_Pos.m_Y);
                if (!v.tile) return;
                mask.SetBit(v.x, v.y);
                if (v.plot) v.plot->VisitBlock(mask, v.x, v.y);
            };
            for (CPerson* p : g_pCity->m_Civilians) {
                if (!p) continue;
                TileView v = view(p->m_Pos.m_X, p->m_Pos.m_Y);
                const bool onCharity = v.plot && v.kind == kTileCharity && v.Key() == 1;
                // A civilian qualifies on the player's side or by standing at a charity with key
                // 1, whoever he is; owners must be against the player, and editors always qualify.
                if (OnPlayersSide(p, player) || onCharity) markPerson(p);
            }
            for (CEntity* o : g_pCity->m_Owners)
                if (o && (o->IsWitnessAgainst(player) || o->HasReportedGang(player))) markPerson(o);
            for (CNewspaperEditor* e : g_pCity->m_Editors)
                if (e) markPerson(e);
            break;
        }
        case kTargetsLawyerBribe:
            allTiles([&](const TileView& v) {
                if (!v.plot || v.kind != kTileMunicipal || !InSet(v.Key(), {0, 1, 7}) || !v.OwnEntrance()) return;
                mark(v);
                // Only people standing on the entrance tile itself are looked at, because the test
                // above has already left for the building's other tiles.
                ForEachPersonOn(v.tile, [&](CPerson* p) {
                    if (InSet(p->m_Kind, {21, 22, 32, 33})) AddCandidate(p);
                });
            });
            break;
        case kTargetsRecruitHoods:
            allTiles([&](const TileView& v) {
                if (v.plot && v.OwnEntrance() &&
                    ((v.kind == kTileBusiness && InSet(v.Key(), {57, 91, 124})) ||
                     (v.kind == kTileMunicipal && v.Key() == 2)))
                    mark(v);
            });
            // The marked places and the listed people are gathered separately here: hoods come
            // from the other gangs' homes and the hire lists, wherever they stand. Those whose
            // tile isn't marked stay in the list but are passed over by ShowTargets.
            for (CGangLeader* g : g_pCity->m_Gangs) AddMembersAtHome(g);
            CollectKnownHoods();
            break;
        case kTargetsRecruitAccountants:
            allTiles([&](const TileView& v) {
                // Marks places only; no person is listed, so the set counts as empty when no such
                // building exists.
                if (v.plot && v.OwnEntrance() && v.kind == kTileBusiness && InSet(v.Key(), {0, 67})) mark(v);
            });
            break;
        case kTargetsRecruitLawyers:
            allTiles([&](const TileView& v) {
                if (v.plot && v.OwnEntrance() &&
                    ((v.kind == kTileBusiness && v.Key() == 70) || (v.kind == kTileMunicipal && v.Key() == 0)))
                    mark(v);
            });
            break;
        case kTargetsRaid:
            allTiles([&](const TileView& v) {
                if (v.Building() && v.OwnEntrance() && v.CommonBusiness() && !v.RunByPlayer() && !v.OwnedByPlayer())
                    markWithRunner(v);
            });
            break;
        case kTargetsKidnap:
            allTiles([&](const TileView& v) {
                if (!v.Building()) return;
                ForEachPersonOn(v.tile, [&](CPerson* p) {
                    if (!InSet(p->m_Kind, {26, 27, 28, 29, 31}) || !KnownRivalMember(p, player)) return;
                    AddCandidate(p);
                    // The victim is listed wherever he is found, but the building is marked only
                    // when the player knows its runner, so being listed doesn't imply a marked
                    // tile.
                    if (v.KnowsRunner()) mark(v);
                });
            });
            break;
        case kTargetsKill:
            allTiles([&](const TileView& v) {
                if (!v.Building()) return;
                const int c = v.Category();
                const bool place = v.CommonBusiness() || (c == 5 && v.Key() == 0);
                // Stricter than assault: the level must be exactly 2 and not just 1, while
                // municipal sub-type 1 and category 5 with key 0 are added. The latter still has
                // to meet one of the conditions on the runner, level or rivals.
                if (!v.RunByPlayer() &&
                    (v.MunicipalOf({0, 1, 3, 7}) ||
                     (place && (v.RunnerAgainstPlayer() || v.Level() == 2 || v.Type139() ||
                                (v.KnowsRunner() && v.RivalHolds())))))
                    markWithRunner(v);
                personsInside(v, assaultPerson, true);
            });
            break;
        case kTargetsPolice:
            allTiles([&](const TileView& v) {
                if (!v.OwnEntrance()) return;
                // The check protects mark, which needs a plot; the people on the tile are searched
                // either way.
                if (v.Building()) mark(v);
                ForEachPersonOn(v.tile, [&](CPerson* p) {
                    if (p->m_Kind == 17 || p->m_Kind == 18) AddCandidate(p);
                });
            });
            break;
        case kTargetsAudit:
            allTiles([&](const TileView& v) {
                if (!v.Building() || !v.OwnEntrance() || !v.RunByPlayer()) return;
                // These marks serve a second purpose: BuildSetUpGrids reads this set as the
                // buildings the player runs.
                mark(v);
                CEntity* r = v.Runner();
                if (r && r->m_Kind == 28) AddCandidate(r);
            });
            break;
        case kTargetsExport:
            allTiles([&](const TileView& v) {
                if (!v.plot || v.kind != kTileWarehouse || !v.OwnEntrance() || !v.RunByPlayer()) return;
                auto* w = dynamic_cast<CWarehouse*>(v.plot);
                // A warehouse with no crates of the three sorts is no export target, even if the
                // player runs it.
                if (w && (w->GetCrates1() || w->GetCrates2() || w->GetCrates3())) markWithRunner(v);
            });
            break;
        default:
            break;
    }
}

void COrderTargetOverlay::BuildSetUpSites() {
    for (CBitGrid& g : m_aSetUpGrids) g.ClearAll();
    if (g_pCity)
        for (int y = 0; y < m_TilesHigh; ++y)
            for (int x = 0; x < m_TilesWide; ++x) {
                CMapTile* t = g_pCity->GetTile(x, y);
                if (!t || t->GetCategory() != 2 || !t->IsRunByPlayer()) continue;
                // The centre tile of a block goes to kind 0 and the others to kind 1. Tile (12, 7)
                // leaves remainder 2 both ways and is a centre; (11, 7) leaves 1 and 2 and is not.
                m_aSetUpGrids[x % 5 == 2 && y % 5 == 2 ? kSetUpKind0 : kSetUpKind1].SetBit(x, y);
            }
    BuildSetUpGrids();
}

void COrderTargetOverlay::BuildSetUpGrids() {
    // Derives the larger shapes from single tiles: kind 3 is three in a row along one side of a
    // block's interior, kind 8 the ring around the centre, kind 9 the ring with the centre. Kinds
    // 3, 8 and 9 are rebuilt from nothing, but kind 0 is thinned out in place, so BuildSetUpSites
    // has to refill it before another run.
    CBitGrid& k0 = m_aSetUpGrids[kSetUpKind0];
    const CBitGrid& k1 = m_aSetUpGrids[kSetUpKind1];
    CBitGrid& k3 = m_aSetUpGrids[kSetUpKind3];
    CBitGrid& k8 = m_aSetUpGrids[kSetUpKind8];
    CBitGrid& k9 = m_aSetUpGrids[kSetUpKind9];
    k3.ClearAll();
    k8.ClearAll();
    k9.ClearAll();
    for (int y = 0; y < m_TilesHigh; ++y)
        for (int x = 0; x < m_TilesWide; ++x) {
            if (!k1.TestBit(x, y)) continue;
            // Only the middle tile of a side starts the test. For the block at (10, 5), tile (12,
            // 6) needs (11, 6) and (13, 6) as well, and then all three are set; the next test does
            // the same for the left and right sides, down the column.
            if (x % 5 == 2 && (y % 5 == 1 || y % 5 == 3) && k1.TestBit(x - 1, y) && k1.TestBit(x + 1, y))
                for (int d = -1; d <= 1; ++d) k3.SetBit(x + d, y);
            if (y % 5 == 2 && (x % 5 == 1 || x % 5 == 3) && k1.TestBit(x, y - 1) && k1.TestBit(x, y + 1))
                for (int d = -1; d <= 1; ++d) k3.SetBit(x, y + d);
        }
    const CBitGrid& runs = m_aTargetGrids[kTargetsAudit];
    for (int by = 0; by < m_BlocksHigh; ++by)
        for (int bx = 0; bx < m_BlocksWide; ++bx) {
            const int x = bx * 5 + 2, y = by * 5 + 2;
            if (k3.TestBit(x - 1, y - 1) && k3.TestBit(x + 1, y - 1) && k3.TestBit(x - 1, y + 1) &&
                k3.TestBit(x + 1, y + 1)) {
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (dx || dy) k8.SetBit(x + dx, y + dy);
                // Reads the centre before the code below may clear it. In the other order, a block
                // whose centre is dropped for lack of a neighbour would lose its kind 9 as well.
                if (k0.TestBit(x, y)) k9.SetRect(x - 1, y - 1, x + 1, y + 1);
            }
            if (!k0.TestBit(x, y)) continue;
            bool nearRun = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if ((dx || dy) && runs.TestBit(x + dx, y + dy)) nearRun = true;
            // A centre site stays only if at least one of the eight tiles around it belongs to a
            // building the player runs, according to the audit grid.
            if (!nearRun) k0.ClearBit(x, y);
        }
}

void COrderTargetOverlay::UpdateButtonStates() {
    // State 2 disables a button and 0 leaves it available. Buttons that get no rule below
    // therefore stay available.
    std::fill(std::begin(m_abButtonStates), std::end(m_abButtonStates), 0);
    // A set counts as empty only when it has neither tiles nor candidates, so a set of marked
    // places without listed people keeps its button.
    auto none = [&](int set) { return m_aTargetGrids[set].IsEmpty() && m_aCandidates[set].empty(); };
    auto state = [](bool disabled) -> uint8_t { return disabled ? 2 : 0; };
    bool setUpEmpty = true;
    for (const CBitGrid& g : m_aSetUpGrids) setUpEmpty = setUpEmpty && g.IsEmpty();
    uint8_t* b = m_abButtonStates;
    b[0] = state(none(kTargetsPurchase));
    b[1] = state(setUpEmpty);
    b[2] = state(none(kTargetsRun));
    b[3] = state(none(kTargetsProtection));
    b[4] = state(none(kTargetsProtectionAdjust));
    // Testing the grid alone is enough, because the export case lists a runner only together with
    // a mark.
    b[5] = state(m_aTargetGrids[kTargetsExport].IsEmpty());
    b[8] = state(none(kTargetsGuard));
    b[9] = state(none(kTargetsPatrol));
    b[10] = state(none(kTargetsExplore));
    b[16] = state(none(kTargetsBribe));
    // Intimidation is offered where extortion is.
    b[17] = state(none(kTargetsExtortion));
    b[20] = state(g_pNetSession && g_pNetSession->IsNetworkGame());
    // Each later test overrides the earlier ones, so the largest shape on offer becomes the
    // default: with kinds 1 and 3 present but not 8 or 9, the result is 3. If only kind 0 has
    // sites the default stays 0, and m_bKind0Available tells that apart from having none.
    m_nDefaultSetUpKind = 0;
    if (!m_aSetUpGrids[kSetUpKind1].IsEmpty()) m_nDefaultSetUpKind = 1;
    if (!m_aSetUpGrids[kSetUpKind3].IsEmpty()) m_nDefaultSetUpKind = 3;
    if (!m_aSetUpGrids[kSetUpKind8].IsEmpty()) m_nDefaultSetUpKind = 8;
    if (!m_aSetUpGrids[kSetUpKind9].IsEmpty()) m_nDefaultSetUpKind = 9;
    m_bKind0Available = m_aSetUpGrids[kSetUpKind0].IsEmpty() ? 0 : 1;
}

// Showing ---------------------------------------------------------------------------------

void COrderTargetOverlay::ShowTargets(CEntity* const* candidates, int32_t count, const CBitGrid& grid) {
    // The mask is replaced even when the early return follows, so the shown tiles are right
    // without a city or before the tile map has been sized.
    m_CandidateMask = grid;
    std::fill(m_TileCandidates.begin(), m_TileCandidates.end(), nullptr);
    if (!g_pCity || m_TileCandidates.empty()) return;
    CBitGrid building(m_TilesWide, m_TilesHigh);
    for (int32_t i = 0; i < count; ++i) {
        CEntity* c = candidates[i];
        if (!c) continue;
        const int x = c->m_Pos.m_X, y = c->m_Pos.m_Y;
        // Skips candidates whose own tile isn't a target in this grid; the list may well hold such
        // people.
        if (!m_CandidateMask.TestBit(x, y)) continue;
        CEntity*& cell = m_TileCandidates[static_cast<size_t>(y) * m_TilesWide + x];
        // The last candidate on a tile wins, and it also replaces one who merely reached this tile
        // through his building.
        cell = c;
        auto* plot = PlotOf(g_pCity->GetTile(x, y));
        if (!plot) continue;
        // The empty cells of the same building in the block.
        plot->VisitBlock(building, x, y);
        // The corner of the block: a candidate at (13, 7) gives (10, 5), so columns 10 to 14 and
        // rows 5 to 9 are searched.
        const int bx = x / 5 * 5, by = y / 5 * 5;
        for (int ty = by; ty < by + 5; ++ty)
            for (int tx = bx; tx < bx + 5; ++tx) {
                if (!building.TestBit(tx, ty)) continue;
                // Clears each bit as it is read, so the scratch grid is empty again for the next
                // candidate and his building isn't mixed with this one.
                building.ClearBit(tx, ty);
                CEntity*& e = m_TileCandidates[static_cast<size_t>(ty) * m_TilesWide + tx];
                // Fills only free cells, so pointing at any part of a building finds somebody
                // without hiding a person who has that cell already.
                if (!e) e = c;
            }
    }
}

void COrderTargetOverlay::ShowTargetSet(int set) {
    if (set < 0 || set >= kTargetSetCount) return;
    // Found again by id: the scan's pointers may name persons the simulation has removed.
    const std::vector<CEntity*> list = LiveCandidates(set);
    ShowTargets(list.data(), static_cast<int32_t>(list.size()), m_aTargetGrids[set]);
}

void COrderTargetOverlay::ShowBusinessKind(int kind) {
    // Maps grid index to kind, so kind 8 is grid 3. A kind that isn't in the table leaves the
    // shown mask as it was, and the tile candidates are not touched in either case.
    static const int kKinds[kSetUpGridCount] = {0, 1, 3, 8, 9};
    for (int i = 0; i < kSetUpGridCount; ++i)
        if (kKinds[i] == kind) m_CandidateMask = m_aSetUpGrids[i];
}

void COrderTargetOverlay::ShowRecruitKind(int personKind) {
    // Any other person kind leaves the current display unchanged.
    if (personKind == 29) ShowTargetSet(kTargetsRecruitHoods);
    else if (personKind == 26) ShowTargetSet(kTargetsRecruitAccountants);
    else if (personKind == 27) ShowTargetSet(kTargetsRecruitLawyers);
}

CEntity* COrderTargetOverlay::CandidateAt(int x, int y) const {
    // Outside the map, or while the tile map is empty, there is no candidate. Otherwise the answer
    // is as of the last ShowTargets.
    if (x < 0 || y < 0 || x >= m_TilesWide || y >= m_TilesHigh || m_TileCandidates.empty()) return nullptr;
    return m_TileCandidates[static_cast<size_t>(y) * m_TilesWide + x];
}

// Opens the mask only; the candidates per tile stay those of the set shown before.
void COrderTargetOverlay::AllowAllTargets() { m_CandidateMask.SetAll(); }

void COrderTargetOverlay::MarkTargetBuilding(int x, int y) {
    CMapTile* t = g_pCity ? g_pCity->GetTile(x, y) : nullptr;
    if (!t || !IsBuildingKind(t->GetKind())) return;
    // Adds to the selection without clearing it, so several buildings can be gathered by repeated
    // calls.
    t->VisitBlock(m_SelectionGrid, x, y);
}

void COrderTargetOverlay::SelectOrderArea(const COrder& order) {
    m_SelectionGrid.ClearAll();
    const CBitGrid& area = order.m_Area;
    const CMapPos& at = order.m_TargetPos;
    // The grid's size tells what the order's area means. On a 200 by 160 tile map, a 40 by 32 area
    // is in blocks and is widened to their interiors; one 200 wide is in tiles and is copied. An
    // empty area falls through to the target position, and if that lies off the map the selection
    // stays empty.
    if (area.GetWidth() == m_BlockGrid.GetWidth() && area.GetHeight() == m_BlockGrid.GetHeight() &&
        !area.IsEmpty()) {
        m_SelectionGrid = BlocksToInteriors(area);
    } else if (area.GetWidth() == m_SelectionGrid.GetWidth() && !area.IsEmpty()) {
        m_SelectionGrid = area;
    } else if (at.m_X >= 0 && at.m_Y >= 0 && at.m_X < m_SelectionGrid.GetWidth() &&
               at.m_Y < m_SelectionGrid.GetHeight()) {
        m_SelectionGrid.SetBit(at.m_X, at.m_Y);
        MarkTargetBuilding(at.m_X, at.m_Y);
    }
}

void COrderTargetOverlay::MarkShape(int x, int y, int shape, CBitGrid* grid) {
    // Draws into the caller's grid, or into the selection when none is given. Bits are only added,
    // so the caller clears first if the shape is to stand alone.
    CBitGrid& g = grid ? *grid : m_SelectionGrid;
    auto set = [&](int cx, int cy) {
        g.SetBit(cx, cy);
    };
    switch (shape) {
        case 1: set(x, y); break;
        case 3:
            // The tile must be the middle of a side, and it decides the direction: (12, 6) gives
            // the row (11..13, 6), while (11, 7) gives the column (11, 6..8). A corner or centre
            // tile sets nothing.
            if (x % 5 == 2 && (y % 5 == 1 || y % 5 == 3))
                for (int d = -1; d <= 1; ++d) set(x + d, y);
            else if (y % 5 == 2 && (x % 5 == 1 || x % 5 == 3))
                for (int d = -1; d <= 1; ++d) set(x, y + d);
            break;
        case 8:
        case 9:
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (shape == 9 || dx || dy) set(x + dx, y + dy);
            break;
        default: break;
    }
}

CBitGrid& COrderTargetOverlay::BlocksToInteriors(const CBitGrid& blocks) {
    // Returns a reference to the shared m_InteriorGrid, which the next call overwrites; copy it to
    // keep it. Block (2, 1) becomes tiles x 11 to 13 and y 6 to 8.
    m_InteriorGrid.ClearAll();
    for (int by = 0; by < blocks.GetHeight(); ++by)
        for (int bx = 0; bx < blocks.GetWidth(); ++bx)
            if (blocks.TestBit(bx, by)) m_InteriorGrid.SetRect(bx * 5 + 1, by * 5 + 1, bx * 5 + 3, by * 5 + 3);
    return m_InteriorGrid;
}

CBitGrid& COrderTargetOverlay::TilesToBlocks(const CBitGrid& tiles) {
    // Uses the shared m_BlockGrid, so the result holds until the next call. One tile is enough to
    // set its block, so going to blocks and back widens a selection to whole interiors.
    m_BlockGrid.ClearAll();
    for (int y = 0; y < tiles.GetHeight(); ++y)
        for (int x = 0; x < tiles.GetWidth(); ++x)
            if (tiles.TestBit(x, y)) m_BlockGrid.SetBit(x / 5, y / 5);
    return m_BlockGrid;
}

int COrderTargetOverlay::FindCategoryTileInBlock(int bx, int by, int category, const EconomicsRef* record, int* x,
                                                 int* y) {
    if (!g_pCity) return 0;
    uint32_t passed = 0;
    int fx = 0, fy = 0;
    for (int i = 0; i < 9; ++i) {
        // Numbers the nine interior tiles row by row: i = 5 is column 2 and row 1, so offset (3,
        // 2) in the block. Only tiles in the current m_CandidateMask count, so the wanted set has
        // to be shown first.
        const int tx = bx * 5 + 1 + i % 3, ty = by * 5 + 1 + i / 3;
        if (!m_CandidateMask.TestBit(tx, ty)) continue;
        if (!TileMatchesCategory(g_pCity->GetTile(tx, ty), category, record)) continue;
        passed |= 1u << i;
        fx = tx;
        fy = ty;
    }
    // Succeeds only when exactly one tile matched. Clearing the lowest bit leaves something when
    // there were more: matches at i = 1 and 4 give 18, and 18 & 17 is 16. On failure x and y are
    // not written.
    if (passed == 0 || (passed & (passed - 1)) != 0) return 0;
    if (x) *x = fx;
    if (y) *y = fy;
    return 1;
}

int COrderTargetOverlay::CountReachableSelected() {
    int n = 0;
    for (int y = 0; y < m_SelectionGrid.GetHeight(); ++y)
        for (int x = 0; x < m_SelectionGrid.GetWidth(); ++x) {
            if (!m_SelectionGrid.TestBit(x, y)) continue;
            int ex = x, ey = y;
            GetEntrancePosition(ex, ey);
            // Counts a tile only when it is its own entrance, so a selected building of several
            // tiles adds one, provided its entrance tile is selected.
            if (ex == x && ey == y) ++n;
        }
    return n;
}

int COrderTargetOverlay::IsNearPlayerTerritory(int x, int y) {
    CGangLeader* player = g_pCity ? g_pCity->m_pPlayerGang : nullptr;
    if (!player) return 0;
    const CBitGrid& t = player->m_Territory;
    const int bx = x / 5, by = y / 5, w = m_BlocksWide, h = m_BlocksHigh;
    auto at = [&](int cx, int cy) { return t.TestBit(cx, cy) != 0; };
    if (at(bx, by)) return 1;
    // Looks up to two blocks away along the row and column, and one block away diagonally. From
    // block (10, 10) on a 40 by 32 block map it tests (8, 10) and (9, 9), for instance, but not
    // (8, 9). The limits keep the lookups within the map.
    if ((bx > 2 && at(bx - 2, by)) || (bx > 1 && at(bx - 1, by)) || (bx < w - 2 && at(bx + 2, by)) ||
        (bx < w - 1 && at(bx + 1, by)))
        return 1;
    if ((by > 2 && at(bx, by - 2)) || (by > 1 && at(bx, by - 1)) || (by < h - 2 && at(bx, by + 2)) ||
        (by < h - 1 && at(bx, by + 1)))
        return 1;
    if ((bx > 1 && by > 1 && at(bx - 1, by - 1)) || (bx > 1 && by < h - 1 && at(bx - 1, by + 1)) ||
        (bx < w - 1 && by > 1 && at(bx + 1, by - 1)) || (bx < w - 1 && by < h - 1 && at(bx + 1, by + 1)))
        return 1;
    return 0;
}

std::string COrderTargetOverlay::Dump() const {
    std::string out;
    char line[64];
    for (int set = 0; set < kTargetSetCount; ++set) {
        const CBitGrid& g = m_aTargetGrids[set];
        std::snprintf(line, sizeof line, "set %d: %d tiles, %zu candidates:", set, g.CountSet(),
                      m_aCandidates[set].size());
        out += line;
        // Uses the pointers of the scan and not LiveCandidates, so it belongs right after a scan,
        // before the simulation can remove any of the entities.
        for (const CEntity* e : m_aCandidates[set]) out += " " + std::to_string(e->m_Id);
        out += "\n";
    }
    for (int k = 0; k < kSetUpGridCount; ++k) {
        std::snprintf(line, sizeof line, "set-up %d: %d tiles\n", k, m_aSetUpGrids[k].CountSet());
        out += line;
    }
    // Writes one digit per button, 0 for available and 2 for disabled, so two dumps can be
    // compared as text.
    for (uint8_t s : m_abButtonStates) out += static_cast<char>('0' + s);
    out += "\n";
    return out;
}
