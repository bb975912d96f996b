/*
 * Runs the election of the city's mayor: two city candidates stand from the start, up to four gang
 * leaders may join them, and a weekly step leads the campaign to the vote. Slots are numbered 1
 * and 2 for the city candidates and 3 to 6 for the gangs, and the poll holds a percentage for
 * each. The gang slots must stay packed from the first, because they are counted up to the first
 * empty one. After a slot changes the candidates must be recounted, since the poll picks its
 * method by that count. A saved game holds the figures and the candidates separately, the latter
 * as object ids that are looked up in the city.
 */
#include "weekly/election.h"

#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/bit_grid.h"
#include "foundation/in_order.h"
#include "map/building.h"
#include "map/civic.h"
#include "map/map_cell.h"
#include "map/stream_io.h"
#include "map/warehouse.h"
#include "people/city_officials.h"

using namespace mapio;

namespace {

constexpr int kCityHall = 2;
// The floor also keeps the total in FullPoll above zero, so the percentages can be divided by it.
constexpr int32_t kLeastNeutralVotes = 500;

bool OutOfGame(const CPerson* p) {
    return p && p->GetStatus() != 0;
}

bool IsGangMemberKind(const CEntity* e) {
    return e && e->m_Kind >= 26 && e->m_Kind <= 31;
}

// A missing cell reads as kind 0, which NonVoting marks as casting no vote.
int BlockKind(int x, int y) {
    const CMapCell* cell = g_pCity ? g_pCity->GetCell(x, y) : nullptr;
    return cell ? cell->m_Type : 0;
}

// Blocks that cast no vote: open land and parks by their kind, the tram lines' rows and
// columns, and the river's bends.
struct NonVoting {
    // One byte per block in row order, 1 for a block without a vote.
    std::vector<uint8_t> cells;
    int w = 0, h = 0;
    NonVoting() {
        if (!g_pCity) return;
        w = g_pCity->m_BlocksWide;
        h = g_pCity->m_BlocksHigh;
        cells.assign(size_t(w * h), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int k = BlockKind(x, y);
                if (k == 0 || (k >= 25 && k <= 33) || (k >= 62 && k <= 67)) Mark(x, y);
            }
        for (int i = 0; i < 4; ++i) {
            const int row = g_pCity->m_TramLinesY[i].m_Coord, column = g_pCity->m_TramLinesX[i].m_Coord;
            for (int x = 0; x < w; ++x) Mark(x, row);
            for (int y = 0; y < h; ++y) Mark(column, y);
        }
        for (int x = 0; x < w && x < 40; ++x) {
            // Bit 0 tells that the column has a course, bits 1 to 7 give its first row, and
            // m_Offset the signed way to its last. A word of 21 starts at row 10; with an offset
            // of -3 the rows 7 to 10 are marked.
            const CRiverCourse& r = g_pCity->m_RiverCourse[x];
            if (!(r.m_Word & 1)) continue;
            const int from = static_cast<int>((r.m_Word >> 1) & 0x7F), to = from + r.m_Offset;
            for (int y = from < to ? from : to; y <= (from < to ? to : from); ++y) Mark(x, y);
        }
    }
    // Coordinates off the map are ignored, so the tram lines and river ends above need no check of
    // their own.
    void Mark(int x, int y) {
        if (x >= 0 && y >= 0 && x < w && y < h) cells[size_t(y * w + x)] = 1;
    }
    bool operator()(int x, int y) const {
        return x >= 0 && y >= 0 && x < w && y < h && cells[size_t(y * w + x)];
    }
};

CGangLeader* Gang(int g) {
    return g_pCity && g >= 0 && g < 4 ? g_pCity->m_Gangs[g] : nullptr;
}

bool InTerritory(int g, int x, int y) {
    const CGangLeader* l = Gang(g);
    return l && l->m_Territory.TestBit(x, y);
}

// Blocks that are nobody's territory and vote.
int32_t CountNeutral(const CBitGrid* grids) {
    // Without grids the gangs' present territory is read; FullPoll passes its working grids, which
    // already contain the civic blocks won by campaigns.
    const NonVoting nonVoting;
    int32_t n = 0;
    for (int y = 0; y < nonVoting.h; ++y)
        for (int x = 0; x < nonVoting.w; ++x) {
            bool owned = false;
            for (int g = 0; g < 4 && !owned; ++g)
                owned = grids ? grids[g].TestBit(x, y) : InTerritory(g, x, y);
            if (!owned && !nonVoting(x, y)) ++n;
        }
    return n;
}

CPlot* PlotAt(CMapCell* cell, int x, int y) {
    return cell ? PlotOf(cell->At(x, y)) : nullptr;
}

// The runner of a block's main tile (the centre of its inner ground).
CEntity* BlockRunner(int x, int y) {
    CPlot* plot = PlotAt(g_pCity ? g_pCity->GetCell(x, y) : nullptr, 2, 2);
    return plot ? plot->GetRunner() : nullptr;
}

// 3 with a campaign site on a business of type 113, 1 with any campaign site, else 0.
int CampaignLevel(CGangLeader& gang) {
    int level = 0;
    for (CList<CMapTile>* list : {&gang.m_RunBuildings, &gang.m_Premises, &gang.m_OwnedBuildings,
                                  &gang.m_Warehouses, &gang.m_Charities})
        for (CMapTile* t : *list) {
            if (!t || t->m_Kind != 13) continue;
            level = level < 1 ? 1 : level;
            auto* b = BuildingOf(t);
            // A linked building stands in for the site's own when the business type is compared.
            if (b && b->GetLinkedBuilding()) b = b->GetLinkedBuilding();
            if (b && b->GetBusinessType() == 113) return 3;
        }
    return level;
}

// The runner of a site who counts in the block's mood: premises, the entrance of a warehouse,
// charity or municipal building, and businesses that stand on their own tile.
CEntity* VotingRunner(CMapTile* t) {
    auto* plot = PlotOf(t);
    if (!plot) return nullptr;
    switch (t->GetKind()) {
        case kTilePremises:
            return plot->GetRunner();
        case kTileWarehouse:
            // A warehouse can cover several tiles; counting its runner at the entrance alone keeps
            // him from weighing more than once in the block's mean. The charity and municipal
            // cases work the same way.
            if (auto* w = dynamic_cast<CWarehouse*>(t); w && w->EntranceTile() == plot)
                return plot->GetRunner();
            return nullptr;
        case kTileCharity:
            if (auto* c = dynamic_cast<CCharityBuilding*>(t); c && c->EntranceTile() == plot)
                return plot->GetRunner();
            return nullptr;
        case kTileMunicipal:
            if (auto* m = dynamic_cast<CMunicipalBuilding*>(t); m && m->EntranceTile() == plot)
                return plot->GetRunner();
            return nullptr;
        case kTileBusiness:
        case kTileCivilian: {
            auto* b = BuildingOf(t);
            return b && !b->GetLinkedBuilding() ? plot->GetRunner() : nullptr;
        }
        default:
            return nullptr;
    }
}

// A member counts under his boss's number. The -1 for anybody else matches no gang, so
// CountGangVotes asks such a runner for his hostility.
int GangNumberOf(const CEntity* e) {
    if (const auto* l = dynamic_cast<const CGangLeader*>(e)) return l->m_GangNumber;
    if (const auto* m = dynamic_cast<const CGangMember*>(e))
        return m->m_pBoss ? m->m_pBoss->m_GangNumber : -1;
    return -1;
}

int32_t MeanNetHostility(const CPerson* p) {
    if (!p) return 0;
    int32_t sum = 0;
    for (int g = 0; g < 4; ++g) sum += p->GetNetHostility(g);
    return sum / 4;
}

}  // namespace

// ---- candidates ----

void CElection::Reset() {
    *this = CElection{};
}

// Stops at the first empty slot, so a gap would hide the gangs behind it. RefreshCandidates,
// RemoveGangCandidate and LoadRefs close such gaps.
int CElection::CountGangs() const {
    int n = 0;
    while (n < 4 && m_apGangCandidates[n]) ++n;
    return n;
}

void CElection::Recount() {
    m_CandidateCount = static_cast<uint8_t>((m_pCandidate1 ? 1 : 0) + (m_pCandidate2 ? 1 : 0) + CountGangs());
}

namespace {

// The first judge of the candidate list who has not stood, marked as standing now; a new
// judge joins the list for it when every judge has stood and the caller allows one.
CJudge* NextCivicCandidate(bool makeJudge) {
    if (!g_pCity) return nullptr;
    for (CJudge* j : g_pCity->m_Judges)
        if (j && !j->m_bCandidate) {
            j->m_bCandidate = 1;
            return j;
        }
    if (!makeJudge) return nullptr;
    auto* j = new CJudge;
    j->Initialise();
    // The new judge joins the city's list like the others and is marked at once, so the call for
    // the second slot passes over him.
    g_pCity->m_Judges.AddUnique(j);
    j->m_bCandidate = 1;
    return j;
}

}  // namespace

// Filled slots are left alone. Start passes true and may create judges; the weekly calls pass
// false, so a slot can stay empty once every judge has stood.
void CElection::FillCitySlots(bool makeJudge) {
    if (!m_pCandidate1) m_pCandidate1 = NextCivicCandidate(makeJudge);
    if (!m_pCandidate2) m_pCandidate2 = NextCivicCandidate(makeJudge);
    Recount();
}

void CElection::Start() {
    Reset();
    CMayor* mayor = g_pCity ? g_pCity->m_pMayor : nullptr;
    // A mayor in office defends his seat in slot 1; otherwise both slots go to judges.
    if (mayor && mayor->GetStatus() == 0) m_pCandidate1 = mayor;
    FillCitySlots(true);
    m_Week = 1;
    // The hold makes the first WeeklyStep leave the week at 1. The following steps raise it to 2,
    // 3, 4, 5 and 6, so the vote falls on the sixth step and the seventh clears the election.
    m_bHold = 1;
    ComputePoll();
}

void CElection::RefreshCandidates() {
    // A mayor who left office while standing is gone as well.
    auto gone = [](CPerson* p) {
        return OutOfGame(p) ||
               (p && p->m_Kind == 32 && (!g_pCity || static_cast<CPerson*>(g_pCity->m_pMayor) != p));
    };
    if (gone(m_pCandidate1)) m_pCandidate1 = nullptr;
    if (gone(m_pCandidate2)) m_pCandidate2 = nullptr;
    CGangLeader* kept[4] = {};
    int n = 0;
    // The gangs still in the game move up in their old order, which keeps the slots packed for
    // CountGangs.
    for (CGangLeader* g : m_apGangCandidates)
        if (g && !OutOfGame(g)) kept[n++] = g;
    for (int i = 0; i < 4; ++i) m_apGangCandidates[i] = kept[i];
    Recount();
    FillCitySlots(false);
}

int CElection::AddGangCandidate(CGangLeader* gang) {
    if (!gang) return 4;
    for (int i = 0; i < 4; ++i)
        if (m_apGangCandidates[i] == gang) return i;
    const int n = CountGangs();
    if (n >= 4) return 4;
    // The slot after the gangs standing: never before the first, whoever of the city stands.
    m_apGangCandidates[n] = gang;
    Recount();
    return m_CandidateCount & 0xFF;
}

void CElection::RemoveGangCandidate(CGangLeader* gang) {
    // A gang that holds a slot leaves it, however few candidates remain.
    for (int i = 0; i < 4; ++i) {
        if (!gang || m_apGangCandidates[i] != gang) continue;
        // The gangs behind move up one place: {A, B, C, empty} without A becomes {B, C, empty,
        // empty}.
        for (int j = i + 1; j < 4; ++j) m_apGangCandidates[j - 1] = m_apGangCandidates[j];
        m_apGangCandidates[3] = nullptr;
        Recount();
        return;
    }
}

CPerson* CElection::GetCandidate(int slot) const {
    if (slot == 1) return m_pCandidate1;
    if (slot == 2) return m_pCandidate2;
    if (slot >= 3 && slot <= 6) return m_apGangCandidates[slot - 3];
    return nullptr;
}

int32_t CElection::GetPollPoints(int slot) const {
    return slot >= 1 && slot <= 6 ? m_anPoll[slot - 1] : 0;
}

// Gives a number that GetCandidate and GetPollPoints accept, or 0 when the gang is not standing.
int CElection::FindGangSlot(const CGangLeader* gang) const {
    for (int i = 0; i < 4; ++i)
        if (gang && m_apGangCandidates[i] == gang) return i + 3;
    return 0;
}

void CElection::GetLeader(int* slot, int32_t* figure) {
    ComputePoll();
    int best = 0;
    int32_t top = 0;
    // The comparison is strict, so a tie goes to the lower slot: at 40 each, slot 1 beats slot 3.
    // When every figure is zero the slot stays 0, which Vote takes as no result.
    for (int s = 1; s <= 6; ++s)
        if (m_anPoll[s - 1] > top) {
            top = m_anPoll[s - 1];
            best = s;
        }
    if (slot) *slot = best;
    if (figure) *figure = top;
}

// ---- the poll ----

void CElection::ComputePoll() {
    for (int32_t& v : m_anPoll) v = 0;
    // A single candidate gets no poll, and the figures stay at zero.
    if (m_CandidateCount <= 1) return;
    // Two city candidates alone share the city; once a gang stands the full poll is taken,
    // also while the second city candidate is missing.
    if (m_CandidateCount == 2 && CountGangs() == 0)
        TwoCandidatePoll();
    else
        FullPoll();
}

void CElection::TwoCandidatePoll() {
    if (!m_pCandidate1) return;
    int64_t t[4] = {};
    for (int g = 0; g < 4; ++g)
        if (const CGangLeader* l = Gang(g)) t[g] = l->m_Territory.CountSet();
    const int64_t a = CountNeutral(nullptr);
    const int64_t total = a + t[0] + t[1] + t[2] + t[3];
    if (total == 0) return;
    // Works in 256ths of a block. Neutral blocks are halved, rounding up for candidate 1, and each
    // gang block gives him 256 less his net hostility towards that gang. With 200 neutral blocks,
    // one gang of 100 and a hostility of 64, the sum is 25600 + 19200 = 44800 of 76800, so he gets
    // 58 and the other 42.
    int64_t sum = (a + 1) / 2 * 256;
    for (int g = 0; g < 4; ++g) sum += t[g] * (256 - m_pCandidate1->GetNetHostility(g));
    m_anPoll[0] = static_cast<int32_t>(sum * 100 / (total * 256));
    m_anPoll[1] = 100 - m_anPoll[0];
}

void CElection::FullPoll() {
    if (!g_pCity) return;
    const int w = g_pCity->m_BlocksWide, h = g_pCity->m_BlocksHigh;
    // 1. The civic blocks, in row order.
    std::vector<std::pair<int, int>> civic;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int k = BlockKind(x, y);
            const CEntity* runner = k >= 11 && k <= 14 ? BlockRunner(x, y) : nullptr;
            // Civic blocks run by gang members are left out of the pool. The row order decides
            // which blocks a gang receives below, since they are handed out from the front.
            if (runner && !IsGangMemberKind(runner)) civic.emplace_back(x, y);
        }
    const int64_t d = static_cast<int64_t>(civic.size());
    // 2. Each gang's grid, with its share of the civic blocks.
    CBitGrid grids[4];
    // The gangs get working grids because this poll changes them: civic blocks are added here, and
    // CountGangVotes clears the blocks a gang loses.
    for (int g = 0; g < 4; ++g) grids[g] = Gang(g) ? Gang(g)->m_Territory : CBitGrid(w, h);
    int levels[4] = {};
    int64_t f = 0;
    const int gangs = CountGangs();
    for (int i = 0; i < gangs; ++i) f += levels[i] = CampaignLevel(*m_apGangCandidates[i]);
    // With no campaign anywhere nobody wins the civic blocks over.
    size_t next = 0;
    if (f > 0)
        for (int i = 0; i < gangs; ++i) {
            const int g = m_apGangCandidates[i]->m_GangNumber & 3;
            // With 10 civic blocks and levels 3 and 1, the first gang takes 3 * 10 / 4 = 7 and the
            // second 1 * 10 / 4 = 2. The shared index keeps a block from being handed out twice,
            // and the one left over goes to nobody.
            for (int64_t k = levels[i] * d / f; k > 0 && next < civic.size(); --k, ++next)
                grids[g].SetBit(civic[next].first, civic[next].second);
        }
    // 3. and 4. The neutral votes go to the city candidates.
    int64_t m = CountNeutral(grids);
    if (m < kLeastNeutralVotes) m = kLeastNeutralVotes;
    int64_t votes[6] = {};
    if (m_pCandidate1 && m_pCandidate2) {
        const int64_t mean1 = MeanNetHostility(m_pCandidate1), mean2 = MeanNetHostility(m_pCandidate2);
        // Each candidate's share grows with the other's hostility. With means of 30 and 10 and 600
        // votes, candidate 1 gets 600 * 11 / 42 = 157 and candidate 2 the other 443. The added
        // ones give an even split when both means are 0, where the divisor would otherwise be
        // zero.
        votes[0] = m * (mean2 + 1) / (mean1 + mean2 + 2);
        votes[1] = m - votes[0];
    } else {
        votes[m_pCandidate1 ? 0 : 1] = m;
    }
    // 5. The gangs' own votes.
    int64_t total = m;
    for (int i = 0; i < gangs; ++i) {
        CGangLeader* gang = m_apGangCandidates[i];
        votes[2 + i] = CountGangVotes(gang, grids[gang->m_GangNumber & 3]);
        total += votes[2 + i];
    }
    // 6. Percentages; what rounding leaves goes to candidate 1.
    int32_t sum = 0;
    // Votes of 157, 443 and 200 out of 800 round down to 19, 55 and 25; the missing point lifts
    // candidate 1 to 20.
    for (int s = 0; s < 6; ++s) sum += m_anPoll[s] = static_cast<int32_t>(votes[s] * 100 / total);
    if (sum < 100) m_anPoll[0] += 100 - sum;
}

// Sorts the gang's blocks by the mean hostility of their runners: up to 63 the block votes for the
// gang, from 64 to 163 it is contested and counts in part, above that it is lost. The grid passed
// in is changed, so it must not be the gang's real territory.
int32_t CElection::CountGangVotes(CGangLeader* gang, CBitGrid& grid) {
    if (!gang || !g_pCity) return 0;
    const int number = gang->m_GangNumber & 3;
    const int w = grid.GetWidth(), h = grid.GetHeight();
    struct Contested {
        int x, y;
    };
    std::vector<Contested> contested;
    int64_t contestedMood = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!grid.TestBit(x, y)) continue;
            const int k = BlockKind(x, y);
            // Blocks of these kinds stay with the gang without a look at their runners.
            if (k == 4 || k == 7 || k == 9 || (k >= 11 && k <= 14)) continue;
            CMapCell* cell = g_pCity->GetCell(x, y);
            int64_t sum = 0, n = 0;
            for (int sx = 1; sx <= 3 && cell; ++sx)
                for (int sy = 1; sy <= 3; ++sy) {
                    const CEntity* runner = VotingRunner(cell->At(sx, sy));
                    if (!runner) continue;
                    // The gang's own people add 0 but still count in n, so they pull the block's
                    // mean down.
                    sum += GangNumberOf(runner) == number ? 0 : runner->GetNetHostility(number);
                    ++n;
                }
            // A block without a voting runner has mood 0 and stays with the gang.
            const int64_t mood = n ? sum / n : 0;
            if (mood > 163) {
                grid.ClearBit(x, y);
            } else if (mood > 63) {
                grid.ClearBit(x, y);
                contested.push_back({x, y});
                contestedMood += mood;
            }
        }
    int64_t kept = 0;
    if (!contested.empty()) {
        const int64_t c = static_cast<int64_t>(contested.size());
        // The mean lies within 64..163, so between 100 and 1 percent of the contested blocks are
        // kept. Ten blocks with a mean of 114 give 10 * 50 / 100 = 5.
        kept = c * (164 - contestedMood / c) / 100;
    }
    // The kept contested blocks are the first in column order; the vote counts only them.
    return grid.CountSet() + static_cast<int32_t>(kept < 0 ? 0 : kept);
}

// ---- the campaign ----

void CElection::WeeklyStep() {
    // Week 0 means that no election is running.
    if (m_Week == 0) return;
    // Candidates who are gone must leave before the poll, which reads their hostility and
    // territory.
    RefreshCandidates();
    ComputePoll();
    if (m_bHold)
        m_bHold = 0;
    else
        ++m_Week;
    if (m_Week < 6) {
        FillCitySlots(false);
        return;
    }
    if (m_Week == 6) {
        Vote();
        return;
    }
    Reset();
}

void CElection::Vote() {
    int slot = 0;
    int32_t figure = 0;
    GetLeader(&slot, &figure);
    if (slot == 0 || !g_pCity) return;
    CPerson* winner = GetCandidate(slot);
    if (!winner) return;
    // A winning gang leader is just flagged; the city's mayor object stays as it is.
    if (CGangLeader* leader = AsGangLeader(winner)) {
        leader->m_bMayor = 1;
        return;
    }
    city& c = *g_pCity;
    // The sitting mayor has won again, so there is nobody to replace.
    if (winner == static_cast<CPerson*>(c.m_pMayor)) return;
    if (CMayor* old = c.m_pMayor) {
        c.m_pMayor = nullptr;
        old->RemoveFromWorld();
    }
    auto* mayor = new CMayor;
    // The winner's data must be copied before he is taken out of the world below; the office goes
    // to a new CMayor object, not to the winner's own.
    mayor->CopyFromPerson(*winner);
    c.m_pMayor = mayor;
    if (auto* judge = dynamic_cast<CJudge*>(winner)) c.m_Judges.Remove(judge);
    winner->RemoveFromWorld();
    const CMapPos hall = c.m_CivicSites[kCityHall];
    CMapTile* tile = c.GetTile(hall.m_X, hall.m_Y);
    // Without a suitable tile the new mayor still holds office, but he is not made the runner of
    // the city hall's plot.
    if (tile && tile->GetKind() >= 1 && tile->GetKind() <= 9)
        if (auto* plot = PlotOf(tile)) {
            plot->SetRunner(mayor);
            mayor->SetPosition(hall);
        }
}

// ---- saved game ----

int CElection::Save(CBuffer& s) const {
    // The count and the hold flag share the third byte: 3 candidates with the hold set are written
    // as 0x83. Load must read the fields in this same order.
    int ok = AllInOrder({PutU8(s, m_State), PutU8(s, m_Week),
                         PutU8(s, static_cast<uint8_t>((m_CandidateCount & 0x7F) | (m_bHold ? 0x80 : 0)))});
    for (int32_t v : m_anPoll) ok &= PutI32(s, v);
    return ok;
}

int CElection::Load(CBuffer& s) {
    uint8_t packed = 0;
    int ok = AllInOrder({GetU8(s, m_State), GetU8(s, m_Week), GetU8(s, packed)});
    m_CandidateCount = packed & 0x7F;
    m_bHold = (packed & 0x80) ? 1 : 0;
    for (int32_t& v : m_anPoll) ok &= GetI32(s, v);
    return ok;
}

namespace {

// Writes 1 and the person's id, or a single 0 for an empty slot; GetCandidateRef reads the same
// form.
int PutCandidate(CBuffer& s, const CPerson* p) {
    return p ? AllInOrder({PutI32(s, 1), PutI32(s, p->m_Id)}) : PutI32(s, 0);
}

// A reference that names nobody of the city reads as no candidate; a flag other than 0 or 1
// makes the record bad.
template <class T>
int GetCandidateRef(CBuffer& s, T*& out) {
    out = nullptr;
    int32_t present = 0, id = 0;
    if (!GetI32(s, present) || (present != 0 && present != 1)) return 0;
    if (present == 0) return 1;
    if (!GetI32(s, id)) return 0;
    // An id that belongs to an object of another class also gives null through the cast.
    if (g_pCity) out = dynamic_cast<T*>(g_pCity->FindObjectById(id));
    return 1;
}

}  // namespace

int CElection::SaveRefs(CBuffer& s) const {
    int ok = AllInOrder({PutCandidate(s, m_pCandidate1), PutCandidate(s, m_pCandidate2)});
    for (const CGangLeader* g : m_apGangCandidates) ok &= PutCandidate(s, g);
    return ok;
}

int CElection::LoadRefs(CBuffer& s) {
    int ok = AllInOrder({GetCandidateRef(s, m_pCandidate1), GetCandidateRef(s, m_pCandidate2)});
    for (CGangLeader*& g : m_apGangCandidates) ok &= GetCandidateRef(s, g);
    // The gangs stay packed from the first slot even when one of them is no more.
    CGangLeader* kept[4] = {};
    int n = 0;
    for (CGangLeader* g : m_apGangCandidates)
        if (g) kept[n++] = g;
    for (int i = 0; i < 4; ++i) m_apGangCandidates[i] = kept[i];
    return ok;
}
