// The world file's reference pass (chunk 12): every link between objects as ids, read in the
// order the writer wrote them, once every object of the file exists. An id that names nothing
// gives no link; a count is checked against the bytes left before it is used.
#include "ai/ai_economy.h"
#include "ai/gang_leader.h"
#include "city/city.h"
#include "city/saved_forms.h"
#include "foundation/in_order.h"
#include "gang/hood.h"
#include "law/officials.h"
#include "map/ambient_object.h"
#include "map/map_cell.h"
#include "map/spreading_effect.h"
#include "map/stream_io.h"
#include "movement/ai_delivery.h"
#include "movement/junction.h"
#include "movement/train.h"
#include "movement/tram.h"
#include "movement/vehicle_kinds.h"
#include "people/city_officials.h"
#include "people/informant.h"
#include "people/newspaper_editor.h"
#include "people/person_group.h"
#include "persistence/world_file.h"
#include "weekly/last_week_report.h"

using namespace mapio;
using savedforms::BytesLeft;

// Writes the links as a plain run of values with no section tags, so LoadWorldRefs must take the
// twelve numbered parts in exactly this order. A new link needs a matching read at the same place
// there. Results are gathered with &=, so a failed part does not stop the later ones, and a part
// has to return 1 for success.
int city::SaveWorldRefs(CBuffer& s) {
    int ok = 1;
    // 1.
    ForEachCell([&](CMapCell& cell) { ok &= cell.SaveTileRefs(s, true); });
    // 2.
    auto refs = [&](auto& list) {
        for (auto* o : list) ok &= o->SaveWorldRefs(s);
    };
    // The order of the lists, and of the objects within them, is the file format: nothing in the
    // stream says which object a record belongs to.
    refs(m_Civilians), refs(m_Informants), refs(m_AmbientMovers), refs(m_Owners), refs(m_Judges);
    refs(m_Attorneys), refs(m_Editors), refs(m_HireHoods), refs(m_HirePool);
    for (CMapObject* o : m_DeleteQueue)
        if (savedforms::IsQueueCode(o->m_Kind) && o->m_Kind > 14) ok &= o->SaveWorldRefs(s);
    // 3.
    for (int g = 0; g < 4; ++g) {
        ok &= static_cast<CGangMember*>(m_Gangs[g])->SaveWorldRefs(s);
        // A delivery without a vehicle writes nothing and makes the whole save report failure.
        for (CAiDelivery* d : m_AiEconomies[g].m_Deliveries) ok &= d->m_pVehicle ? d->m_pVehicle->SaveWorldRefs(s) : 0;
        ok &= worldfile::PutRef(s, static_cast<CGangMember*>(m_AiEconomies[g].m_pGang));
    }
    // 4.
    if (m_pFbiHead) ok &= static_cast<CPerson*>(m_pFbiHead)->SaveWorldRefs(s);
    // An absent official leaves no mark in the stream. The load has to meet the same set of
    // officials, or what follows is read from the wrong place.
    if (m_pPoliceChief) ok &= static_cast<CPerson*>(m_pPoliceChief)->SaveWorldRefs(s);
    if (m_pMayor) ok &= static_cast<CPerson*>(m_pMayor)->SaveWorldRefs(s);
    // 5.
    ok &= m_pTrain->SaveWorldRefs(s);
    refs(m_Trams), refs(m_Trucks), refs(m_Cars);
    // 6.
    if (g_pLastWeekReport) ok &= g_pLastWeekReport->SaveWorldRefs(s);
    // 7.
    const int ranked = m_ScratchCount < 0 ? 0 : (m_ScratchCount > 6 ? 6 : m_ScratchCount);
    // The count is held to 0..6 because the loader refuses others. With m_ScratchCount at 9, a 6
    // and six ids are written; an empty place still writes -1, so the ids match the count.
    ok &= PutI32(s, ranked);
    for (int i = 0; i < ranked; ++i) ok &= PutI32(s, m_Scratch[i] ? m_Scratch[i]->m_Id : -1);
    // 8, 9, 10.
    // A team keeps no more than the members: its task lists are not in the world file.
    for (CPersonGroup* g : m_Groups) ok &= g->CPersonGroup::SaveRefs(s);
    refs(m_SpreadingEffects);
    ok &= m_Election.SaveRefs(s);
    // 11.
    for (CJunction* j : m_Junctions)
        if (j) ok &= j->SaveRefs(&s);
    // 12.
    for (int i = 0; i < 4; ++i)
        for (CTramLine* line : {&m_TramLinesX[i], &m_TramLinesY[i]})
            for (CList<CTram>& trams : line->m_Trams) {
                // The lists go out as X[0], Y[0], X[1], Y[1] and so on, each as a count and then
                // its tram ids.
                ok &= PutI32(s, trams.m_Count);
                for (CTram* t : trams) ok &= PutI32(s, t->m_Id);
            }
    return ok;
}

// Reads what SaveWorldRefs wrote and turns ids back into pointers. Counts that cannot be right end
// the pass at once; other failures only clear ok and reading goes on. A result of 0 can therefore
// leave the world partly linked.
int city::LoadWorldRefs(CBuffer& s) {
    int ok = 1;
    // 1.
    for (int y = 0; y < m_BlocksHigh; ++y)
        for (int x = 0; x < m_BlocksWide; ++x)
            if (CMapCell* cell = GetCell(x, y)) ok &= cell->LoadTileRefs(s, true);
    // 2.
    auto refs = [&](auto& list) {
        for (auto* o : list) ok &= o->LoadWorldRefs(s);
    };
    refs(m_Civilians), refs(m_Informants), refs(m_AmbientMovers), refs(m_Owners), refs(m_Judges);
    refs(m_Attorneys), refs(m_Editors), refs(m_HireHoods), refs(m_HirePool);
    for (CMapObject* o : m_DeleteQueue)
        if (o->m_Kind > 14) ok &= o->LoadWorldRefs(s);
    // 3.
    for (int g = 0; g < 4; ++g) {
        if (m_Gangs[g]) ok &= static_cast<CGangMember*>(m_Gangs[g])->LoadWorldRefs(s);
        for (CAiDelivery* d : m_AiEconomies[g].m_Deliveries) ok &= d->m_pVehicle ? d->m_pVehicle->LoadWorldRefs(s) : 0;
        CMapObject* gang = nullptr;
        // The reference is read into a general object pointer first and then narrowed to a gang
        // leader, since the id in the file could belong to another sort of object.
        ok &= worldfile::GetRef(s, gang);
        m_AiEconomies[g].m_pGang = AsGangLeader(gang);
    }
    // 4.
    if (m_pFbiHead) ok &= static_cast<CPerson*>(m_pFbiHead)->LoadWorldRefs(s);
    if (m_pPoliceChief) ok &= static_cast<CPerson*>(m_pPoliceChief)->LoadWorldRefs(s);
    if (m_pMayor) ok &= static_cast<CPerson*>(m_pMayor)->LoadWorldRefs(s);
    // 5.
    if (m_pTrain) ok &= m_pTrain->LoadWorldRefs(s);
    refs(m_Trams), refs(m_Trucks), refs(m_Cars);
    // 6.
    if (g_pLastWeekReport) ok &= g_pLastWeekReport->LoadWorldRefs(s);
    // 7. The ranking has six places.
    int32_t ranked = 0;
    // A count outside 0..6 would overrun m_Scratch or misplace the reads after it, so it ends the
    // load.
    if (!GetI32(s, ranked) || ranked < 0 || ranked > 6) return 0;
    // The places are cleared first, so those beyond the final count stay null when ids are
    // skipped.
    for (CPerson*& p : m_Scratch) p = nullptr;
    m_ScratchCount = 0;
    // The places are read by everybody who shows the ranking: an id that names nobody takes
    // none, so the ranking holds no empty place.
    for (int32_t i = 0; i < ranked; ++i) {
        int32_t id = 0;
        ok &= GetI32(s, id);
        // m_ScratchCount moves on only for a person found. With ids 7, 12 and 9, where 12 names no
        // person, places 0 and 1 hold 7 and 9 and the count is 2.
        if (CPerson* p = dynamic_cast<CPerson*>(FindObjectById(id))) m_Scratch[m_ScratchCount++] = p;
    }
    // 8, 9, 10.
    for (CPersonGroup* g : m_Groups) ok &= g->CPersonGroup::LoadRefs(s);
    refs(m_SpreadingEffects);
    ok &= m_Election.LoadRefs(s);
    // 11.
    for (CJunction* j : m_Junctions) {
        if (!j) continue;
        ok &= j->LoadRefs(&s);
        // Because ok gathers results from the start, a failure in an earlier part also ends the
        // load here, at the first junction.
        if (!ok) return 0;
    }
    // 12.
    for (int i = 0; i < 4; ++i)
        for (CTramLine* line : {&m_TramLinesX[i], &m_TramLinesY[i]})
            for (CList<CTram>& trams : line->m_Trams) {
                int32_t n = 0;
                // An id takes four bytes. The product is made in 64 bits because a count of
                // 0x40000000 times 4 would wrap to 0 in 32 bits and pass. A negative count reads
                // no ids.
                if (!GetI32(s, n) || (n > 0 && uint64_t(n) * 4 > BytesLeft(s))) return 0;
                for (int32_t k = 0; k < n; ++k) {
                    int32_t id = 0;
                    ok &= GetI32(s, id);
                    // An id that is not a tram's is dropped, but its four bytes have been read, so
                    // the next list still starts in the right place.
                    if (CTram* t = dynamic_cast<CTram*>(FindObjectById(id))) trams.AddUnique(t);
                }
            }
    return ok;
}
