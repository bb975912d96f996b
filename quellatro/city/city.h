// The one game-world object of a running game: every person, vehicle, gang, official, map
// cell and world table, the state of the week, the fixed tables the constructor sets up and
// the data tables it reads. Members stand in declaration order; those the map, shell and
// session code need beyond them follow at the end.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ai/ai_economy.h"
#include "ai/condition_trees.h"
#include "city/building_names.h"
#include "city/cart_table.h"
#include "city/char_gen.h"
#include "city/city_tables.h"
#include "city/crime_tables.h"
#include "city/economy.h"
#include "city/hood_record.h"
#include "city/map_builder.h"
#include "city/name_table.h"
#include "foundation/bit_grid.h"
#include "foundation/buffer.h"
#include "foundation/map_pos.h"
#include "foundation/random.h"
#include "map/list_walk.h"
#include "map/map_cell.h"
#include "weekly/message_log.h"
#include "map/shot_impact.h"
#include "mapview/map_graphics.h"
#include "mapview/map_renderer.h"
#include "mapview/vehicle_sprite_set.h"
#include "movement/vehicle_kind_record.h"
#include "shell/sprite_bank.h"
#include "ui/screen_cell_buffers.h"
#include "weekly/weekly_cycle.h"

namespace host {
class Window;
class Surface;
}  // namespace host

class CMapCell;
class CMapTile;
class CMapObject;
class CEntity;
class CPerson;
class CGangMember;
class CGangLeader;
class CHood;
class CNewspaperEditor;
struct GameSetup;
struct PlayerSetup;
class CTileEffect;
class CTileEffectSource;
class CSpreadingEffect;
class CAmbientMover;
class CJudge;
class CAttorney;
class CInformant;
class CMayor;
class CPersonGroup;
class CVehicleScript;
class CJunction;
class CPoliceChief;
class CFbiHead;
class CCrimeEvent;
class CTrain;
class CTram;
class CTruck;
class CCar;
class CSpriteSet;
class COpenWindowList;
struct CHoodRecord;
struct CDrawRecord;
class CRegion;
class CChunkFile;

/// A band record of one block column: bit 0 of the word says the river bends in the column,
/// bits 1..7 are its block row; the signed byte is how many rows the bend spans.
struct CRiverCourse {
    uint32_t m_Word = 0;
    int8_t m_Offset = 0;
};

/// A tram line along one block column or row: the trams running either way (not owned) and
/// the block coordinate.
struct CTramLine {
    CList<CTram> m_Trams[2];
    int32_t m_Coord = 0;
};

class city {
public:
    /// Builds the world object for the main window (null shows "Invalid HWND." when a window
    /// of the program is active); reads the fixed data files.
    explicit city(host::Window* hWnd = nullptr);
    ~city();
    city(const city&) = delete;
    city& operator=(const city&) = delete;

    /// Empties the world for a new one: every list, the map, the officials, the gangs and the
    /// tables a new game refills; the fixed tables stay.
    void ResetLists();
    /// The end of the week's reference clean-up, as far as the city holds references so far.
    void ResolveReferences();
    /// Drops the building-name records nothing refers to any more.
    void PruneBuildingNames();

    // --- Queries (city_queries.cpp) ---
    /// The tile at a tile position; null off the map or while the city has no map.
    CMapTile* GetTile(int x, int y) const;
    CMapCell* GetCell(int cx, int cy) const;
    int GetBlocksWide() const { return m_BlocksWide; }
    int GetBlocksHigh() const { return m_BlocksHigh; }
    /// The object with an id, searched list by list in a fixed order; null when none. The
    /// city's own lists of persons and vehicles are read through the id-to-object table.
    CMapObject* FindObjectById(int32_t id);
    /// The same answer from a walk of every list, without the table.
    CMapObject* FindObjectByIdWalking(int32_t id);
    /// The first group with the id; the group list's cursor stays on it.
    CPersonGroup* FindGroupById(int32_t id);
    uint8_t GetGangCode(int slot) const;
    /// The part of the working week left, a whole week spanning the 32-bit range. At the
    /// week's end the clock stays 60 units short of it, and once the tick has parked for the
    /// planning phase the end of the week runs here (unless its notice is already open).
    uint32_t GetWeekTimeLeft();
    /// 1 once the tick has parked for the planning phase; runs the tick here when no other
    /// thread can, else waits for it a bounded time without holding the world lock.
    int WaitForParkedTick();
    /// The end of the working week (the clock's query runs it on the main thread).
    void EndOfWeek();
    // The weekly operations of the end of the week (city/weekly_ops.cpp).
    /// The persons' week: dead citizens and informants dropped, editors without their paper
    /// removed with their staff, dead hire hoods dropped; NewWeek for the others.
    void WeeklyPersons();
    /// Judges and attorneys created up to their targets.
    void TopUpOfficials();
    /// The market shares: every site's owned and run counters per gang.
    void CountSitesByGang();
    /// Groups, spreading effects, the deletion queue, impacts and the plots' weekly markers.
    void WeeklyCleanup();
    /// Replaces lost informants: all at once in the first week, later one after 2, 4, 8 weeks.
    void CheckInformants();
    /// One new informant under the first free number.
    void CreateInformant();
    /// Hire hoods from the hood records, and the candidates at the buildings that offer them.
    void RenewHirePool();
    /// The idle candidates standing in a building, after about a quarter of them left.
    int CountCandidatesAt(int x, int y);
    /// Each live gang's power as a share of the four gangs' total, in per cent.
    void UpdatePowerPercent();
    /// 1 for a gang slot the computer plays (without a session, every slot but the player's).
    int IsComputerSlot(int g) const;
    /// Every cell's mark level: its mark counter scaled to 0..255 by the largest counter.
    void NormaliseMarkLevels();
    /// Deletes every tile effect and every tile effect source with their nodes.
    void FreeTileEffects();
    template <class F>
    void ForEachCell(F f) {
        if (!m_ppCells) return;
        for (int i = 0; i < m_BlocksWide * m_BlocksHigh; ++i)
            if (m_ppCells[i]) f(*m_ppCells[i]);
    }
    // The game's end and the hall of fame (city/game_end.cpp).
    /// Judges the week for the local player: m_GameOver (and the gang's end bonus), or 0.
    void CheckGameEnd();
    /// Scores a gang and enters it into "Data\Hall Of Fame.dat" when it earns a place.
    void UpdateHallOfFame(CGangLeader* gang);
    /// UpdateHallOfFame for every gang slot a person plays.
    void UpdateHallOfFameAll();
    /// Rebuilds the six most notorious gang members (m_Scratch) and makes them known to all.
    void UpdateNotorietyList();
    /// Offers one member to the notoriety list.
    void OfferNotoriety(CGangMember* member);
    /// The entrance tile of the block's charity (municipal) building of a sub-type; always 1,
    /// (block x + 5, block y + 5) when the block has none.
    int FindCharityEntrance(int tileX, int tileY, int subType, int* x, int* y);
    int FindMunicipalEntrance(int tileX, int tileY, int subType, int* x, int* y);
    /// 1 while orders to people are taken: during the week until 5000 of its time units are
    /// left, and while it is stopped for planning only on the management screens.
    int AcceptsCommands();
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
    /// Draws a person's body, its four variations and its sprite index.
    void PickPersonAppearance(CEntity* person);
    /// Creates a spreading effect, sets it up with the five arguments as the effect takes them
    /// (the value is the attacker it is charged to, the last one whether it damages buildings),
    /// adds it to its list once and points an unset cursor at the list's head; returns it.
    CSpreadingEffect* AddSpreadingEffect(uint8_t kind, const CMapPos& pos, const CMapPos* pos2, CEntity* attacker,
                                         int32_t damagesBuildings);
    /// The weekly pass over the plots: the closed mark follows the open mark, hand-overs go to
    /// the runner's gang.
    void WeeklyPlotMarks();

    // --- Fixed tables and start files (city_world.cpp) ---
    /// Fills the three direction tables and the 24 computer-gang profiles.
    void SetFixedTables();
    /// The seven vehicle kind records.
    void SetVehicleKinds();
    /// "Data\Business Suspicion.txt": 2250 numbers, the low byte of each; a short or missing
    /// file leaves the rest 0. 1 when all were read.
    int LoadBusinessSuspicion(const char* path);
    /// "data\Hoods.txt": a count, then that many records; a missing file, a count of 0 or
    /// a count the file cannot hold leaves no hoods. 1 when hoods were read.
    int LoadHoods(const char* path);
    /// The profile a new computer gang copies, drawn by the Opponents setting.
    int PickAiProfile() const;
    /// Allocates and resets the 40 x 32 cells, each told its column and row (no tiles yet).
    void CreateCells();
    /// Deletes every cell with its tiles.
    void FreeCells();

    CMapCell** m_ppCells = nullptr;
    /// Changes of the lists the id-to-object table is built from; declared before them, as
    /// they count into it until they are gone.
    uint32_t m_IdTableEdits = 0;
    CList<CPerson> m_Civilians;  // owned
    CList<CMapObject> m_DeleteQueue;  // owned
    CList<CNewspaperEditor> m_Editors;  // owned
    CList<CHood> m_HireHoods;  // owned
    CList<CTileEffect> m_TileEffects;  // owned
    CList<CTileEffectSource> m_TileEffectSources;  // owned
    CList<CAmbientMover> m_AmbientMovers;  // owned
    CList<CJudge> m_Judges;  // owned
    CList<CAttorney> m_Attorneys;  // owned
    CList<CGangMember> m_HirePool;  // owned
    CList<CInformant> m_Informants;  // owned
    CList<CShotImpact> m_ShotImpacts;  // owned
    CList<void> m_PlainAllocs;  // owned plain records (the noise of fights)
    CList<CGangMember> m_HirePool2;  // not owned
    CList<CPerson> m_LeavingPersons;  // owned
    /// The notoriety list: the six most notorious gang members, most notorious first.
    CPerson* m_Scratch[6] = {};
    CGangLeader* m_Gangs[4] = {};  // owned
    uint8_t m_GangActive[4] = {1, 1, 1, 1};
    CGangLeader* m_pPlayerGang = nullptr;
    uint8_t m_GangCodes[4] = {0, 1, 2, 3};
    CTrain* m_pTrain = nullptr;  // owned
    CList<CTram> m_Trams;  // owned
    CList<CTruck> m_Trucks;  // owned
    CList<CCar> m_Cars;  // owned
    CList<CEntity> m_Owners;  // owned: plain citizens (kind 15) running places
    CPoliceChief* m_pPoliceChief = nullptr;  // owned
    CFbiHead* m_pFbiHead = nullptr;  // owned
    CMayor* m_pMayor = nullptr;  // owned
    CList<CPersonGroup> m_Groups;  // owned; its cursor is FindGroupById's
    int32_t m_BlocksWide = 40, m_BlocksHigh = 32, m_TilesWide = 200, m_TilesHigh = 160;
    int32_t m_RiverRow = 0;
    /// Block column of the railway (the track runs along tile column m_RailBlock x 5 + 2).
    int32_t m_RailBlock = 0;
    CTramLine m_TramLinesX[4];  // along a block column
    CTramLine m_TramLinesY[4];  // along a block row
    /// Completed ticks, wrapping at 256.
    uint8_t m_Turn = 0;
    uint8_t m_PlayerSlot = 0;
    host::Window* m_hWnd = nullptr;
    /// The map views' screen-sized work buffers, sized for the screen when the city is made.
    CScreenCellBuffers m_ScreenBuffer;
    /// The 71 tile surfaces of the overview map, its eco overlays (null where the overlay is
    /// empty), the 8 low borders and the small map's 13 medium borders.
    MapSurfacePtr m_OverviewCellImages[71];
    MapSurfacePtr m_OverviewCellImagesAlt[71];
    MapSurfacePtr m_OverviewImages[8];
    MapSurfacePtr m_SmallMapImages[13];
    CMapGraphics m_MapGraphics;
    /// The vehicle and street-furniture sprite set: picture tables, frame counts and doors.
    CVehicleSpriteSet m_GraphicDefs;
    CSpriteBank m_SpriteBank;
    uint32_t m_WeekStartClock = 0;
    uint8_t m_DirByStep[9] = {};
    uint8_t m_BackDirByStep[9] = {};
    uint8_t m_Dir16BySector[32] = {};
    CSpriteSet* m_pDotSprites = nullptr;  // owned
    CSpriteSet* m_pMedMapVehicleSprites = nullptr;  // owned
    int32_t m_PanelToggle = 1;
    uint8_t* m_HireGrids[4] = {};  // owned, blocks wide x blocks high bytes each
    CEconomyTables m_Economy;
    CIllegalEconomy m_IllegalEconomy;
    CCombatTables m_Combat;
    /// The largest 32-bit value divided by the week's length, set when the clock is reset.
    uint32_t m_ClockScale = 0;
    CNameTable m_Names;
    std::array<uint8_t, kStreetPieceCount * 4> m_QuadrantOpen = DefaultQuadrantOpen();
    CRiverCourse m_RiverCourse[40];
    uint8_t m_RiverTopRow = 40, m_RiverBottomRow = 0;
    COpenWindowList* m_pOpenWindows = nullptr;  // owned
    /// Set by the main thread around its own world work; the tick does nothing meanwhile.
    std::atomic<int32_t> m_Paused{0};
    char* m_HorzStreetNames[33] = {};  // owned
    char* m_VertStreetNames[41] = {};  // owned
    const char* m_ParkNames[4] = {};
    const char* m_pRailroadName = nullptr;
    const char* m_pRiverName = nullptr;
    uint8_t m_AiProfiles[24][7] = {};
    /// 0 while the game runs, 1 for an end without a cut-scene, 2..15 the outcomes.
    uint8_t m_GameOver = 0;
    /// The front-end page to show after the game.
    uint8_t m_EndPage = 0;
    int32_t m_HallOfFameRank = -1;
    /// The game speed: clock units added per tick, in units of 30 (1, 2, 4, 8 or 10).
    uint8_t m_TickStep = 1;
    uint8_t m_SpeedLatch = 1;
    /// Game clock in clock units, advanced by 30 x m_TickStep per tick.
    uint32_t m_GameClock = 0;
    /// Added to a person's id to seed its portrait: the same id dresses differently in another
    /// city. A new city takes the seed it is built from; saved games keep it.
    int32_t m_FaceSeed = 0;
    int32_t m_AvoidanceOn = 1;
    /// Set while the week has not begun or has run out; the tick does nothing meanwhile.
    std::atomic<int32_t> m_WeekEnding{0};
    /// The "COMPUTER_AI" setting: 0 keeps the computer gangs from playing.
    int32_t m_ComputerAi = 1;
    int32_t m_NetworkTicks = 0;
    int32_t m_NextObjectId = 0;
    CCrimeKind m_CrimeKinds[kCrimeKindCount];
    CAnimTable m_Actions;
    CList<CSpreadingEffect> m_SpreadingEffects;  // owned
    /// The psycho-mode start option; the session start copies it.
    int32_t m_PsychoMode = 0;
    /// The police strictness of the new-game settings: 0, 1 or 2 (other values are treated alike).
    uint8_t m_PoliceStrictness = 1;
    /// The set-up level of the new game: 0, 2 or another value; it sets the FBI agents' skill base.
    uint8_t m_SetupLevel = 1;
    /// Ticks' time an FBI investigator searches a building for clues.
    uint16_t m_SearchTime = 600;
    /// The see-everybody switch: every person a gang member sees becomes its target. Only the
    /// start-up dialog's switch sets it; it is off in play.
    uint8_t m_bSeeEverybody = 0;
    /// Police, FBI, city hall, courthouse, fire department, hospital, bank.
    CMapPos m_CivicSites[7];
    CMapPos m_LandmarkSites[30];
    CMessageLog* m_pCurrentLog = nullptr;
    CMessageLog* m_MessageLogs[4] = {};  // owned, one per gang slot
    uint8_t m_MapGraphicsFlag = 0;
    CVehicleKindRecord m_VehicleKinds[7];
    int32_t m_MapDrawFlag = 1;
    /// The map views' two drawing percentages.
    int32_t m_MapInsets[2] = {};
    uint16_t m_EquipmentPrices[6] = {};
    uint16_t m_VehiclePrices[3] = {};
    CElection m_Election;
    int32_t m_WeekNumber = 0;
    int32_t m_PowerPercent[4] = {};
    // The game-goal record (ten words, word 5 split into bytes).
    uint8_t m_GoalType = 0;
    int32_t m_GoalBlocks = 0, m_GoalAssets = 0, m_GoalWeeks = 0;
    int32_t m_ScreenRes = 640;
    /// The Economy option: 0 weak, 1 normal, 2 strong.
    uint8_t m_GoalEconomy = 0;
    /// The Opponents option of the game goal: 0 passive, 1 normal, 2 aggressive, 3 random.
    uint8_t m_Opponents = 0;
    /// The difficulty 0..3 (the gangs' unexplained income reads it).
    uint8_t m_Difficulty = 0;
    int32_t m_StartCash = 0, m_StartGangSize = 0, m_StartTerritory = 0, m_GoalWord9 = 0;
    std::vector<CDrawRecord*> m_MapDrawRecords;
    std::vector<CHoodRecord> m_Hoods;
    std::vector<CBuildingNameRecord*> m_BuildingNames;  // owned
    uint8_t m_BusinessSuspicion[150][15] = {};
    /// Set for a tutorial: the weekly auto-save stays off.
    uint8_t m_bTutorial = 0;
    CList<CPerson> m_ExtraTickPersons;  // not owned
    int32_t m_ScratchCount = 0;
    int32_t m_MapDrawState[10] = {};
    /// 1 while the tick is skipped because the week is over.
    std::atomic<int32_t> m_TickIdle{0};
    void* m_DrawList[4096] = {};
    int32_t m_DrawListCount = 0;
    CWeeklyCaseList m_WeeklyCases;
    /// The convicted members serving their sentences until their case is closed; owned.
    CList<CPerson> m_Prisoners;
    CConditionTreeStore m_CondTrees;
    CCartTable m_CartTable;
    CJunction* m_Junctions[41 * 33] = {};  // owned
    int32_t m_InformantWait = 0, m_InformantsOwed = 0;
    CAiEconomy m_AiEconomies[4];
    /// The seed the game was started with.
    uint32_t m_InitialSeed = 0;
    char* m_pScenarioName = nullptr;  // owned
    char* m_pScenarioText = nullptr;  // owned
    CSpriteSet* m_pHeadquartersSprites = nullptr;  // owned
    uint32_t m_WeekLength = 0, m_DayLength = 0;
    CCharGenTable m_CharGen;
    /// Toggled by the tick: the object lists are stepped on every second tick.
    int32_t m_bListTick = 0;

    // --- Beyond the members above: what the map structure, the shell and the session use. ---
    void NoteTileChange(int x, int y) { m_TileChanges.push_back({x, y}); }
    /// Frame count of a picture of the vehicle and street-furniture set (0 when it has none).
    int GetFrameCount(int set, int variant, int anim) const;
    /// First count byte of a graphic of that set: its variant count (0 when it has none).
    int GetAnimCount(int set) const;

    int32_t m_GangGoods[4][3] = {};
    int16_t m_RuinGraphicSingle = 0, m_RuinGraphicMulti = 0, m_RuinSetting = 0;
    std::vector<int16_t> m_RuinTables[3];  // first, middle and last-but-one layers, 16 per variant
    std::vector<std::pair<int, int>> m_TileChanges;
    /// The id-to-object table: for each id, the first object of the city's own lists of
    /// persons and vehicles in FindObjectById's order, and which list holds it. It is built
    /// once a few lookups in a row have found those lists and every id unchanged, and it
    /// holds until one of them changes.
    struct IdTableEntry {
        CMapObject* m_pObject;
        uint8_t m_List;
    };
    std::unordered_map<int32_t, IdTableEntry> m_IdTable;
    uint32_t m_IdTableEditsSeen = 0, m_IdTableIdsSeen = 0;
    int32_t m_IdTableLookups = 0;
    bool m_IdTableBuilt = false;
    /// Held while a lookup reads or builds the table; another thread's lookup walks instead.
    std::atomic_flag m_IdTableBusy;
    std::vector<CBuildingLayout> m_BuildingLayouts;  // by a tile graphic's location index
    /// 1 when the game runs without a simulation thread.
    int32_t m_NoThread = 0;

    // Effects and ambient objects (city_effects.cpp): the lists the tick steps.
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

    // --- The game's run: what the application shell and the session start use. ---
    /// One step of the world (run with the network session's tick under WorldLock).
    void Tick();
    /// The object lists' pass of every second tick, in the tick's order.
    void TickObjectLists();
    /// Starts the week clock from the tick count: the clock and the week start both take it,
    /// and the scale spreads the week over the 32-bit range.
    void StartWeekClock();
    // The map graphics' loading around the layers (mapview/city_map_graphics.cpp).
    /// Loads the name tables and the vehicle script; 1 when the vehicle script loaded.
    int LoadNamesAndVehicleScript();
    /// Creates the vehicle script when missing and loads graphics\VehicleScript.vs; 0 on failure.
    int LoadVehicleScript();
    /// The full-scale tile sets, then the map graphics set; the AND of both.
    int LoadMapGraphics();
    /// Stores the German-language flag and loads the definitions of the people and vehicle
    /// sprite files chosen by language and memory; the AND of both.
    int LoadSpriteDefinitions(int german);
    /// The location tiles and the people and vehicle pixels, each time the map layer shows.
    int LoadMapLayerGraphics();
    /// Frees those pixels while the management screens are up; the definitions stay. 1.
    int FreeMapLayerGraphics();
    /// The small map's two sprite sets and the four tile sets (the second name is not used);
    /// 1 when all four tile files opened.
    int LoadTileSets(const char* tileSetName, const char* secondName);
    /// After a display restore: the tile sets, the roof tiles and the headquarters sprites;
    /// the tile sets' result.
    int ReloadMapGraphics();
    /// The people sprite file for the language flag and the memory the system reports now.
    static const char* PeopleSpriteFile(int german);
    static const char* VehicleSpriteFile();
    /// The manoeuvres vehicles run (owned).
    CVehicleScript* m_pVehicleScript = nullptr;
    /// Set when the system's primary language is German.
    int32_t m_GermanLanguage = 0;
    /// Builds a new city from the economics file under WorldLock: the AND of the last-week
    /// report's texts, the close-combat moves and the map build. The world is complete either way.
    int NewCity(const char* economicsFile);
    /// Gives the streets their names from the two name files; 0 when a file is missing or too
    /// short (every name is then still a string, empty where no entry was read).
    int LoadStreetNames(const char* verticalFile, const char* horizontalFile);
    /// One of the two files: distinct entries drawn from the first `entries`, in file order.
    int ReadStreetNames(const char* fileName, int horizontal, int entries);
    /// The four headquarters with their first members, premises and starting businesses, and
    /// the owners' attitudes around them.
    void PlaceGangHeadquarters();
    /// The starting-business walk's test: 1 go on, 0 stop.
    int ClaimStartBusiness(int x, int y, int limit, int* counter, int gang);
    /// Loads a saved game into the world under WorldLock; 0 on failure (the objects made
    /// before the failure stay until the world is emptied).
    int Load(const char* fileName);
    /// The load of a saved game already read into its chunks.
    int LoadChunks(CChunkFile& file);
    /// Writes the game in play as a saved game under WorldLock; 0 on failure.
    int Save(const char* fileName);
    /// The reference pass of a saved game (chunk 12); 1 on success.
    int SaveRefs(CBuffer& s);
    int LoadRefs(CBuffer& s);
    /// The world's own fields, the junctions, the cells and the CART table (chunk 2); the load
    /// returns -1 for a fault that stops it and reports the generator's seed and next id.
    int SaveWorldState(CBuffer& s, bool world = false);
    int LoadWorldState(CBuffer& s, uint32_t& seed, int32_t& nextId, bool world = false);
    /// Builds the world from a world file (a scenario) under WorldLock; 0 on failure.
    int LoadWorld(const char* fileName);
    /// The build from a world file already read into its chunks.
    int LoadWorldChunks(CChunkFile& file);
    /// Writes the world in play as a world file under WorldLock; 0 and no file on failure.
    int SaveWorld(const char* fileName);
    /// The reference pass of a world file (chunk 12); 1 on success.
    int LoadWorldRefs(CBuffer& s);
    int SaveWorldRefs(CBuffer& s);
    /// What a loaded world file still needs: set-up texts, officials at their landmarks,
    /// editors in their quarters, the traffic limit and the parks' surroundings.
    void AdjustLoadedWorld();
    /// Chunk 6 + g: gang g and its economy manager (chunk 6 begins with the players' slots).
    int SaveGangChunk(CChunkFile& file, int g);
    /// Copies the bosses' names of the four player entries into the four gang leaders.
    void SetGangLeaderNames(const GameSetup& setup);

    // --- Records and hand-overs (city_records.cpp) ---
    /// Keeps the names of a building tile that leaves the map (one record per tile, newest last).
    void RecordBuildingNames(int x, int y);
    /// The recorded type name of a tile; null when it has no record.
    const char* GetRecordedTypeName(int x, int y) const;
    /// Recorded name 0..4 of a tile; null without a record or for another index.
    const char* GetRecordedName(int x, int y, int index) const;
    /// An arrested member who has left his gang: his first open crime event goes on without
    /// the gang, and the gang's other perpetrators become wanted.
    void OnGangMemberLost(CGangMember* member);
    /// One player entry into a leader; 0 (nothing copied) when its first name is empty.
    int CopySetupToLeader(CGangLeader* leader, const PlayerSetup& entry);
    /// A leader's names and looks into a player entry.
    void CopyLeaderToSetup(CGangLeader* leader, PlayerSetup& entry);
    /// The headquarters search's test: 1 go on, 0 found (the tile written to the outputs): a
    /// building or civilian-business tile not yet used that is its own entrance.
    int IsEntranceTileFree(int x, int y, int* outX, int* outY, const CBitGrid* used);

    // --- Fights at a place (city_fight.cpp) ---
    /// Resolves the attacker's fight at the position at once: bouts until a side is empty,
    /// the losers die, and the shoot-out's noise plays over the following ticks.
    void ResolveFight(CGangMember* attacker, const CMapPos& target);

    // --- The isometric map renderer (mapview/map_renderer.cpp) ---
    /// Redraws a map window's region (screen rectangles) for the view (a, b) of a window
    /// whose client corner is at (windowX, windowY); the view size places the cut-away.
    void RedrawMapRegion(int32_t a, int32_t b, int32_t windowX, int32_t windowY, int32_t viewWidth,
                         int32_t viewHeight, const CRegion* region, int32_t mainMap, int32_t turned);
    /// Zero-fills every cell still untouched in the current rectangle and marks it complete.
    void ClearUndrawnCells(int32_t width, int32_t height);
    /// The object of the first (nearest) hit rectangle holding the client point; null when none.
    void* FindHitObject(int32_t x, int32_t y) const;
    /// The objects of the hit rectangles inside a selection (client coordinates), a repeat of
    /// the object appended last skipped.
    void CollectHitObjects(int32_t left, int32_t top, int32_t right, int32_t bottom, std::vector<void*>& list) const;
    /// Recomputes the per-gang territory border codes and the player's known territory.
    void UpdateTerritoryBorders();
    /// Whether the block of a tile is cut away in the current view, and at which level (0..2).
    int IsBlockCutAway(CMapTile* tile, int32_t turned, int32_t mainMap, int32_t* level) const;
    /// Sizes the screen cell buffers for the screen when they were made for another size.
    void FitCellBuffers();

    // --- The draw list (mapview/draw_list.cpp) ---
    /// Empties the list, keeps the cut-away points, walks the tiles, sorts and draws.
    void DrawMapRect(int32_t s, int32_t r, int32_t columns, int32_t rows, int32_t turned, const CMapPoint cut[4],
                     int32_t mainMap);
    void CollectTiles(int32_t s, int32_t r, int32_t columns, int32_t rows, int32_t turned);
    void CollectTileObjects(CMapTile* tile, int32_t turned, int32_t column, int32_t row);
    /// Sorts the list nearest first.
    void SortDrawList();
    void DrawList(int32_t s, int32_t r, int32_t columns, int32_t rows, int32_t turned, int32_t mainMap);
    void ClearDrawList();
    /// Appends a record; 0 (and the record goes back to its pool) when the list is full.
    int AddDrawRecord(CDrawRecord* record);

    // --- The blitters (mapview/map_blitters.cpp, object_sprites.cpp) ---
    void BlitOpaqueHalfTile(int32_t x, int32_t y, const uint8_t* pixels, void* owner);
    void BlitPartialTile(int32_t x, int32_t y, const uint8_t* pixels, int32_t topCount, int32_t bottomCount,
                         void* owner);
    void BlitPartialHalfTile(int32_t x, int32_t y, const uint8_t* pixels, int32_t count, void* owner);
    void ClearCell(int32_t x, int32_t y);
    /// One image whose anchor is (x + subX, y + subY), the anchor split into its cell-aligned
    /// part and the remainder.
    void BlitImage(CMapObject* object, int32_t x, int32_t y, const CSpriteImage* image, int32_t subX, int32_t subY);
    void BlitShadow(int32_t x, int32_t y, const CSpriteImage* image, int32_t sx, int32_t sy);
    /// Places an image for a reference point (x, y) of the record's cells.
    void PlaceImage(CMapObject* object, int32_t x, int32_t y, const CSpriteImage* image, int32_t sx, int32_t sy);
    /// Draws location tile n at (x, y) with an owner; nothing for a number that names none.
    void DrawLocationTile(int32_t n, int32_t x, int32_t y, void* owner);
    /// Places a location piece's grid for the record's column and row with a raise.
    void PlacePiece(int32_t piece, int32_t grid, int32_t column, int32_t row, int32_t raise, int32_t sx,
                    int32_t sy, int32_t columns, int32_t rows, void* owner);
    void DrawBuildingTile(CMapTile* tile, int32_t column, int32_t row, int32_t sx, int32_t sy, int32_t turned,
                          int32_t mainMap, int32_t columns, int32_t rows);
    void DrawShadow(CMapObject* object, int32_t column, int32_t row, int32_t sx, int32_t sy, int32_t turned);
    void DrawObjectSprite(CMapObject* object, int32_t column, int32_t row, int32_t tileX, int32_t tileY, int32_t sx,
                          int32_t sy, int32_t turned);
    /// The markers over a person at its reference point (gang, counter, assigned, waiting).
    void DrawPersonMarkers(CMapObject* object, int32_t x, int32_t y, int32_t sx, int32_t sy);
    /// The map views' composition buffer (one byte a screen pixel, the screen's width a row).
    uint8_t* CompositionBuffer() const { return m_ScreenBuffer.m_pAlignedPixels; }
    int32_t* CellStates() const { return reinterpret_cast<int32_t*>(m_ScreenBuffer.m_pAlignedA); }
    void** CellOwners() const { return reinterpret_cast<void**>(m_ScreenBuffer.m_pAlignedB); }
    /// Cells in a row of the two cell grids.
    int32_t CellStride() const { return m_ScreenBuffer.m_nWidth / 32 + 1; }
    int32_t CellCount() const { return (m_ScreenBuffer.m_nWidth + 32) * (m_ScreenBuffer.m_nHeight + 32) / 512; }

    CMapRenderState m_Render;

    // --- The new city's map (map_builder.cpp, parks.cpp) ---
    /// Turns the empty blocks into a whole city from the game generator; 0 (no block
    /// changed) when an economy table fails to load.
    int BuildMap(const char* economicsFile);
    /// An economy table that failed to load, as a new city and a loaded game both tell it: the
    /// line at the top left of the screen, then a stop box over the city's window.
    void ShowTableError(const char* line, const char* text);
    /// Appends a landmark unless twelve exist; claims its centre when free. The centre's
    /// offset in the build grid.
    int AddLandmark(int x, int y, int peak, int quota, int spread, int floor, int blockType);
    /// Grows the landmarks' discs until every quota is met, then stirs the low values.
    void SpreadLandmarks();
    /// Builds the blocks the landmarks claimed, in rings around the bank.
    void BuildLandmarkAreas();
    /// One park in each quarter of the map; 1.
    int PlaceParks();
    /// A two-block park in the quarter for a church; its top-left block (the last candidate,
    /// nothing built, when none fits).
    void PlaceChurchPark(int& x, int& y, int quadrant);
    /// Joins the tram lines' streets to their neighbours and lays the shaped junction tiles.
    void FinishStreets();

    // --- The new city's vehicles (initial_traffic.cpp) ---
    /// Eight trams on each of the eight tram lines; draws nothing.
    void PlaceTrams();
    /// Parked cars and trucks before random buildings; the count argument is not used.
    void PlaceTraffic(int count);

    /// Work data of BuildMap, read by nothing after the build.
    CBuildCell m_BuildGrid[40 * 32];
    CLandmark m_Landmarks[kMaxLandmarks];
    int32_t m_LandmarkCount = 0;

private:
    void DetachAllTiles();
    /// Points the lists the id-to-object table is built from at its change count.
    void WatchIdTableLists();
    /// The table, built when it is out of date and worth building; null while lookups walk.
    const std::unordered_map<int32_t, IdTableEntry>* IdTable();
};

extern city* g_pCity;

// Inline: the whole-map scans ask for every tile in turn.
inline CMapCell* city::GetCell(int cx, int cy) const {
    if (!m_ppCells || cx < 0 || cy < 0 || cx >= m_BlocksWide || cy >= m_BlocksHigh) return nullptr;
    return m_ppCells[cy * m_BlocksWide + cx];
}

inline CMapTile* city::GetTile(int x, int y) const {
    if (!m_ppCells || x < 0 || y < 0 || x >= m_TilesWide || y >= m_TilesHigh) return nullptr;
    CMapCell* c = m_ppCells[(y / 5) * m_BlocksWide + x / 5];
    return c ? c->m_pTiles[5 * (x % 5) + (y % 5)] : nullptr;
}
