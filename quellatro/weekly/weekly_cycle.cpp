/*
 * Gathers the figures of the last-week report from the city: one history row a week with a column
 * per gang, plus lists of sightings and casualties without repeats. RecordWeek reads the gang
 * leaders and the map and advances the row count, which Latest uses to find the newest row. The
 * report also owns its texts, read from a file. Case records are tied to crime events by id and
 * looked up through the city.
 */
#include "weekly/weekly_cycle.h"

#include <cstring>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/buffer.h"
#include "gang/gangster.h"
#include "law/crime_event.h"
#include "map/map_cell.h"
#include "people/gang_member.h"
#include "people/task.h"

CLastWeekReport* g_pLastWeekReport = nullptr;

// Id 0 means no event; AddCase stores it when it is given none.
CCrimeEvent* CWeeklyCase::GetCrimeEvent() const {
    return g_pCity && m_CrimeEventId ? g_pCity->FindCrimeEvent(m_CrimeEventId) : nullptr;
}

CWeeklyCase* CWeeklyCaseList::AddCase(const CCrimeEvent* event) {
    auto* c = new CWeeklyCase;
    c->m_CrimeEventId = event ? event->m_Id : 0;
    m_Cases.push_back(c);
    return c;
}

CWeeklyCase* CWeeklyCaseList::FindCase(const CCrimeEvent* event) const {
    if (!event) return nullptr;
    for (CWeeklyCase* c : m_Cases)
        if (c->m_CrimeEventId == event->m_Id) return c;
    return nullptr;
}

namespace {

constexpr size_t kTextLength = 200;

// Loyalty is averaged over the gang's lists, not over its single places or its leader.
int32_t MeanLoyalty(CGangLeader& leader) {
    int64_t sum = 0;
    int32_t count = 0;
    const auto add = [&](CGangMember* m) {
        if (!m) return;
        sum += m->m_bLoyalty;
        ++count;
    };
    const auto addList = [&](auto& list) {
        for (auto* m : list) add(m);
    };
    addList(leader.m_Members);
    addList(leader.m_Members2);
    // Goes down from each lieutenant to his team, his crew and the crew's followers. The mean is
    // true only while a member sits in one of these lists, as nobody is checked for a second
    // entry.
    for (CList<CLieutenant>* lieutenants : {&leader.m_Lieutenants, &leader.m_Lieutenants2})
        for (CLieutenant* l : *lieutenants) {
            if (!l) continue;
            add(l);
            addList(l->m_Team);
            for (CGangster* g : l->m_Crew) {
                add(g);
                if (g) addList(g->m_Followers);
            }
        }
    addList(leader.m_Gangsters);
    // The fraction is cut off: 50, 61 and 70 give 181 / 3 = 60. A gang without members gets 0.
    return count ? static_cast<int32_t>(sum / count) : 0;
}

}  // namespace

CLastWeekReport::~CLastWeekReport() {
    for (char*& t : m_apszTexts) {
        delete[] t;
        t = nullptr;
    }
}

// A file that does not load leaves the old texts in place. After that each text is replaced, even
// when a field fails and the result becomes 0.
int CLastWeekReport::LoadTexts(const char* path) {
    CBuffer file;
    if (!LoadFileNamed(file, path)) return 0;
    int all = 1;
    for (char*& t : m_apszTexts) {
        char field[kTextLength + 1] = {};
        all &= file.ReadField(field);
        delete[] t;
        t = new char[std::strlen(field) + 1];
        std::strcpy(t, field);
    }
    return all;
}

const char* CLastWeekReport::GetText(int i) const {
    return i >= 0 && i < kTextCount && m_apszTexts[i] ? m_apszTexts[i] : "";
}

void CLastWeekReport::RecordWeek() {
    city* c = g_pCity;
    if (!c) return;
    int row = m_nRows;
    if (m_nRows >= kHistoryRows) {
        // Rows move down in ascending order, so each is read before it is overwritten; the oldest
        // is lost and the last becomes free.
        for (int r = 1; r < kHistoryRows; ++r)
            for (int g = 0; g < 4; ++g) m_History[r - 1][g] = m_History[r][g];
        row = kHistoryRows - 1;
    }
    Column* columns = m_History[row];
    for (int g = 0; g < 4; ++g) {
        // After a shift the slot still holds last week's figures, and territory is counted up from
        // zero.
        columns[g] = Column{};
        if (CGangLeader* l = c->m_Gangs[g]) columns[g].assets = l->GetAssets();
    }
    int blocks = 0;
    for (int by = 0; by < c->m_BlocksHigh; ++by)
        for (int bx = 0; bx < c->m_BlocksWide; ++bx) {
            // Each gang is tested by itself, so one block can count for several gangs.
            for (int g = 0; g < 4; ++g)
                if (CGangLeader* l = c->m_Gangs[g]; l && l->m_Territory.TestBit(bx, by)) ++columns[g].territory;
            const CMapCell* cell = c->GetCell(bx, by);
            if (cell && cell->m_Type >= 1 && cell->m_Type <= 18) ++blocks;
        }
    // The number of blocks is taken while it is still 0 and then kept.
    if (m_nBlockCount == 0) m_nBlockCount = blocks;
    for (int g = 0; g < 4; ++g) {
        CGangLeader* l = c->m_Gangs[g];
        if (!l) continue;
        // Accountant and lawyer are left out: a manpower of 12 with both in place is recorded as
        // 10.
        columns[g].manpower = l->GetManpower() - (l->m_pAccountant ? 1 : 0) - (l->m_pLawyer ? 1 : 0);
        columns[g].loyalty = MeanLoyalty(*l);
        columns[g].suspicion = l->m_nSuspicion;
    }
    // Raised only once the row is filled, and no further than the history's size.
    if (m_nRows < kHistoryRows) ++m_nRows;
    // A gang out of the game leaves the whole history.
    for (int g = 0; g < 4; ++g) {
        CGangLeader* l = c->m_Gangs[g];
        if (!l || l->GetStatus() != 2) continue;
        for (auto& r : m_History) r[l->m_GangNumber & 3] = Column{};
    }
}

// The reference points into the history, so the next RecordWeek can change what it shows. Without
// a row or for a bad gang number it is an empty static column.
const CLastWeekReport::Column& CLastWeekReport::Latest(int gang) const {
    static const Column kNone{};
    if (m_nRows <= 0 || gang < 0 || gang > 3) return kNone;
    return m_History[m_nRows - 1][gang];
}

// The same member, other party and order type are kept once; -1 stands for no order. Members of
// gang 15 are ignored.
void CLastWeekReport::AddSighting(const CGangMember* member, const CEntity* other, const COrder* order) {
    if (!member || !other || member->GetGang() == 15) return;
    const Sighting entry{member->m_Id, other->m_Id, order ? order->m_Type : -1};
    for (const Sighting& s : m_Sightings)
        if (s.memberId == entry.memberId && s.otherId == entry.otherId && s.orderType == entry.orderType) return;
    m_Sightings.push_back(entry);
}

// The first report of a person wins, so a later cause does not replace it. Id, kind and position
// are copied as they are at this moment.
void CLastWeekReport::AddCasualty(const CEntity* person, int cause) {
    if (!person) return;
    for (const Casualty& c : m_Casualties)
        if (c.id == person->m_Id) return;
    m_Casualties.push_back({person, person->m_Id, person->m_Kind, static_cast<uint8_t>(person->m_Pos.m_X),
                            static_cast<uint8_t>(person->m_Pos.m_Y), static_cast<uint8_t>(cause)});
}
