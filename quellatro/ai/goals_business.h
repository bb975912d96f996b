// What the money, recruiting and asset goals share: the site record of an illegal business
// search, the business-type candidate, and the small map questions every handler asks.
#pragma once

#include <cstdint>

#include "foundation/list.h"

class CBitGrid;
class CGoal;
class CGoalOrder;
class CMapTile;
class CPlot;
struct CEconomicsRecord;
struct CMapPos;

/// A candidate site of an illegal business: a cell-centre tile, its score 0..4 and the best
/// tile found in its cell (null while the score is 0).
struct CSiteRecord {
    CMapTile* site = nullptr;
    uint8_t score = 0;
    CMapTile* best = nullptr;
};

/// A legal business type with its set-up cost scaled for a district.
struct CTypeCost {
    int type = 0;
    int32_t cost = 0;
};

/// Sites by the income group of their business type, the lower first.
int32_t CompareByIncomeGroupAscending(CMapTile* const* pivot, CMapTile* const* other, void* context);

/// The handler of one of the money, recruiting and asset goal types; null for the others.
using GoalHandlerFn = uint8_t (*)(CGoal& goal, CList<CGoalOrder>& list);
GoalHandlerFn MoneyGoalHandler(int type);

namespace goalmap {

CMapTile* TileAt(int x, int y);
/// The tile's own kind byte (a larger building's tile answers its main tile's kind).
int KindAt(CMapTile* t);
/// The street in front of the site's door for the gang; 0 when there is none. `street`, when
/// given, receives that position.
int HasReachableDoor(CMapTile* t, int gang, CMapPos* street = nullptr);
/// A plot always; any other site while its for-sale flag is set.
int IsForSale(CMapTile* t);
int RunByNoGang(CMapTile* t);
/// 1 when the tile is the entrance of the site standing on it.
int IsOwnEntrance(CMapTile* t);
/// The district byte of the cell holding tile (x, y).
int DistrictOfTile(int x, int y);
/// cost x (district class + 15) / 15.
int32_t Scaled(int32_t cost, int districtByte);
CEconomicsRecord* LegalRecord(int type);
/// The price of a premises plot: the set-up cost of the premises row.
int32_t PremisesPrice();
/// The business suspicion byte of a legal type for an illegal kind.
int Suspicion(int type, int kind);
/// First market figure x 100 / second; 0 for a second figure of 0.
int32_t MarketPercent(int type);
/// What setting up on the tile costs: mode 3 a legal business of the type, mode 2 an
/// illegal business (a premises plot), both scaled for the tile's district.
int32_t SetUpCost(CMapTile* t, int mode, int type);
/// How many cells one order of the type can cover within a day's work (1 for types without
/// an area).
int CellsPerOrder(int orderType);
/// Moves the position to a nearby tile no gang runs (unchanged when none turns up).
void FindNearbyFreeTile(CMapPos& pos);
/// The site's price for the gang; 0 for a tile that is not a site.
int32_t PriceOf(CMapTile* t);

}  // namespace goalmap
