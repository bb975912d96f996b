// The city's map graphics around the layers of the window manager: the game start reads the
// definitions and the tile sets, the map layer brings the pixels, the management screens free
// them again, and a display restore refills what was lost.
#include <algorithm>

#include "city/city.h"
#include "foundation/buffer.h"
#include "host/sysinfo.h"
#include "shell/display_device.h"
#include "shell/session_trace.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"

namespace {

constexpr const char* kFullScaleTiles = "graphics\\Map Graphics\\maptiles.tyl";
constexpr const char* kLocationTiles = "graphics\\Map Graphics\\locations.tyl";

/// At least 24 MB of physical memory takes the large sprite files.
constexpr uint64_t kLargeMemory = 25165824u;

bool LargeMemory() {
    return host::memoryStatus().totalPhys >= kLargeMemory;
}

struct TileFile {
    uint32_t header;  ///< bytes before the first tile
    int count;
    int side;  ///< tiles are side x side pixels
    bool eco;  ///< empty tiles have no surface; the others are keyed on 0
};

// One tile set into its slots. Each tile comes from its own place in the file; a slot gets a
// surface when it has none, and a lost one is made anew, both filled with the tile; a slot
// whose surface is fine stays as it is. 0 when the file does not open.
int LoadTileFile(const char* name, const TileFile& f, MapSurfacePtr* slots) {
    CBuffer b;
    if (!LoadFileNamed(b, name)) return 0;
    uint8_t* data = nullptr;
    uint32_t size = 0;
    b.GetData(&data, &size);
    CDisplayDevice* device = g_pDisplayDevice;
    const uint32_t bytes = uint32_t(f.side * f.side);
    for (int i = 0; i < f.count; ++i) {
        const uint64_t at = f.header + uint64_t(i) * bytes;
        // A short file has no picture for the tiles past its end.
        if (at + bytes > size) break;
        const uint8_t* pixels = data + at;
        MapSurfacePtr& slot = slots[i];
        if (f.eco && std::all_of(pixels, pixels + bytes, [](uint8_t p) { return p == 0; })) {
            if (slot && device) device->ReleaseSurface(slot);
            slot.reset();
            continue;
        }
        if (!device) continue;
        if (!slot || slot->isLost() != host::DisplayResult::Ok) {
            if (device->CreateSurfaceAlt(f.side, f.side, slot))
                device->CopyToSurface(slot.get(), pixels, 0, 0, f.side, f.side);
        }
        if (f.eco && slot) device->SetColourKey(slot.get(), 0);
    }
    return 1;
}

// A sprite set is made from its file the first time and reloaded after (which restores its
// lost surfaces).
void LoadSpriteSet(CSpriteSet*& set, const char* name) {
    if (!set)
        set = new CSpriteSet(name);
    else
        set->Load();
}

}  // namespace

const char* city::PeopleSpriteFile(int german) {
    const bool large = LargeMemory();
    if (german) return large ? "graphics\\PeopleSprites2.dat" : "graphics\\PeopleSprites4.dat";
    return large ? "graphics\\PeopleSprites.dat" : "graphics\\PeopleSprites3.dat";
}

const char* city::VehicleSpriteFile() {
    return LargeMemory() ? "graphics\\VehicleAndStreetFurnitureSprites.dat"
                         : "graphics\\VehicleAndStreetFurnitureSprites2.dat";
}

int city::LoadNamesAndVehicleScript() {
    // A missing names file leaves persons without names; the start goes on.
    m_Names.Load();
    const int script = LoadVehicleScript();
    SessionTrace("city::LoadNamesAndVehicleScript %d", script);
    return script;
}

int city::LoadMapGraphics() {
    const int tiles = LoadTileSets(kFullScaleTiles, nullptr);
    const int set = m_MapGraphics.Load();
    // The door table of the location types, as the map positions read it.
    m_BuildingLayouts.clear();
    for (const CLocationType& t : m_MapGraphics.m_LocationTypes)
        m_BuildingLayouts.push_back(CBuildingLayout::FromLocationDoors(t.m_Doors));
    // The ruin tables of the building damage, 16 pieces a record: ground, middle and top.
    const std::vector<CNeighbourPieces>* tables[3] = {
        &m_MapGraphics.m_GroundNeighbours, &m_MapGraphics.m_MiddleNeighbours, &m_MapGraphics.m_TopNeighbours};
    for (int t = 0; t < 3; ++t) {
        m_RuinTables[t].clear();
        for (const CNeighbourPieces& r : *tables[t])
            m_RuinTables[t].insert(m_RuinTables[t].end(), r.m_Pieces, r.m_Pieces + 16);
    }
    SessionTrace("city::LoadMapGraphics %d %d", tiles, set);
    return tiles & set;
}

int city::LoadSpriteDefinitions(int german) {
    m_GermanLanguage = german;
    const int people = m_SpriteBank.Load(PeopleSpriteFile(german));
    const int vehicles = m_GraphicDefs.LoadDefinitions(VehicleSpriteFile());
    SessionTrace("city::LoadSpriteDefinitions %d", german);
    return people & vehicles;
}

int city::LoadMapLayerGraphics() {
    SessionTrace("city::LoadMapLayerGraphics");
    const int tiles = m_MapGraphics.LoadLocationTiles(kLocationTiles);
    const int people = m_SpriteBank.LoadWithShadows(PeopleSpriteFile(m_GermanLanguage));
    const int vehicles = m_GraphicDefs.Load(VehicleSpriteFile());
    return tiles & people & vehicles;
}

int city::FreeMapLayerGraphics() {
    SessionTrace("city::FreeMapLayerGraphics");
    m_MapGraphics.FreeLocationTiles();
    m_SpriteBank.Free();
    m_GraphicDefs.FreeImages();
    return 1;
}

int city::LoadTileSets(const char* tileSetName, const char* /*secondName*/) {
    LoadSpriteSet(m_pDotSprites, "graphics\\dots.spr");
    LoadSpriteSet(m_pMedMapVehicleSprites, "graphics\\MEDMAP_VEHICLES.spr");
    // A file that does not open ends the load; the sets read before it stay.
    return LoadTileFile(tileSetName, {0, 71, 32, false}, m_OverviewCellImages) &&
           LoadTileFile("graphics\\Map Graphics\\lowborders.tyl", {4, 8, 32, false}, m_OverviewImages) &&
           LoadTileFile("graphics\\Map Graphics\\medborders.tyl", {4, 13, 20, false}, m_SmallMapImages) &&
           LoadTileFile("graphics\\Map Graphics\\EcoOverlay.tyl", {0, 71, 32, true}, m_OverviewCellImagesAlt);
}

int city::ReloadMapGraphics() {
    SessionTrace("city::ReloadMapGraphics");
    const int tiles = LoadTileSets(kFullScaleTiles, nullptr);
    m_MapGraphics.LoadRoofTiles();
    if (m_pHeadquartersSprites) m_pHeadquartersSprites->Load();
    return tiles;
}
