// The route finder of the road vehicles: a way between two map positions over the street
// tiles, either planned leg by leg (ends away from the river) or found by a breadth-first
// search over straight runs (ends near the river, and each half of a river crossing, which
// goes over one of the north-south tram lines). Runs under WorldLock; not re-entrant.
#pragma once

#include <cstdint>

#include "foundation/map_pos.h"

class CRoute;

/// Nodes of the search queue; a search that would need more ends without a route.
inline constexpr int kRouteSearchNodes = 20000;
/// Tile steps PlanStraightRoute may take in one call.
inline constexpr int kStraightRouteBudget = 10000;

/// Appends a way from `from` to `to`, assigns lanes, inserts turns and snaps the last step;
/// `to` becomes the route's final position. 1 when every stage succeeded.
int FindRoute(CRoute& route, const CMapPos& from, CMapPos& to, int kind, int dx, int dy);
/// Breadth-first search over straight runs; dx, dy: the heading at the start in, that of the
/// last run out. 1 when the goal was reached (steps appended), 0 otherwise (none appended).
int RouteSearch(CRoute& route, const CMapPos& from, const CMapPos& to, int& dx, int& dy, int relaxed);
/// The point in the river's middle row where a route from `from` to `to` crosses; 0 when
/// the city has no tram-line column.
int FindRiverCrossing(const CMapPos& from, const CMapPos& to, CMapPos& crossing);
/// Leg-by-leg planning without a search; 0 when the tile budget ran out.
int PlanStraightRoute(CRoute& route, const CMapPos& from, CMapPos& to, int kind, int dx, int dy);
/// 1 when a straight run from p along (dx, dy) leads on towards t.
int ProbeRun(const CRoute& route, const CMapPos& p, const CMapPos& t, int dx, int dy, int anySide);
/// 1 when a leg must end at w: no road there, or the corner that turns towards the side.
int IsRunEnd(const CMapPos& w, int legDx, int legDy, int sideDx, int sideDy);
/// 1 when the position lies in the river's rows of its block column (widened by a tram row
/// just beyond either end).
int IsInRiverRows(const CMapPos& p);
/// 1 when p has reached the goal: the goal's tile (p takes the goal's whole position), or the
/// other lane of the same street beside it away from the tram lines.
int IsRouteGoalReached(CMapPos& p, const CMapPos& goal);

/// While one lives (the city's tick), nothing changes a street tile: the searches of a tick
/// that plans many routes (the week's first plans every road vehicle's) then read the street
/// pieces from a copy taken once. Streets are laid only when a city is built or loaded.
class CStreetsFixed {
public:
    CStreetsFixed();
    ~CStreetsFixed();
    CStreetsFixed(const CStreetsFixed&) = delete;
    CStreetsFixed& operator=(const CStreetsFixed&) = delete;
};

/// Nodes queued by the last search pass (for the benchmark and the bound's tests).
int RouteSearchNodesUsed();
/// The nodes a search may queue: the workspace's size (a value outside 1 .. kRouteSearchNodes
/// means the same).
int RouteSearchNodeLimit();
