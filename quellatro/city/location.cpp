// Places in words, for the message logs and reports: a street position named by the streets,
// the river, the railroad or the park of its block, a building by its business; and the small
// position operations the gang and law code use to find buildings near a place.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "city/city.h"
#include "city/city_tables.h"
#include "city/location_phrase.h"
#include "city/economy.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "map/street_tile.h"

namespace {

// Indexed by the quarter of the city: 0 and 1 are the low and high x halves at low y, 2 and 3 the
// same at high y.
const char* const kParkNames[4] = {"LINCOLN", "JEFFERSON", "WASHINGTON", "GRANT"};
const char* const kRailroadName = "PACIFIC";
const char* const kRiverName = "BROOKLYN";

// Formats a phrase; false (nothing made) when one of the names is missing.
template <class... A>
bool Format(std::string& out, const char* format, A... args) {
    // Each argument must be a pointer, since it is compared with nullptr here. A null one must not
    // reach the %s of snprintf.
    const bool missing = ((args == nullptr) || ...);
    if (missing) return false;
    // The first call only measures. The second writes the text with its ending zero, hence size()
    // + 1, and out is set only after that.
    const int n = std::snprintf(nullptr, 0, format, args...);
    if (n <= 0) return false;
    std::string s(static_cast<size_t>(n), '\0');
    std::snprintf(s.data(), s.size() + 1, format, args...);
    out = std::move(s);
    return true;
}

/// The streets round one block: line i of a family is missing beyond the city's names.
struct Streets {
    const city& c;
    int bx, by, tx, ty;

    // A city of W blocks has W + 1 street lines, so index W is still good: it is the far side of
    // the last block.
    const char* V(int i) const { return i >= 0 && i <= c.m_BlocksWide && i <= 40 ? c.m_VertStreetNames[i] : nullptr; }
    const char* H(int j) const { return j >= 0 && j <= c.m_BlocksHigh && j <= 32 ? c.m_HorzStreetNames[j] : nullptr; }
    const char* V0() const { return V(bx); }
    const char* V1() const { return V(bx + 1); }
    const char* H0() const { return H(by); }
    const char* H1() const { return H(by + 1); }
    // Offsets 0..2 take the first line and 3..4 the second, so the middle tile goes to the first.
    const char* NearV() const { return tx >= 3 ? V1() : V0(); }
    const char* NearH() const { return ty >= 3 ? H1() : H0(); }
};

bool Edge(int offset) { return offset == 0 || offset == 4; }

/// The phrase of a river bend block (types 21 .. 24).
bool BendPhrase(const Streets& s, int type, std::string& out) {
    const char* R = kRiverName;
    const int i = type - 21;
    auto corner = [&] { return Format(out, "the corner of %s & %s by the %s river", s.NearV(), s.NearH(), R); };
    auto by = [&] { return Format(out, "On %s & %s by the %s river", s.NearV(), s.NearH(), R); };
    auto betweenH = [&](const char* h) { return Format(out, "On %s between %s & %s by the %s river", h, s.V0(), s.V1(), R); };
    auto betweenV = [&](const char* v) { return Format(out, "On %s between %s & %s by the %s river", v, s.H0(), s.H1(), R); };
    auto crossing = [&](const char* line) { return Format(out, "the %s river crossing %s", R, line); };
    const bool tx0 = s.tx == 0, tx4 = s.tx == 4, ty0 = s.ty == 0, ty4 = s.ty == 4;
    if ((tx0 && ty0) || (tx4 && ty4)) return (i == 1 || i == 3) ? corner() : by();
    if ((tx4 && ty0) || (tx0 && ty4)) return (i == 0 || i == 2) ? corner() : by();
    if (ty0) return i == 2 ? crossing(s.H0()) : betweenH(s.H0());
    if (ty4) return i == 2 ? betweenH(s.H1()) : crossing(s.H1());
    // Builder::River lets the river enter types 21 and 22 from the low x side and leave types 23
    // and 24 on the high x side. The opposite side edge is a plain street between two rows.
    if (tx0) return i >= 2 ? betweenV(s.V0()) : crossing(s.V0());
    if (tx4) return i >= 2 ? crossing(s.V1()) : betweenV(s.V1());
    return Format(out, "the %s river between %s, %s, %s & %s", R, s.H0(), s.V0(), s.H1(), s.V1());
}

/// The phrase of a street position in a block of any type without a rule of its own.
bool OrdinaryPhrase(const Streets& s, std::string& out) {
    // Tile (7, 5) is block (1, 1) with offsets 2 and 0, so it reads "On H(1) between V(1) & V(2)".
    // Tile (9, 5) has offsets 4 and 0 and is the corner of V(2) & H(1).
    if (!s.NearV() || !s.NearH()) return false;
    if (s.tx == 2) {
        if (s.ty == 2) return Format(out, "the center of %s, %s, %s & %s", s.V0(), s.H0(), s.V1(), s.H1());
        return Format(out, "On %s between %s & %s", s.NearH(), s.V0(), s.V1());
    }
    if (s.ty == 2) return Format(out, "On %s between %s & %s", s.NearV(), s.H0(), s.H1());
    return Format(out, "On the corner of %s & %s", s.NearV(), s.NearH());
}

bool IsPark(int type, ParkTypes parks) {
    return (type >= 25 && type <= 33) || (parks == ParkTypes::WithEdges && type >= 62 && type <= 67);
}

// The pointer leads into the record's own name, so it must be copied before the record can change.
// The plot must not be null, and a legal record goes before an illegal one.
const char* RecordName(CPlot* plot) {
    const EconomicsRef r = plot->GetEconomicsRecord();
    if (r.legal) return r.legal->m_szName.c_str();
    if (r.illegal) return r.illegal->m_szName.c_str();
    return "Unknown";
}

}  // namespace

bool StreetLocationPhrase(const city& c, int x, int y, ParkTypes parks, std::string& out) {
    const int W = c.m_BlocksWide, H = c.m_BlocksHigh;
    // Neither x nor y may be negative here, as / and % round toward zero. x = 37 gives block 7,
    // offset 2.
    const Streets s{c, x / 5, y / 5, x % 5, y % 5};
    const CMapCell* cell = c.GetCell(s.bx, s.by);
    if (!cell) return false;
    const int type = cell->m_Type;
    const char* R = kRiverName;
    const char* L = kRailroadName;
    const bool inX = !Edge(s.tx), inY = !Edge(s.ty);
    // The park test goes before the switch. A type 62..67 that the caller does not count as a park
    // ends in the default phrase.
    if (IsPark(type, parks)) {
        // With W = 40, columns 0..20 are in the low half and 21..39 in the high one.
        const int q = (s.bx > W / 2 ? 1 : 0) + (s.by > H / 2 ? 2 : 0);
        return Format(out, "In %s park between %s, %s, %s & %s", kParkNames[q], s.H0(), s.V0(), s.H1(), s.V1());
    }
    switch (type) {
        case 19:
            if (inY) return Format(out, "the %s river between %s & %s", R, s.H0(), s.H1());
            if (inX) return Format(out, "On %s between %s & %s by the %s river", s.NearH(), s.V0(), s.V1(), R);
            return Format(out, "On %s & %s by the %s river", s.NearH(), s.NearV(), R);
        case 20:
            if (inY && inX) return Format(out, "the %s river between %s & %s", R, s.V0(), s.V1());
            if (inY) return Format(out, "the %s river crossing %s", R, s.NearV());
            if (inX) return Format(out, "On %s between %s & %s by the %s river", s.NearH(), s.V0(), s.V1(), R);
            return Format(out, "On %s & %s by the %s river", s.NearH(), s.NearV(), R);
        case 21: case 22: case 23: case 24:
            return BendPhrase(s, type, out);
        case 34:
            if (inX) return Format(out, "On %s between %s & %s", s.H0(), s.V0(), s.V1());
            return Format(out, "On %s by %s", s.H0(), s.NearV());
        case 35: {
            // Where a tram column was laid over an earlier row line, the block was built as 35
            // although a row line passes too. The row lines are therefore searched to tell a
            // junction from plain street.
            bool rowLine = false;
            for (const CTramLine& l : c.m_TramLinesY) rowLine |= l.m_Coord == s.by;
            if (rowLine) return Format(out, "the junction of %s & %s", s.V0(), s.H0());
            if (inY) return Format(out, "On %s between %s & %s", s.V0(), s.H0(), s.H1());
            return Format(out, "On %s by %s", s.V0(), s.NearH());
        }
        case 37:
            if (inY) return Format(out, "On %s bridge", s.V0());
            return Format(out, "On %s bridge by %s", s.V0(), s.NearH());
        case 39:
            if (inX && inY) return Format(out, "On %s railroad between %s & %s", L, s.H0(), s.H1());
            if (inX) return Format(out, "On %s railroad through %s", L, s.NearH());
            if (inY) return Format(out, "On %s between %s & %s by the %s railroad", s.NearV(), s.H0(), s.H1(), L);
            return Format(out, "the junction of %s & %s by the %s railroad", s.NearV(), s.NearH(), L);
        case 40:
            if (inY) return Format(out, "On %s railroad bridge", L);
            return Format(out, "On %s railroad bridge by %s", L, s.NearH());
        default:
            return OrdinaryPhrase(s, out);
    }
}

// The text in out stays as it was when there is no city or tile, and also when a street phrase
// cannot be made, since the result of StreetLocationPhrase is not looked at.
void CMapPos::DescribeLocation(std::string& out) {
    city* c = g_pCity;
    if (!c) return;
    CMapTile* tile = c->GetTile(m_X, m_Y);
    if (!tile) return;
    const int kind = tile->GetKind();
    if (kind == kTileStreet) {
        // The clamp changes the position itself, not a copy, because the phrase needs a position
        // on the map.
        m_X = static_cast<int16_t>(std::clamp<int>(m_X, 0, c->m_TilesWide - 1));
        m_Y = static_cast<int16_t>(std::clamp<int>(m_Y, 0, c->m_TilesHigh - 1));
        // StreetLocationPhrase uses the constants above and not these fields, so setting them
        // changes the city but not this phrase.
        for (int q = 0; q < 4; ++q) c->m_ParkNames[q] = kParkNames[q];
        c->m_pRailroadName = kRailroadName;
        c->m_pRiverName = kRiverName;
        StreetLocationPhrase(*c, m_X, m_Y, ParkTypes::Inner, out);
        return;
    }
    CPlot* plot = (kind >= 1 && kind <= 10) ? PlotOf(tile) : nullptr;
    const int player = c->m_PlayerSlot;
    switch (kind) {
        case 1:
            // For kind 1 only the middle tile of a block hides the name from a player without the
            // gang flag; kind 2 hides it on any tile.
            if (m_X % 5 == 2 && m_Y % 5 == 2 && plot && !plot->HasGangFlag(player)) out = "Unknown";
            else out = plot ? RecordName(plot) : "Unknown";
            return;
        case 2:
            out = (plot && plot->HasGangFlag(player)) ? RecordName(plot) : "Unknown";
            return;
        case 3: case 6: case 7: case 8: case 9: case 10:
            out = plot ? RecordName(plot) : "Unknown";
            return;
        case 12:
            out = "Alley";
            return;
        default:
            out = "Unknown";
            return;
    }
}

int CMapPos::HasUsableDoor() const {
    if (!g_pCity) return 0;
    CMapTile* tile = g_pCity->GetTile(m_X, m_Y);
    if (!tile || tile->GetKind() < 1 || tile->GetKind() > 10) return 0;
    return FindStreetDoor(tile, m_X, m_Y, 1, kSideWest) >= 0;
}

// The answer is the reverse of HasUsableDoor, and the position stays moved either way.
int CMapPos::SetAndTestDoorless(int x, int y) {
    m_X = static_cast<int16_t>(x);
    m_Y = static_cast<int16_t>(y);
    return HasUsableDoor() ? 0 : 1;
}

int SetAndTestDoorless(CMapPos& pos, int x, int y) { return pos.SetAndTestDoorless(x, y); }

// The radius goes up by one at each fifth try, from 1 at the first to 201 at the last. A try works
// on a fresh copy of start, so this position is unchanged when none succeeds.
void CMapPos::FindBuildingWithoutRunner(const CMapPos& start) {
    if (!g_pCity) return;
    for (int i = 1; i <= 1000; ++i) {
        CMapPos p = start;
        if (!p.RandomBuildingNear(i / 5 + 1)) continue;
        CMapTile* t = g_pCity->GetTile(p.m_X, p.m_Y);
        if (t && t->GetRunnerGang() == 15) {
            *this = p;
            return;
        }
    }
}

int CMapPos::FindGangBuildingNear(int radius, int gang) {
    if (!g_pCity) return 0;
    // A search that ends without a building of the gang says so: the callers then have no
    // place of the gang to go to.
    for (int i = 0; i < 1000; ++i) {
        // The search moves this position itself, so a try begins where the one before ended, and a
        // result of 0 can leave the position elsewhere.
        RandomBuildingNear(radius);
        CMapTile* t = g_pCity->GetTile(m_X, m_Y);
        if (t && (t->IsRunByGang(gang) || t->IsOwnedByGang(gang))) return 1;
    }
    return 0;
}
