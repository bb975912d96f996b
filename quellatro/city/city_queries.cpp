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

template <class T>
CMapObject* FindVehicle(const CList<T>& list, int32_t id) {
    for (T* v : list)
        if (v && v->m_Id == id) return v;
    return nullptr;
}

// One draw below a count, kept to the field's width; a zero count draws nothing.
bool DrawField(uint32_t& word, int count, int shift, uint32_t mask) {
    if (count <= 0) return false;
    const uint32_t value = static_cast<uint32_t>(GameRandom() % count) & mask;
    word = (word & ~(mask << shift)) | (value << shift);
    return true;
}

}  // namespace

CMapObject* city::FindObjectById(int32_t id) {
    if (CMapObject* o = FindEntity(m_Civilians, id)) return o;
    if (CMapObject* o = FindEntity(m_Informants, id)) return o;
    for (CNewspaperEditor* e : m_Editors) {
        if (e->m_Id == id) return e;
        if (CMapObject* o = e->FindById(id)) return o;
    }
    if (CMapObject* o = FindEntity(m_HireHoods, id)) return o;
    if (CMapObject* o = FindEntity(m_HirePool, id)) return o;
    if (CMapObject* o = FindEntity(m_HirePool2, id)) return o;
    if (CMapObject* o = FindEntity(m_Judges, id)) return o;
    if (CMapObject* o = FindEntity(m_Attorneys, id)) return o;
    for (CGangLeader* g : m_Gangs)
        if (g)
            if (CMapObject* o = g->FindById(id)) return o;
    if (m_pPoliceChief)
        if (CMapObject* o = m_pPoliceChief->FindById(id)) return o;
    if (m_pFbiHead)
        if (CMapObject* o = m_pFbiHead->FindById(id)) return o;
    if (m_pMayor && m_pMayor->m_Id == id) return static_cast<CPerson*>(m_pMayor);
    if (CMapObject* o = FindEntity(m_Owners, id)) return o;
    // Every way of building the world makes the train; a city without one is searched on.
    if (m_pTrain) {
        if (m_pTrain->m_Id == id) return m_pTrain;
        if (CMapObject* o = m_pTrain->FindCarriage(id)) return o;
    }
    if (CMapObject* o = FindVehicle(m_Trams, id)) return o;
    if (CMapObject* o = FindVehicle(m_Trucks, id)) return o;
    if (CMapObject* o = FindVehicle(m_Cars, id)) return o;
    for (const CAiEconomy& e : m_AiEconomies)
        if (CMapObject* o = e.FindById(id)) return o;
    if (CMapObject* o = FindEntity(m_LeavingPersons, id)) return o;
    if (CMapObject* o = FindEntity(m_ExtraTickPersons, id)) return o;
    // A queued entity stays findable while cases remain open on it or until its second end of
    // week in the queue.
    for (CMapObject* o : m_DeleteQueue) {
        if (!o || o->m_Kind < 15) continue;
        CEntity* e = dynamic_cast<CEntity*>(o);
        if (e && e->m_Id == id && (e->HasCases() || e->GetPurgeCounter() != 2)) return e;
    }
    for (CMapObject* o : m_Known) {
        if (const CVehicle* v = dynamic_cast<const CVehicle*>(o)) {
            if (v->m_Id == id) return o;
            continue;
        }
        CEntity* e = dynamic_cast<CEntity*>(o);
        if (e && e->m_Id == id) return o;
    }
    return nullptr;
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

