// Network references: the kind codes by which network commands name map objects, and the
// search that finds the object a reference names in this machine's world.
#include "city/city.h"
#include "law/officials.h"
#include "map/people.h"
#include "map/plot.h"
#include "movement/train.h"
#include "movement/tram.h"
#include "movement/vehicle_kinds.h"
#include "net/net_session.h"
#include "people/city_officials.h"
#include "people/informant.h"

// The result is the code FindByKind switches on, so the two switches must change together, and
// alike on all machines of a session. 0 stands for a null object or a kind without a code.
int GetNetObjectKind(const CMapObject* object) {
    if (!object) return 0;
    const int kind = object->m_Kind;
    // Gangs 0 to 3 become codes 2 to 5, any other number 13: a member of gang 2 is sent as 4, and
    // FindByKind turns that back into leader 2.
    const auto gangKind = [](int gang) { return gang >= 0 && gang <= 3 ? 2 + gang : 13; };
    switch (kind) {
        case 16: case 24: return 1;
        case 26: case 27: case 28: case 29: case 31:
            if (const auto* m = dynamic_cast<const CGangMember*>(object)) return gangKind(m->GetGang());
            return 13;
        case 30:
            // A leader outside the four gangs is named as the police are: nothing finds him.
            if (const auto* l = dynamic_cast<const CGangLeader*>(object); l && l->m_GangNumber <= 3)
                return 2 + l->m_GangNumber;
            return 6;
        case 17: case 18: case 33: return 6;
        case 19: case 20: return 7;
        case 8: return 8;
        case 12: return 9;
        case 13: return 10;
        case 9: return 11;
        case 35: return 12;
        case 32: return 14;
        case 23: return 15;
        case 25: return 16;
        case 21: return 17;
        case 22: return 18;
        case 36: return 19;
        default: return 0;
    }
}

namespace {

// A linear search that skips null entries and returns the first match.
template <class T>
CMapObject* FindIn(const CList<T>& list, int32_t id) {
    for (T* o : list)
        if (o && o->m_Id == id) return o;
    return nullptr;
}

// The kind's own search; null when it finds nothing.
CMapObject* FindByKind(city& c, int32_t id, int kind) {
    switch (kind) {
        case 1: return FindIn(c.m_Civilians, id);
        case 2: case 3: case 4: case 5: {
            // Undoes the 2 added when the code was made. A gang without a leader finds nothing
            // here, and FindNetObject goes on to search the whole city.
            CGangLeader* g = c.GetGangLeader(kind - 2);
            return g ? g->FindById(id) : nullptr;
        }
        case 6: return c.m_pPoliceChief ? c.m_pPoliceChief->FindById(id) : nullptr;
        case 7: return c.m_pFbiHead ? c.m_pFbiHead->FindById(id) : nullptr;
        case 8: return FindIn(c.m_Trams, id);
        case 9: return FindIn(c.m_Trucks, id);
        case 10: return FindIn(c.m_Cars, id);
        case 11: return c.m_pTrain && c.m_pTrain->m_Id == id ? c.m_pTrain : nullptr;
        case 12: return FindIn(c.m_Editors, id);
        // Code 13 names people outside the four gangs, but the person may since have joined one on
        // this machine, so the gangs' members are searched too. The order decides which object
        // wins should two share an id: the hire lists, gang 0, the whole city, then gangs 1 to 3.
        case 13: {
            if (CMapObject* o = FindIn(c.m_HireHoods, id)) return o;
            if (CMapObject* o = FindIn(c.m_HirePool, id)) return o;
            if (CGangLeader* g = c.GetGangLeader(0))
                if (CMapObject* o = FindIn(g->m_Members, id)) return o;
            if (CMapObject* o = c.FindObjectById(id)) return o;
            for (int gang = 1; gang < 4; ++gang)
                if (CGangLeader* g = c.GetGangLeader(gang))
                    if (CMapObject* o = FindIn(g->m_Members, id)) return o;
            return nullptr;
        }
        case 14: return c.m_pMayor && c.m_pMayor->m_Id == id ? static_cast<CPerson*>(c.m_pMayor) : nullptr;
        case 16:
            // Unlike code 12, which finds an editor himself, this asks each editor in turn for the
            // object with that id.
            for (CNewspaperEditor* e : c.m_Editors)
                if (CMapObject* o = e ? e->FindById(id) : nullptr) return o;
            return nullptr;
        case 17: return FindIn(c.m_Judges, id);
        case 18: return FindIn(c.m_Attorneys, id);
        case 19: return FindIn(c.m_Informants, id);
        default: return nullptr;  // 15: the city keeps no list of its own for them
    }
}

}  // namespace

// The kind's own search goes first, the whole city second. Codes without a search, such as 0 and
// 15, go straight to the second. The result can be null, so callers must test it.
CMapObject* FindNetObject(int32_t id, int kind) {
    if (!g_pCity) return nullptr;
    if (CMapObject* o = FindByKind(*g_pCity, id, kind)) return o;
    // The police, the FBI and the mayor are never looked for elsewhere.
    if (kind == 6 || kind == 7 || kind == 14) return nullptr;
    return g_pCity->FindObjectById(id);
}

// A missing city, plot or owner gives false whatever gang is asked about, so an unowned plot
// belongs to nobody.
bool GangOwnsPlotAt(uint32_t x, uint32_t y, int gang) {
    CPlot* plot = g_pCity ? PlotOf(g_pCity->GetTile(static_cast<int>(x), static_cast<int>(y))) : nullptr;
    const CGangLeader* owner = plot ? plot->GetOwner() : nullptr;
    return owner && owner->m_GangNumber == gang;
}
