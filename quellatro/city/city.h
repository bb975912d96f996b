// The world object, as far as the map structure needs it so far: the cell table and tile
// lookup, the deletion queue, the id counter, the gangs, the object lists the tiles feed and
// the tables they read.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "city/cart_table.h"
#include "city/char_gen.h"
#include "city/city_tables.h"
#include "city/crime_tables.h"
#include "city/economy.h"
#include "city/hood_record.h"
#include "city/name_table.h"
#include "foundation/bit_grid.h"
#include "foundation/buffer.h"
#include "foundation/map_pos.h"
#include "foundation/random.h"
#include "map/list_walk.h"
#include "map/neighbours.h"
#include "map/shot_impact.h"
#include "mapview/vehicle_sprite_set.h"
#include "movement/vehicle_kind_record.h"

class CMapCell;
class CMapTile;
class CMapObject;
class CEntity;
class CPerson;
class CGangLeader;
class CNewspaperEditor;
struct GameSetup;
class CTileEffect;
class CTileEffectSource;
class CSpreadingEffect;
class CAmbientMover;
class CVehicleScript;
class CJunction;
class CPoliceChief;
class CFbiHead;
class CCrimeEvent;
struct CHoodRecord;

/// A band record of one block column: bits 1..7 of the word are the band's block row; the
/// signed byte is how many rows it spans.
struct CRiverCourse {
    uint32_t m_Word = 0;
    int8_t m_Offset = 0;
};

class city {
public:
    city();
    ~city();
    city(const city&) = delete;
    city& operator=(const city&) = delete;

    /// The tile at a tile position; null off the map or while the city has no map.
    CMapTile* GetTile(int x, int y) const;
    CMapCell* GetCell(int cx, int cy) const;
    int GetBlocksWide() const { return m_BlocksWide; }
    int GetBlocksHigh() const { return m_BlocksHigh; }
    /// Allocates and resets the 40 x 32 cells, each told its column and row (no tiles yet).
    void CreateCells();
    /// Deletes every cell with its tiles.
    void FreeCells();
    /// The object with an id among the city's lists, or null.
    CMapObject* FindObjectById(int32_t id) const;
    void NoteTileChange(int x, int y) { m_TileChanges.push_back({x, y}); }
    /// Makes an object findable by its id (its owner list is kept elsewhere).
    void RegisterObject(CMapObject* o) { m_Known.AddUnique(o); }
    void UnregisterObject(CMapObject* o) { m_Known.Remove(o); }
    /// Frame count of a picture of the vehicle and street-furniture set (0 when it has none).
    int GetFrameCount(int set, int variant, int anim) const;
    /// First count byte of a graphic of that set: its variant count (0 when it has none).
    int GetAnimCount(int set) const;

    CMapCell** m_ppCells = nullptr;
    int32_t m_BlocksWide = 40, m_BlocksHigh = 32, m_TilesWide = 200, m_TilesHigh = 160;
    CList<CMapObject> m_DeleteQueue;
    CList<CEntity> m_Owners;          // plain citizens (kind 15) running places
    CList<CPerson> m_Civilians;       // walking persons
    CList<CNewspaperEditor> m_Editors;
    CList<CShotImpact> m_ShotImpacts;
    int32_t m_NextObjectId = 0;
    /// The game speed: units that animated objects advance each tick (1, 2, 4, 8 or 10).
    uint8_t m_TickStep = 1;
    CGangLeader* m_Gangs[4] = {};
    CGangLeader* m_pPlayerGang = nullptr;
    uint8_t m_PlayerSlot = 0;
    CJunction* m_Junctions[41 * 33] = {};
    /// Block column of the railway; the track runs along tile column m_RailBlock x 5 + 2.
    int32_t m_RailBlock = 0;
    int32_t m_TramLinesX[4] = {-100, -100, -100, -100};  // block column of each north-south line
    int32_t m_TramLinesY[4] = {-100, -100, -100, -100};  // block row of each east-west line
    CRiverCourse m_RiverCourse[40];
    uint8_t m_RiverTopRow = 40, m_RiverBottomRow = 0;  // first and last tile row of the river band
    CMapPos m_CivicSites[7];  // the landmark positions of types 44, 54, 42, 51, 46, 43 first
    CAnimTable m_Actions;
    CMapGraphics m_MapGraphics;
    /// The vehicle and street-furniture sprite set: picture tables, frame counts and doors.
    CVehicleSpriteSet m_GraphicDefs;
    /// The seven vehicle kind records: civilian car, roadster, police car, truck, tram, train,
    /// rail carriage.
    CVehicleKindRecord m_VehicleKinds[7];
    CMessageLog m_MessageLogs[4];
    CNameTable m_Names;
    CEconomyTables m_Economy;
    CIllegalEconomy m_IllegalEconomy;
    CCrimeKind m_CrimeKinds[kCrimeKindCount];
    CCombatTables m_Combat;
    CCartTable m_CartTable;
    CCharGenTable m_CharGen;
    uint8_t m_BusinessSuspicion[150][15] = {};
    int32_t m_GangGoods[4][3] = {};
    int16_t m_RuinGraphicSingle = 0, m_RuinGraphicMulti = 0, m_RuinSetting = 0;
    std::vector<int16_t> m_RuinTables[3];  // first, middle and last-but-one layers, 16 per variant
    std::vector<std::pair<int, int>> m_TileChanges;
    CList<CMapObject> m_Known;
    std::vector<std::pair<const CEntity*, int>> m_Casualties;  // the last-week report's entries
    int m_HumanGangs = 0;               // bit g: gang g is played by a person
    CList<CMapTile> m_SuspectedPremises;

    // Effects and ambient objects (city_effects.cpp): the lists the tick steps, and the two
    // direction tables (animation and second animation by step direction, entry 3 dx + dy + 4).
    /// Creates a spreading effect, starts it and adds it to its list; returns it.
    CSpreadingEffect* AddEffect(uint8_t type, const CMapPos& pos, const CMapPos* target, CEntity* attacker,
                                int32_t damagesBuildings);
    /// Creates the 50 ambient movers of a new city, each set up in place.
    void CreateAmbientMovers();
    /// The end of the week's step for the movers: each is placed at random again.
    void PlaceAmbientMoversAtRandom();
    /// The tick's steps of these lists, in the tick's order.
    void AnimateAmbientMovers();
    void AnimateShotImpacts();
    void AnimateTileEffects();
    void UpdateTileEffectSources();
    void UpdateSpreadingEffects();
    /// Detaches and deletes every source, and deletes the effects and the movers.
    void FreeEffects();

    CList<CTileEffectSource> m_TileEffectSources;
    CList<CTileEffect> m_TileEffects;
    CList<CSpreadingEffect> m_SpreadingEffects;
    CList<CAmbientMover> m_AmbientMovers;
    uint8_t m_DirByStep[9] = {2, 1, 0, 3, 0, 7, 4, 5, 6};
    uint8_t m_BackDirByStep[9] = {6, 5, 4, 7, 4, 3, 0, 1, 2};

    // --- The game's run: what the application shell and the session start use. ---
    /// One step of the world (run with the network session's tick under WorldLock).
    void Tick();
    /// Restarts the game clock from the tick count: the clock and the week start both take it.
    void ResetGameClock();
    /// Loads the map tile sets; 0 on failure.
    int LoadMapTiles();
    /// Loads the people and vehicle sprite sets (german: the German people set); 0 on failure.
    int LoadSpriteSets(int german);
    /// Creates the vehicle script when missing and loads graphics\VehicleScript.vs; 0 on failure.
    int LoadVehicleScript();
    /// The manoeuvres vehicles run (owned).
    CVehicleScript* m_pVehicleScript = nullptr;
    /// Reloads the map tile sets after a display change.
    void ReloadMapTiles();
    /// Builds a new city from the economics file; 0 on failure.
    int NewCity(const char* economicsFile);
    /// Gives the streets their names from the two name files; 0 on failure.
    int LoadStreetNames(const char* verticalFile, const char* horizontalFile);
    /// Loads a saved game into the world; 0 on failure.
    int Load(const char* fileName);
    /// Copies the bosses' names of the four player entries into the four gang leaders.
    void SetGangLeaderNames(const GameSetup& setup);

    /// 0 while the game runs, 1 for an end without a cut-scene, 2..15 the outcomes.
    uint8_t m_GameOver = 0;
    /// The front-end page to show after the game.
    uint8_t m_EndPage = 0;
    /// Set by the main thread around its own world work; the tick does nothing meanwhile.
    int32_t m_Paused = 0;
    /// Set while the week has not begun or has run out; the tick does nothing meanwhile.
    int32_t m_WeekEnding = 0;
    /// 1 while the tick is skipped because the week is over.
    int32_t m_TickIdle = 0;
    /// Game clock in clock units, advanced by 30 x m_TickStep per tick.
    uint32_t m_GameClock = 0;
    uint32_t m_WeekStartClock = 0;
    uint32_t m_WeekLength = 720000;
    /// The largest 32-bit value divided by the week's length, set when the clock is reset.
    uint32_t m_ClockScale = 0;
    /// Completed ticks, wrapping at 256.
    uint8_t m_Turn = 0;
    /// Toggled by the tick: the object lists are stepped on every second tick.
    int32_t m_bListTick = 0;
    /// Completed ticks, not wrapping (the small tick's own count, for the shell's tests).
    uint32_t m_TickCount = 0;
    /// The "COMPUTER_AI" setting: 0 keeps the computer gangs from playing.
    int32_t m_ComputerAi = 1;
    /// The shooting option of the start; the session start always clears it.
    int32_t m_PsychoMode = 0;
    /// The map views' two drawing percentages.
    int32_t m_MapInsets[2] = {};
    /// 1 when the game runs without a simulation thread.
    int32_t m_NoThread = 0;
    /// Set for a tutorial: the weekly auto-save stays off.
    uint8_t m_bTutorial = 0;
    /// The seed the game was started with.
    uint32_t m_InitialSeed = 0;

    // Street and layout tables the position queries read (city_tables.h); filled by the
    // constructor, the map graphics and the world loader, never changed by the queries.
    std::array<uint8_t, kStreetPieceCount * 4> m_QuadrantOpen = DefaultQuadrantOpen();
    std::vector<CBuildingLayout> m_BuildingLayouts;  // by a tile graphic's location index
    int32_t m_RiverColumn = 0;  // block column of the north-south river band

    // Gangs, officials, fixed tables and start files (city_world.cpp).
    /// Fills the profiles, the direction tables and the prices.
    void SetFixedTables();
    /// "Data\Business Suspicion.txt": 2250 numbers, the low byte of each; a short or missing
    /// file leaves the rest 0. 1 when all were read.
    int LoadBusinessSuspicion(const char* path);
    /// "data\Hoods.txt": a count, then that many records; a missing file, a count of 0 or
    /// a count the file cannot hold leaves no hoods. 1 when hoods were read.
    int LoadHoods(const char* path);
    /// The profile a new computer gang copies, drawn by the Opponents setting.
    int PickAiProfile() const;
    uint8_t GetGangCode(int slot) const;
    /// The gang of slot 0..3; null for any other slot.
    CGangLeader* GetGangLeader(int slot) const;
    /// The gang of the first slot with that code; null when none has it.
    CGangLeader* FindGangLeaderByCode(uint8_t code) const;
    /// The crime event with that id, the police chief's first, then the FBI head's.
    CCrimeEvent* FindCrimeEvent(int32_t id) const;
    /// Blocks of a type a gang may take over in which no gang holds a tile.
    int CountFreeBlocks() const;
    /// 1 when a block within four blocks of the tile's block has a mark.
    int IsNearMarkedBlock(int x, int y) const;

    uint8_t m_GangActive[4] = {1, 1, 1, 1};
    uint8_t m_GangCodes[4] = {0, 1, 2, 3};
    CPoliceChief* m_pPoliceChief = nullptr;  // owned
    CFbiHead* m_pFbiHead = nullptr;          // owned
    int32_t m_HallOfFameRank = -1;
    uint8_t m_SpeedLatch = 1;
    uint8_t m_Dir16BySector[32] = {};
    uint8_t m_AiProfiles[24][7] = {};
    uint16_t m_EquipmentPrices[6] = {};
    uint16_t m_VehiclePrices[3] = {};
    /// The Opponents option of the game goal: 0 passive, 1 normal, 2 aggressive, 3 random.
    uint8_t m_Opponents = 0;
    std::vector<CHoodRecord> m_Hoods;
};

extern city* g_pCity;
