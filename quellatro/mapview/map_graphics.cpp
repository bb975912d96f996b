// Reading the map graphics set and building tile stacks from it.
#include "mapview/map_graphics.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "foundation/buffer.h"
#include "foundation/in_order.h"
#include "foundation/random.h"
#include "map/stream_io.h"
#include "shell/display_device.h"
#include "shell/session.h"
#include "shell/shell_globals.h"

using namespace mapio;

namespace {

constexpr const char* kRoofFile = "graphics\\Map Graphics\\mediumroofs.tyl";
constexpr const char* kLocationsFile = "graphics\\Map Graphics\\locations.dat";
constexpr const char* kDamageFile = "graphics\\Damage.dat";
constexpr uint32_t kTileBytes = 1024;
constexpr uint32_t kLocationTileRecord = 1028;
constexpr uint32_t kRoofImage = 400;

uint32_t Remaining(CBuffer& s) {
    const uint32_t size = s.GetSize(), pos = s.GetPosition();
    return pos < size ? size - pos : 0;
}

// A count of records of at least `least` bytes each: refused when the rest of the stream
// cannot hold them, before anything is sized by it.
bool Fits(CBuffer& s, int64_t count, uint32_t least) {
    return count >= 0 && count <= int64_t(Remaining(s) / least);
}

int ReadShorts32(CBuffer& s, std::vector<int16_t>& list) {
    int32_t n = 0;
    if (!GetI32(s, n) || !Fits(s, n, 2)) return 0;
    std::vector<int16_t> values(size_t(n), 0);
    for (int16_t& v : values)
        if (!GetI16(s, v)) return 0;
    list = std::move(values);
    return 1;
}

int ReadNeighbours(CBuffer& s, std::vector<CNeighbourPieces>& table) {
    int32_t n = 0;
    if (!GetI32(s, n) || !Fits(s, n, 32)) return 0;
    std::vector<CNeighbourPieces> records(static_cast<size_t>(n));
    for (CNeighbourPieces& r : records)
        for (int16_t& v : r.m_Pieces)
            if (!GetI16(s, v)) return 0;
    table = std::move(records);
    return 1;
}

// Loads a whole file; the second value tells whether it opened.
bool Open(CBuffer& b, const char* name) {
    return LoadFileNamed(b, name) == 1;
}

// Random entry of a piece list; -1 for an empty list, which has nothing to draw.
int16_t RandomPiece(const CPieceList& list) {
    if (list.m_Pieces.empty()) return -1;
    return list.m_Pieces[size_t(GameRandom() % int32_t(list.m_Pieces.size()))];
}

// One 20 x 20 roof image into its slot: made and filled when missing or lost, keyed on 0.
void FillRoof(MapSurfacePtr& slot, const uint8_t* pixels) {
    CDisplayDevice* d = g_pDisplayDevice;
    if (!d) return;
    const bool fill = !slot || slot->isLost() != host::DisplayResult::Ok;
    if (fill && d->CreateSurfaceAlt(20, 20, slot)) d->CopyToSurface(slot.get(), pixels, 0, 0, 20, 20);
    if (slot) d->SetColourKey(slot.get(), 0);
}

}  // namespace

int CPieceList::Load(CBuffer& s) {
    uint8_t n = 0;
    if (!GetU8(s, n) || !Fits(s, n, 2)) return 0;
    std::vector<int16_t> pieces(n, 0);
    for (int16_t& p : pieces)
        if (!GetI16(s, p)) return 0;
    m_Count = n;
    m_Pieces = std::move(pieces);
    return 1;
}

CMapGraphics::~CMapGraphics() {
    Free();
}

int CMapGraphics::Load() {
    const int roofs = LoadRoofTiles();
    PumpLoadingVideo();
    const int locations = LoadLocations(kLocationsFile);
    const int damage = LoadDamage(kDamageFile);
    return roofs & locations & damage;
}

int CMapGraphics::LoadLocations(const char* fileName) {
    CBuffer b;
    if (!Open(b, fileName)) return 0;
    return ReadLocations(b);
}

int CMapGraphics::ReadLocations(CBuffer& s) {
    // Everything is read aside and taken over only once the whole file has been read, so a
    // damaged file keeps the set that was there.
    int32_t baseCount = 0;
    if (!GetI32(s, baseCount) || !Fits(s, baseCount, 4)) return 0;
    std::vector<int32_t> bases(size_t(baseCount), 0);
    for (int32_t& b : bases)
        if (!GetI32(s, b)) return 0;

    int16_t pieceCount = 0;
    // A piece takes at least its four grid headers and its byte.
    if (!GetI16(s, pieceCount) || !Fits(s, pieceCount, 33)) return 0;
    auto pieces = std::make_unique<CLocationPiece[]>(size_t(pieceCount));
    for (int p = 0; p < pieceCount; ++p) {
        for (CStaggeredGrid& g : pieces[size_t(p)].m_Grids)
            if (!g.Load(s)) return 0;
        if (!GetU8(s, pieces[size_t(p)].m_Extra)) return 0;
    }

    int16_t typeCount = 0;
    if (!GetI16(s, typeCount) || !Fits(s, typeCount, 12)) return 0;
    std::vector<CLocationType> types(static_cast<size_t>(typeCount));
    for (CLocationType& t : types) {
        if (!GetU8(s, t.m_StyleCount) || !Fits(s, t.m_StyleCount, 1)) return 0;
        t.m_Styles.assign(t.m_StyleCount, 0);
        for (uint8_t& n : t.m_Styles)
            if (!GetU8(s, n)) return 0;
        int ok = GetI16(s, t.m_GroundPiece);
        for (uint8_t& door : t.m_Doors) ok &= GetU8(s, door);
        if (!AllInOrder({ok, GetI16(s, t.m_ValueA), GetI16(s, t.m_ValueB), GetU8(s, t.m_ValueC)})) return 0;
    }

    uint8_t styleCount = 0;
    if (!GetU8(s, styleCount)) return 0;
    std::vector<CBuildingStyle> styles(styleCount);
    for (CBuildingStyle& st : styles)
        if (!st.m_Storeys.Load(s) || !st.m_Uppers.Load(s) || !st.m_Roofs.Load(s)) return 0;

    std::vector<CNeighbourPieces> ground, middle, top;
    if (!ReadNeighbours(s, ground) || !ReadNeighbours(s, middle) || !ReadNeighbours(s, top)) return 0;
    int16_t special[4] = {};
    for (int16_t& p : special)
        if (!GetI16(s, p)) return 0;
    std::vector<int16_t> upperCut, groundCut, objects;
    if (!ReadShorts32(s, upperCut) || !ReadShorts32(s, groundCut) || !ReadShorts32(s, objects)) return 0;

    m_TypeBaseCount = baseCount;
    m_TypeBases = std::move(bases);
    m_PieceCount = pieceCount;
    m_pPieces = std::move(pieces);
    m_LocationTypeCount = typeCount;
    m_LocationTypes = std::move(types);
    m_StyleCount = styleCount;
    m_Styles = std::move(styles);
    m_GroundNeighbours = std::move(ground);
    m_MiddleNeighbours = std::move(middle);
    m_TopNeighbours = std::move(top);
    std::copy(std::begin(special), std::end(special), m_SpecialPieces);
    m_UpperCutPieces = std::move(upperCut);
    m_GroundCutPieces = std::move(groundCut);
    m_ObjectPieces = std::move(objects);
    return 1;
}

int CMapGraphics::LoadDamage(const char* fileName) {
    CBuffer b;
    if (!Open(b, fileName)) return 0;
    return ReadDamage(b);
}

int CMapGraphics::ReadDamage(CBuffer& b) {
    // A bad file keeps the animations that were there: they are replaced only once the whole
    // file has been read.
    const int ok = ReadDamageFile(b, m_DamageAnims, m_DamageSpriteLists);
    m_DamageAnimCount = int32_t(m_DamageAnims.size());
    m_DamageSpriteListCount = uint8_t(m_DamageSpriteLists.size());
    return ok;
}

int CMapGraphics::LoadRoofTiles() {
    CBuffer b;
    if (!Open(b, kRoofFile)) return 0;
    uint8_t* data = nullptr;
    uint32_t size = 0;
    b.GetData(&data, &size);
    // The count is kept in one byte; a larger file gives its first 255 records.
    const uint8_t count = uint8_t(std::min<uint32_t>(size / (2 * kRoofImage), 255));
    const bool fresh = m_RoofSurfacesA.size() != count || m_RoofSurfacesB.size() != count;
    if (fresh) {
        for (MapSurfacePtr& s : m_RoofSurfacesA)
            if (g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface(s);
        for (MapSurfacePtr& s : m_RoofSurfacesB)
            if (g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface(s);
        m_RoofSurfacesA.assign(count, nullptr);
        m_RoofSurfacesB.assign(count, nullptr);
    }
    m_RoofCount = count;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* record = data + size_t(i) * 2 * kRoofImage;
        FillRoof(m_RoofSurfacesA[i], record);
        FillRoof(m_RoofSurfacesB[i], record + kRoofImage);
    }
    return 1;
}

int CMapGraphics::LoadLocationTiles(const char* fileName) {
    if (m_pLocationTiles) return 1;
    CBuffer b;
    if (!Open(b, fileName)) return 0;
    uint8_t* data = nullptr;
    uint32_t size = 0;
    b.GetData(&data, &size);
    const uint32_t count = size / kLocationTileRecord;
    auto records = std::make_unique<CLocationTile[]>(count ? count : 1);
    // One block for every tile's pixels, aligned for the blitters' 8- and 16-byte copies.
    auto store = std::make_unique<uint8_t[]>(size_t(count) * kTileBytes + 16);
    const uintptr_t raw = reinterpret_cast<uintptr_t>(store.get());
    uint8_t* block = store.get() + ((16 - raw % 16) % 16);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* r = data + size_t(i) * kLocationTileRecord;
        std::memcpy(block + size_t(i) * kTileBytes, r, kTileBytes);
        records[i].m_pPixels = block + size_t(i) * kTileBytes;
        records[i].SetHeader(uint16_t(r[1024] | (r[1025] << 8)));
        records[i].m_BottomCount = uint16_t(r[1026] | (r[1027] << 8));
    }
    m_LocationTileStore = std::move(store);
    m_pLocationTileBlock = block;
    m_pLocationTiles = std::move(records);
    m_LocationTileCount = int32_t(count);
    return 1;
}

void CMapGraphics::FreeLocationTiles() {
    m_pLocationTiles.reset();
    m_LocationTileCount = 0;
    m_LocationTileStore.reset();
    m_pLocationTileBlock = nullptr;
}

void CMapGraphics::Free() {
    FreeLocationTiles();
    for (auto* surfaces : {&m_RoofSurfacesA, &m_RoofSurfacesB}) {
        for (MapSurfacePtr& s : *surfaces) {
            if (g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface(s);
            s.reset();
        }
        surfaces->clear();
    }
    m_RoofCount = 0;
    m_LocationTypes.clear();
    m_LocationTypeCount = 0;
    m_Styles.clear();
    m_StyleCount = 0;
    m_pPieces.reset();
    m_PieceCount = 0;
    m_DamageAnims.clear();
    m_DamageAnimCount = 0;
    m_DamageSpriteLists.clear();
    m_DamageSpriteListCount = 0;
    m_GroundNeighbours.clear();
    m_MiddleNeighbours.clear();
    m_TopNeighbours.clear();
    std::fill(std::begin(m_SpecialPieces), std::end(m_SpecialPieces), int16_t(0));
    m_UpperCutPieces.clear();
    m_GroundCutPieces.clear();
    m_ObjectPieces.clear();
    m_TypeBases.clear();
    m_TypeBaseCount = 0;
}

int CMapGraphics::GetLocationIndex(int kind, int variant) const {
    const int base = kind >= 0 && kind < int(m_TypeBases.size()) ? m_TypeBases[size_t(kind)] : 0;
    const int64_t index = int64_t(base) + variant;
    return index >= 0 && index < int64_t(m_LocationTypes.size()) ? int(index) : -1;
}

const CLocationType* CMapGraphics::GetLocationType(int index) const {
    return index >= 0 && index < int(m_LocationTypes.size()) ? &m_LocationTypes[size_t(index)] : nullptr;
}

const CBuildingStyle* CMapGraphics::GetStyle(int n) const {
    return n >= 0 && n < int(m_Styles.size()) ? &m_Styles[size_t(n)] : nullptr;
}

const CLocationPiece* CMapGraphics::GetPiece(int n) const {
    return m_pPieces && n >= 0 && n < m_PieceCount ? &m_pPieces[size_t(n)] : nullptr;
}

const CLocationTile* CMapGraphics::GetLocationTile(int n) const {
    return m_pLocationTiles && n >= 0 && n < m_LocationTileCount ? &m_pLocationTiles[size_t(n)] : nullptr;
}

const CDamageAnimation* CMapGraphics::GetDamageAnimation(int i) const {
    if (i < 0 || i >= int(m_DamageAnims.size())) return nullptr;
    return &m_DamageAnims[size_t(i)];
}

int CMapGraphics::GetEffectFrameCount(int set) const {
    if (set < 0 || set >= int(m_DamageSpriteLists.size())) return 0;
    return m_DamageSpriteLists[size_t(set)].GetCount();
}

int16_t CMapGraphics::PickCutPiece(const std::vector<int16_t>& list) {
    // Entry 0 is never chosen; a list of fewer than two entries has no entry to choose (the
    // old rule would divide by zero or read before the list) and gives no cut piece.
    if (list.size() < 2) return -1;
    return list[1 + size_t(GameRandom() % int32_t(list.size() - 1))];
}

// The random draws, in order: the upper flag's bit (flag 2), the upper cut piece, the ground
// cut piece, the style, the storeys from the bottom up, the upper piece, then the second style
// and its roof (or the roof of the style).
void CMapGraphics::AssignTileGraphic(CTileGraphic& record, int kind, int variant, int storeys, int upper,
                                     const CTileGraphic* source) {
    // The tile's own stack as its source is taken over before the stack is freed.
    CTileGraphic own;
    if (source == &record) {
        own.Assign(record);
        source = &own;
    }
    if (upper == 2) upper = GameRandom() & 1;
    const int index = GetLocationIndex(kind, variant);
    if (index < 0) return;
    const CLocationType& type = m_LocationTypes[size_t(index)];
    record.m_Location = int16_t(index);
    record.m_UpperCut = PickCutPiece(m_UpperCutPieces);
    record.m_GroundCut = PickCutPiece(m_GroundCutPieces);
    record.Free();
    // Room for the usual stack at once rather than growing it a layer at a time.
    record.m_Pieces.reserve(8);
    record.m_Raises.reserve(8);

    auto add = [&record](int16_t piece, int raise) {
        // A piece from an empty list is left out of the stack.
        if (piece < 0) return;
        record.m_Pieces.push_back(piece);
        record.m_Raises.push_back(uint8_t(raise));
    };
    auto styleOf = [&](int i) { return GetStyle(type.m_Styles[size_t(i)]); };
    const CBuildingStyle* style = nullptr;
    if (type.m_StyleCount > 0) style = styleOf(GameRandom() % type.m_StyleCount);
    // A type without styles, or whose style number lies outside the styles, is its ground piece.
    record.m_Pieces.push_back(type.m_GroundPiece);
    record.m_Raises.push_back(0);
    if (!style) return;

    const int s = std::clamp(storeys, 0, 255);
    const bool withUpper = upper && !style->m_Uppers.m_Pieces.empty();
    const int layers = withUpper ? s + 3 : s + 2;
    const int sourceLayers = source ? source->GetLayerCount() : 0;
    const bool fromSource = sourceLayers >= s + 2;
    for (int i = 1; i <= s; ++i) {
        if (fromSource)
            add(source->m_Pieces[size_t(i)], 2 * i);
        else
            add(RandomPiece(style->m_Storeys), 2 * i);
    }
    if (withUpper) {
        if (fromSource && sourceLayers == s + 3) {
            add(source->m_Pieces[size_t(s + 1)], 2 * layers - 4);
            add(source->m_Pieces[size_t(s + 2)], 2 * layers - 3);
        } else if (fromSource) {
            add(RandomPiece(style->m_Uppers), 2 * layers - 4);
            add(source->m_Pieces.back(), 2 * layers - 3);
        } else {
            add(RandomPiece(style->m_Uppers), 2 * layers - 4);
            const CBuildingStyle* second = styleOf(GameRandom() % type.m_StyleCount);
            add(second ? RandomPiece(second->m_Roofs) : -1, 2 * layers - 3);
        }
    } else {
        add(fromSource ? source->m_Pieces.back() : RandomPiece(style->m_Roofs), 2 * layers - 2);
    }
}
