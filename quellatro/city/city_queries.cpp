// The lookups through which the game reads the world, and the two small services the city
// offers its persons and effects: random looks and new spreading effects.
#include "city/city.h"

#include <algorithm>

#include "map/building.h"
#include "map/entity.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "map/people.h"
#include "map/plot.h"
#include "map/spreading_effect.h"
#include "map/street_tile.h"
#include "law/officials.h"
#include "movement/train.h"
#include "movement/vehicle_kinds.h"
#include "movement/tram.h"
#include "people/city_officials.h"
#include "people/informant.h"
#include "people/person_group.h"
#include "gang/hood.h"
#include "screens/face_set.h"

namespace {

template <class T>
CMapObject* FindEntity(const CList<T>& list, int32_t id) {
    for (T* o : list)
        if (o && o->m_Id == id) return o;
    return nullptr;
}

// One draw below a count, kept to the field's width; a zero count draws nothing.
bool DrawField(uint32_t& word, int count, int shift, uint32_t mask) {
    if (count <= 0) return false;
    const uint32_t value = static_cast<uint32_t>(GameRandom() % count) & mask;
    word = (word & ~(mask << shift)) | (value << shift);
    return true;
}

// The city's own lists of persons and vehicles, in the order of the search; the id-to-object
// table answers for these.
enum TabledList : uint8_t {
    kCivilians, kInformants, kHireHoods, kHirePool, kHirePool2, kJudges, kAttorneys, kOwners,
    kTrams, kTrucks, kCars, kLeaving, kExtraTick, kPrisoners
};

// Every list in the search's order. Each of the city's own lists of persons and vehicles is
// visited as visit(list, its TabledList); the rest (officials, gangs, the train, the jobs of
// the computer gangs' economies, the delete queue and the known objects) are searched here.
template <class Visit>
CMapObject* SearchInOrder(city& c, int32_t id, Visit visit) {
    if (CMapObject* o = visit(c.m_Civilians, kCivilians)) return o;
    if (CMapObject* o = visit(c.m_Informants, kInformants)) return o;
    for (CNewspaperEditor* e : c.m_Editors) {
        if (e->m_Id == id) return e;
        if (CMapObject* o = e->FindById(id)) return o;
    }
    if (CMapObject* o = visit(c.m_HireHoods, kHireHoods)) return o;
    if (CMapObject* o = visit(c.m_HirePool, kHirePool)) return o;
    if (CMapObject* o = visit(c.m_HirePool2, kHirePool2)) return o;
    if (CMapObject* o = visit(c.m_Judges, kJudges)) return o;
    if (CMapObject* o = visit(c.m_Attorneys, kAttorneys)) return o;
    if (CMapObject* o = visit(c.m_Prisoners, kPrisoners)) return o;
    for (CGangLeader* g : c.m_Gangs)
        if (g)
            if (CMapObject* o = g->FindById(id)) return o;
    if (c.m_pPoliceChief)
        if (CMapObject* o = c.m_pPoliceChief->FindById(id)) return o;
    if (c.m_pFbiHead)
        if (CMapObject* o = c.m_pFbiHead->FindById(id)) return o;
    if (c.m_pMayor && c.m_pMayor->m_Id == id) return static_cast<CPerson*>(c.m_pMayor);
    if (CMapObject* o = visit(c.m_Owners, kOwners)) return o;
    // Every way of building the world makes the train; a city without one is searched on.
    if (c.m_pTrain) {
        if (c.m_pTrain->m_Id == id) return c.m_pTrain;
        if (CMapObject* o = c.m_pTrain->FindCarriage(id)) return o;
    }
    if (CMapObject* o = visit(c.m_Trams, kTrams)) return o;
    if (CMapObject* o = visit(c.m_Trucks, kTrucks)) return o;
    if (CMapObject* o = visit(c.m_Cars, kCars)) return o;
    for (const CAiEconomy& e : c.m_AiEconomies)
        if (CMapObject* o = e.FindById(id)) return o;
    if (CMapObject* o = visit(c.m_LeavingPersons, kLeaving)) return o;
    if (CMapObject* o = visit(c.m_ExtraTickPersons, kExtraTick)) return o;
    // A queued entity stays findable while cases remain open on it or until its second end of
    // week in the queue.
    for (CMapObject* o : c.m_DeleteQueue) {
        if (!o || o->m_Kind < 15) continue;
        CEntity* e = dynamic_cast<CEntity*>(o);
        if (e && e->m_Id == id && (e->HasCases() || e->GetPurgeCounter() != 2)) return e;
    }
    return nullptr;
}

// A burst of lookups with nothing changed between them (a load's references, the week's
// clean-up, the order pickers) pays for the table; a lone lookup between changes walks.
constexpr int32_t kLookupsBeforeTable = 3;

}  // namespace

void city::WatchIdTableLists() {
    auto watch = [this](auto& list) { list.m_pEdits = &m_IdTableEdits; };
    watch(m_Civilians);
    watch(m_Informants);
    watch(m_HireHoods);
    watch(m_HirePool);
    watch(m_HirePool2);
    watch(m_Judges);
    watch(m_Attorneys);
    watch(m_Prisoners);
    watch(m_Owners);
    watch(m_Trams);
    watch(m_Trucks);
    watch(m_Cars);
    watch(m_LeavingPersons);
    watch(m_ExtraTickPersons);
}

const std::unordered_map<int32_t, city::IdTableEntry>* city::IdTable() {
    if (m_IdTableEditsSeen != m_IdTableEdits || m_IdTableIdsSeen != g_ObjectIdChanges) {
        m_IdTableEditsSeen = m_IdTableEdits;
        m_IdTableIdsSeen = g_ObjectIdChanges;
        m_IdTableBuilt = false;
        m_IdTableLookups = 0;
    }
    if (m_IdTableBuilt) return &m_IdTable;
    if (++m_IdTableLookups < kLookupsBeforeTable) return nullptr;
    m_IdTable.clear();
    auto add = [this](const auto& list, uint8_t which) {
        for (auto* o : list)
            // The first of an id in the search's order stays.
            if (o) m_IdTable.try_emplace(static_cast<int32_t>(o->m_Id), IdTableEntry{o, which});
    };
    add(m_Civilians, kCivilians);
    add(m_Informants, kInformants);
    add(m_HireHoods, kHireHoods);
    add(m_HirePool, kHirePool);
    add(m_HirePool2, kHirePool2);
    add(m_Judges, kJudges);
    add(m_Attorneys, kAttorneys);
    add(m_Prisoners, kPrisoners);
    add(m_Owners, kOwners);
    add(m_Trams, kTrams);
    add(m_Trucks, kTrucks);
    add(m_Cars, kCars);
    add(m_LeavingPersons, kLeaving);
    add(m_ExtraTickPersons, kExtraTick);
    m_IdTableBuilt = true;
    return &m_IdTable;
}

CMapObject* city::FindObjectByIdWalking(int32_t id) {
    return SearchInOrder(*this, id, [id](const auto& list, uint8_t) { return FindEntity(list, id); });
}

CMapObject* city::FindObjectById(int32_t id) {
    // A lookup on another thread meanwhile leaves the table to this one and walks.
    if (m_IdTableBusy.test_and_set(std::memory_order_acquire)) return FindObjectByIdWalking(id);
    CMapObject* found = nullptr;
    if (const auto* table = IdTable()) {
        const auto it = table->find(id);
        const IdTableEntry* hit = it == table->end() ? nullptr : &it->second;
        found = SearchInOrder(*this, id, [hit](const auto&, uint8_t which) {
            return hit && hit->m_List == which ? hit->m_pObject : nullptr;
        });
    } else {
        found = FindObjectByIdWalking(id);
    }
    m_IdTableBusy.clear(std::memory_order_release);
    return found;
}

CPersonGroup* city::FindGroupById(int32_t id) {
    for (int more = m_Groups.First(); more; more = m_Groups.Next()) {
        CPersonGroup* g = m_Groups.GetCurrent();
        if (g && g->m_Id == id) return g;
    }
    return nullptr;
}

void city::PickPersonAppearance(CEntity* person) {
    // An empty body list or a zero count makes no draw and leaves that part of the looks.
    if (!person || !g_pFaceSet) return;
    const CHeadGroup* group = g_pFaceSet->GetHeadGroup(person->GetEthnicGroup());
    if (!group) return;
    const std::vector<int32_t>& bodies = group->m_Heads[person->GetSex()];
    if (bodies.empty()) return;
    const int32_t body = bodies[static_cast<size_t>(GameRandom() % static_cast<int32_t>(bodies.size()))];
    uint32_t word = (person->m_Status & ~63u) | (static_cast<uint32_t>(body) & 63u);
    const CHeadEntry* record = g_pFaceSet->GetHead(body);
    if (!record) {
        person->m_Status = word;
        return;
    }
    DrawField(word, record->OptionCount(kLayerHair), 6, 3);
    DrawField(word, record->OptionCount(kLayerEyes), 8, 7);
    DrawField(word, record->OptionCount(kLayerNose), 11, 1);
    DrawField(word, record->OptionCount(kLayerMouth), 12, 7);
    person->m_Status = word;

    const int set = record->m_nSpriteGroup;
    if (set < 0 || set >= static_cast<int>(m_SpriteBank.m_LookLists.size())) return;
    const CLookList& looks = m_SpriteBank.m_LookLists[static_cast<size_t>(set)];
    auto pick = [person](const std::vector<int16_t>& list, int32_t count) {
        const int32_t n = std::min<int32_t>(count, static_cast<int32_t>(list.size()));
        if (n > 0) person->m_AnimSet = static_cast<int16_t>(4 * list[static_cast<size_t>(GameRandom() % n)]);
    };
    pick(looks.m_First, looks.m_FirstCount);
    if (person->m_Kind == 17 || person->m_Kind == 18) pick(looks.m_Second, looks.m_SecondCount);
}

CSpreadingEffect* city::AddSpreadingEffect(uint8_t kind, const CMapPos& pos, const CMapPos* pos2, CEntity* attacker,
                                           int32_t damagesBuildings) {
    CSpreadingEffect* e = new CSpreadingEffect;
    e->Init(kind, pos, pos2, attacker, damagesBuildings);
    m_SpreadingEffects.AddUnique(e);
    if (!m_SpreadingEffects.m_Cursor) m_SpreadingEffects.First();
    return e;
}

void city::WeeklyPlotMarks() {
    for (int y = 0; y < m_BlocksHigh * 5; ++y)
        for (int x = 0; x < m_BlocksWide * 5; ++x) {
            int ex = x, ey = y;
            GetEntrancePosition(ex, ey);
            if (ex != x || ey != y) continue;
            CMapTile* tile = GetTile(x, y);
            if (!tile) continue;
            const int kind = tile->GetKind();
            if (kind < 1 || kind > 10) continue;
            if (kind == kTileBusiness)
                if (CBuilding* b = BuildingOf(tile); b && b->GetLinkedBuilding()) continue;
            CPlot* plot = PlotOf(tile);
            if (!plot) continue;
            const uint16_t flags = plot->GetPlotFlags();
            plot->SetPlotFlags((flags & kPlotOpen) ? static_cast<uint16_t>(flags & ~kPlotClosed)
                                                   : static_cast<uint16_t>(flags | kPlotClosed));
            if (!(flags & kPlotHandOver)) continue;
            CEntity* runner = plot->GetRunner();
            CGangLeader* leader = AsGangLeader(runner);
            if (!leader)
                if (CGangMember* m = AsGangMember(runner)) leader = m->m_pBoss;
            if (leader) leader->ReceiveObject(tile);
        }
}

