// What a world just read still needs before play: the game's options and texts from the
// set-up, the officials at their landmarks as the runners of their buildings, the editors in
// their quarters of the city, the street traffic within the city's limit and the large parks'
// surroundings cleared of decorations.
#include <cstring>

#include "city/city.h"
#include "city/saved_forms.h"
#include "frontend/game_setup.h"
#include "law/fbi.h"
#include "law/officials.h"
#include "map/map_cell.h"
#include "map/plot.h"
#include "map/street_tile.h"
#include "movement/vehicle_kinds.h"
#include "people/city_officials.h"
#include "people/newspaper_editor.h"
#include "persistence/world_file.h"
#include "shell/app_state.h"

namespace {

char* CopyOf(const char* text) {
    const size_t n = std::strlen(text) + 1;
    char* copy = new char[n];
    std::memcpy(copy, text, n);
    return copy;
}

/// Landmark position i of the world file: the seven civic sites, then the thirty sites.
const CMapPos& Landmark(const city& c, int i) { return i < 7 ? c.m_CivicSites[i] : c.m_LandmarkSites[i - 7]; }

/// Puts a person at a landmark position with his home tile there.
CMapTile* PlaceAt(city& c, CPerson& p, int landmark) {
    const CMapPos& pos = Landmark(c, landmark);
    p.SetPosition(pos);
    p.m_HomeX = static_cast<uint8_t>(pos.m_X);
    p.m_HomeY = static_cast<uint8_t>(pos.m_Y);
    return c.GetTile(pos.m_X, pos.m_Y);
}

/// The official runs the building of his landmark (the tile's runner, set directly).
void PlaceRunner(city& c, CPerson& p, int landmark) {
    if (CPlot* plot = PlotOf(PlaceAt(c, p, landmark))) plot->m_pRunner = &p;
}

void Discard(CMapObject* o) {
    if (o) o->RemoveFromWorld();
}

/// Clears the street tiles on the ring of a rectangle (a line when it is one tile wide or
/// high): of every decoration, or only of the graphics 38 to 40.
void ClearRing(city& c, int x0, int y0, int x1, int y1, bool everyDecoration) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            if (x != x0 && x != x1 && y != y0 && y != y1) continue;
            CStreetTile* t = StreetOf(c.GetTile(x, y));
            if (!t || t->GetKind() != kTileStreet) continue;
            if (everyDecoration) {
                t->DeleteDecorations();
                continue;
            }
            // Only the tile's own decorations go: persons and vehicles passing stay.
            for (CMapObject* o = t->m_pObjects; o;) {
                CMapObject* next = o->m_pNext;
                if (o->m_Kind <= 3 && o->m_AnimSet >= 38 && o->m_AnimSet <= 40) {
                    t->RemoveObject(o);
                    delete o;
                }
                o = next;
            }
        }
}

int BlockType(const city& c, int bx, int by) {
    const CMapCell* cell = c.GetCell(bx, by);
    return cell ? cell->m_Type : -1;
}

}  // namespace

namespace worldfile {

bool CountsForTraffic(int t) {
    return (t >= 1 && t <= 4) || (t >= 6 && t <= 18) || t == 39 || (t >= 42 && t <= 57);
}

int TrafficLimit(const city& c) {
    int counted = 0;
    for (int by = 0; by < c.m_BlocksHigh; ++by)
        for (int bx = 0; bx < c.m_BlocksWide; ++bx) counted += CountsForTraffic(BlockType(c, bx, by)) ? 1 : 0;
    const int limit = counted / 5;
    return limit > 150 ? 150 : limit;
}

void ApplyTrafficLimit(city& c, int limit) {
    const int trucks = c.m_Trucks.m_Count, cars = c.m_Cars.m_Count;
    if (trucks + cars <= limit) return;
    const int excess = trucks + cars - limit;
    const int lessCars = static_cast<int>(int64_t(cars) * excess / (trucks + cars));
    for (int i = 0; i < lessCars && c.m_Cars.m_Head; ++i) {
        CCar* car = c.m_Cars.m_Head->m_Element;
        c.m_Cars.Remove(car);
        Discard(car);
    }
    for (int i = 0; i < excess - lessCars && c.m_Trucks.m_Head; ++i) {
        CTruck* truck = c.m_Trucks.m_Head->m_Element;
        c.m_Trucks.Remove(truck);
        Discard(truck);
    }
}

void ClearParkRings(city& c) {
    const int w = c.m_BlocksWide, h = c.m_BlocksHigh;
    for (int by = 0; by < h; ++by)
        for (int bx = 0; bx < w; ++bx) {
            const int type = BlockType(c, bx, by);
            if (type == 28) {
                int right = -1, bottom = -1;
                for (int x = bx; x < w && right < 0; ++x)
                    if (BlockType(c, x, by) == 27) right = x;
                for (int y = by; right >= 0 && y < h && bottom < 0; ++y)
                    if (BlockType(c, right, y) == 30) bottom = y;
                if (right < 0 || bottom < 0) continue;
                const int x0 = bx * 5, x1 = right * 5 + 4, y0 = by * 5, y1 = bottom * 5 + 4;
                ClearRing(c, x0 + 1, y0 + 1, x1 - 1, y1 - 1, true);
                ClearRing(c, x0 + 2, y0 + 2, x1 - 2, y1 - 2, false);
            } else if (type == 62) {
                int end = -1;
                for (int x = bx; x < w && end < 0; ++x)
                    if (BlockType(c, x, by) == 63 || BlockType(c, x, by) == 70) end = x;
                if (end < 0 || BlockType(c, end, by) != 63) continue;
                ClearRing(c, bx * 5 + 2, by * 5 + 2, end * 5 + 2, by * 5 + 2, false);
            } else if (type == 64) {
                int end = -1;
                for (int y = by; y < h && end < 0; ++y)
                    if (BlockType(c, bx, y) == 65 || BlockType(c, bx, y) == 68) end = y;
                if (end < 0 || BlockType(c, bx, end) != 65) continue;
                ClearRing(c, bx * 5 + 2, by * 5 + 2, bx * 5 + 2, end * 5 + 2, false);
            }
        }
}

}  // namespace worldfile

void city::AdjustLoadedWorld() {
    GameSetup& setup = g_GameSetup;
    // 1.
    uint8_t goal[40];
    savedforms::WriteGoal(*this, goal);
    ReadGameOptions(goal, setup.m_Options);
    // 2.
    // The scenario's text is the one the briefing shows; its file names it, as a new city
    // keeps them.
    if (setup.m_pFileName) {
        delete[] m_pScenarioName;
        m_pScenarioName = CopyOf(setup.m_pFileName);
    }
    if (setup.m_pDescription) {
        delete[] m_pScenarioText;
        m_pScenarioText = CopyOf(setup.m_pDescription);
    }
    // 3. A religious leader stays only as the runner of his home charity.
    for (CListNode<CPerson>* n = m_Civilians.m_Head; n;) {
        CPerson* p = n->m_Element;
        n = n->m_Next;
        CReligiousLeader* leader = dynamic_cast<CReligiousLeader*>(p);
        if (!leader) continue;
        CPlot* home = PlotOf(GetTile(leader->m_HomeX, leader->m_HomeY));
        if (home && home->GetKind() == kTileCharity && home->m_pRunner == leader) {
            leader->m_Church = leader->m_Pos;
        } else {
            m_Civilians.Remove(p);
            Discard(p);
        }
    }
    // 4, 5.
    if (m_pMayor) PlaceRunner(*this, *m_pMayor, 2);
    // The chief and the head keep their headquarters where they stand: their people and cars
    // go back there.
    if (m_pPoliceChief) {
        m_pPoliceChief->m_StationPos = Landmark(*this, 0);
        PlaceRunner(*this, *m_pPoliceChief, 0);
    }
    if (m_pFbiHead) {
        m_pFbiHead->m_HeadquartersPos = Landmark(*this, 1);
        PlaceRunner(*this, *m_pFbiHead, 1);
    }
    // 6. Four editors, one to a quarter of the city; a fifth goes with his reporters.
    int index = 0;
    const int w = m_BlocksWide, h = m_BlocksHigh;
    for (CListNode<CNewspaperEditor>* n = m_Editors.m_Head; n; ++index) {
        CNewspaperEditor* editor = n->m_Element;
        n = n->m_Next;
        if (index >= 4) {
            while (CListNode<CReporter>* r = editor->m_Reporters.m_Head) {
                CReporter* reporter = r->m_Element;
                editor->m_Reporters.Remove(reporter);
                Discard(reporter);
            }
            m_Editors.Remove(editor);
            Discard(editor);
            continue;
        }
        const CMapPos& office = Landmark(*this, 21 + index);
        editor->m_Office = office;
        editor->SetPosition(office);
        for (CReporter* r : editor->m_Reporters) r->SetPosition(office);
        const int left = index == 1 || index == 2 ? w / 2 : 0, right = index == 1 || index == 2 ? w - 1 : w / 2 - 1;
        const int top = index >= 2 ? h / 2 : 0, bottom = index >= 2 ? h - 1 : h / 2 - 1;
        editor->m_Beat.ClearAll();
        editor->m_Beat.SetRect(left, top, right, bottom);
    }
    // 7.
    for (CAttorney* a : m_Attorneys) PlaceAt(*this, *a, 3);
    for (CJudge* j : m_Judges) PlaceAt(*this, *j, 3);
    // 8.
    worldfile::ApplyTrafficLimit(*this, worldfile::TrafficLimit(*this));
    // 9.
    worldfile::ClearParkRings(*this);
}
