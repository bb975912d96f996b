// People on a street of a generated city, drawn through the draw list: a record for every
// tile, person, shadow and shot impact of a view, sorted with SortArray and the records'
// comparison, then drawn front to back where the picture is still empty, as the map views
// do. The tiles are plain shaded diamonds and blocks drawn here; the people come from the
// people sprite bank. The picture goes to the headless screen and into a PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "datakit/quellatro/damage.h"
#include "datakit/quellatro/economy.h"
#include "datakit/quellatro/palette.h"
#include "datakit/quellatro/people_sprites.h"
#include "foundation/random.h"
#include "foundation/sort_array.h"
#include "host/display.h"
#include "host/files.h"
#include "host/headless.h"
#include "map/entity.h"
#include "map/map_cell.h"
#include "map/shot_impact.h"
#include "map/street_tile.h"
#include "map/tile_effect.h"
#include "city/tests/map_digest.h"
#include "map/tests/city_layout.h"
#include "map/tests/economy_fixture.h"
#include "shell/draw_record.h"
#include "shell/gdi_font.h"
#include "shell/tests/session_pools.h"
#include "shell/sprite_bank.h"
#include "shell_fixture.h"

namespace dq = datakit::quellatro;

namespace {

constexpr int kW = 640, kH = 480;

// A person of the scene and what the map views would read from it.
struct Walker {
    CEntity entity;
    int look = 0, animation = 0, facing = 0, frame = 0;
};

class StreetScene : public ShellScreen {
protected:
    void SetUp() override {
        ShellScreen::SetUp();
        ASSERT_TRUE(dq::writePeopleSprites(m_folder.path()));
        ASSERT_EQ(m_Bank.LoadWithShadows("graphics\\PeopleSprites.dat"), 1);
        GameRandomSeed(11);
        m_City = std::make_unique<city>();
        g_pCity = m_City.get();
        FillEconomy(*m_City, dq::defaultEconomy());
        m_City->CreateCells();
        LayCity(*m_City);
    }
    void TearDown() override {
        for (auto& w : m_Walkers) w->entity.RemoveFromTile();
        for (CTileEffect* e : m_Effects) delete e;  // takes itself off its tile
        for (CShotImpact* s : m_Impacts) {
            s->RemoveFromTile();
            delete s;
        }
        m_City.reset();
        g_pCity = nullptr;
        ShellScreen::TearDown();
    }

    Walker* AddWalker(int x, int y, int sx, int sy, int look, int animation, int facing, int frame) {
        auto w = std::make_unique<Walker>();
        w->entity.m_Kind = 16;
        w->entity.m_Id = static_cast<int32_t>(m_Walkers.size()) + 1;
        CMapPos p;
        p.m_X = static_cast<int16_t>(x), p.m_Y = static_cast<int16_t>(y);
        p.m_SubX = static_cast<uint8_t>(sx), p.m_SubY = static_cast<uint8_t>(sy);
        EXPECT_EQ(w->entity.SetPosition(p), 1);
        w->look = look, w->animation = animation, w->facing = facing, w->frame = frame;
        m_ByObject[&w->entity] = w.get();
        m_Walkers.push_back(std::move(w));
        return m_Walkers.back().get();
    }

    // Screen point of a map point (sub-units) in the view.
    void Project(int32_t mx, int32_t my, int& x, int& y) const {
        x = (mx + my) - m_OriginX;
        y = (my - mx) / 2 - m_OriginY;
    }
    void CentreOn(int tx, int ty) {
        const int32_t mx = tx * 96 + 48, my = ty * 96 + 48;
        m_OriginX = (mx + my) - kW / 2;
        m_OriginY = (my - mx) / 2 - kH / 2 - 40;
    }

    // The records of the tiles around the centre, their objects first, as the tile walk makes them.
    void Collect(int cx, int cy, int reach) {
        for (int ty = cy - reach; ty <= cy + reach; ++ty)
            for (int tx = cx - reach; tx <= cx + reach; ++tx) {
                CMapTile* t = m_City->GetTile(tx, ty);
                if (!t) continue;
                CMapObject* o = nullptr;
                for (int more = t->FirstObject(&o); more; more = t->NextObject(&o)) {
                    if (o->m_Pos.m_X != tx || o->m_Pos.m_Y != ty) continue;
                    if (o->m_Kind >= 15 && !m_ByObject.count(o)) continue;  // not one of the scene's
                    if (o->m_Kind != 4 && o->m_Kind >= 15) {
                        CDrawRecord* shadow = CDrawRecord::Allocate();
                        shadow->InitAt(CMapPos(o->m_Pos.m_X, o->m_Pos.m_Y, static_cast<int8_t>(o->m_Pos.m_SubX),
                                               static_cast<int8_t>(o->m_Pos.m_SubY)),
                                       o, 0, 0, 0);
                        m_List.push_back(shadow);
                    }
                    if (o->m_Kind >= 15 || o->m_Kind == 7 || IsEffect(o)) {
                        CDrawRecord* r = CDrawRecord::Allocate();
                        r->InitObject(o, 0, 0, 0, 0);
                        m_List.push_back(r);
                    }
                }
                CDrawRecord* r = CDrawRecord::Allocate();
                r->InitTile(t, 0, 0, 0);
                m_List.push_back(r);
            }
    }

    void SortList() {
        SortArray(m_List.data(), m_List.size(), sizeof(CDrawRecord*),
                  [](const void* a, const void* b, void*) {
                      return CDrawRecord::Compare(*static_cast<CDrawRecord* const*>(a),
                                                  *static_cast<CDrawRecord* const*>(b));
                  },
                  nullptr);
    }

    void ClearList() {
        for (CDrawRecord* r : m_List) {
            r->ClearLink();
            r->Free();
        }
        m_List.clear();
    }

    // Front to back: a pixel once set stays, and remembers the record that set it.
    void Put(int x, int y, uint8_t c, const CDrawRecord* owner) {
        if (x < 0 || y < 0 || x >= kW || y >= kH || !c) return;
        const size_t i = static_cast<size_t>(y) * kW + x;
        if (m_Screen[i]) return;
        m_Screen[i] = c;
        m_Owner[i] = owner;
    }

    void DrawImage(const CSpriteImage* img, int x, int y, const CDrawRecord* owner) {
        if (!img || !img->m_pPixels) return;
        const int left = x + img->m_XOffset - img->GetAnchorWidth() / 2;
        const int top = y + img->m_YOffset - img->m_AnchorHeight;
        for (int j = 0; j < img->m_Height; ++j)
            for (int i = 0; i < img->m_Width; ++i)
                Put(left + i, top + j, img->m_pPixels[static_cast<size_t>(j) * img->m_Width + i], owner);
    }

    void DrawPerson(const CDrawRecord* r, const Walker& w) {
        int x, y;
        Project(r->m_MapX, r->m_MapY, x, y);
        const CSpritePartList* parts = m_Bank.m_Definition.GetFrame(w.animation, w.facing, w.frame);
        if (!parts) return;
        for (int i = parts->m_Count - 1; i >= 0; --i)
            DrawImage(m_Bank.GetPartImage(w.look, parts->m_Slots[static_cast<size_t>(i)],
                                          parts->m_Images[static_cast<size_t>(i)]),
                      x, y, r);
    }

    void DrawImpact(const CDrawRecord* r) {
        int x, y;
        Project(r->m_MapX, r->m_MapY, x, y);
        y -= 6;
        for (int k = 0; k < 8; ++k) {
            static const int dx[8] = {1, 1, 0, -1, -1, -1, 0, 1}, dy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
            for (int s = 0; s < (k % 2 ? 5 : 8); ++s) Put(x + dx[k] * s, y + dy[k] * s, dq::pal::ramp(10, 14 - s), r);
        }
        for (int j = -2; j <= 2; ++j)
            for (int i = -2; i <= 2; ++i) Put(x + i, y + j, dq::pal::ramp(3, 15), r);
    }

    static int BuildingHeight(const CMapTile* t) {
        const uint8_t kind = t->m_Kind;
        if (kind < kTilePlot || kind > kTileCityLimit) return 0;
        return 50 + ((t->m_X / 5 * 7 + t->m_Y / 5 * 13) % 4) * 22;
    }

    // A tile as a diamond, raised into a block for buildings; lit from the left.
    void DrawTile(const CDrawRecord* r, const CMapTile* t) {
        int cx, cy;
        Project(r->m_MapX, r->m_MapY, cx, cy);
        const uint8_t kind = const_cast<CMapTile*>(t)->GetKind();
        int height = 0;
        uint8_t top = dq::pal::ramp(15, 5), left = 0, right = 0;
        const auto* street = dynamic_cast<const CStreetTile*>(t);
        if (kind == kTileStreet) {
            top = dq::pal::ramp(15, 4);
        } else if (kind >= kTilePlot && kind <= kTileCityLimit) {
            const int hue[] = {14, 4, 0, 12, 14, 4, 9, 15, 7, 13, 8};
            const int ramp = hue[kind];
            height = BuildingHeight(t);
            top = dq::pal::ramp(ramp, 9);
            left = dq::pal::ramp(ramp, 7);
            right = dq::pal::ramp(ramp, 4);
        } else {
            top = dq::pal::ramp(2, 5);  // yards and open ground
        }
        // Kerbs along the sides that border something other than street.
        bool kerb[4] = {};  // x + 1, y + 1, x - 1, y - 1
        if (street) {
            const int nx[4] = {1, 0, -1, 0}, ny[4] = {0, 1, 0, -1};
            for (int k = 0; k < 4; ++k) {
                CMapTile* n = m_City->GetTile(t->m_X + nx[k], t->m_Y + ny[k]);
                kerb[k] = !n || n->GetKind() != kTileStreet;
            }
        }
        for (int dy = -48; dy <= 48; ++dy)
            for (int dx = -96; dx <= 96; ++dx) {
                if (96 - std::abs(dx) - 2 * std::abs(dy) < 0) continue;
                uint8_t c = top;
                if (street) {
                    const int mx = (dx - 2 * dy) / 2, my = (dx + 2 * dy) / 2;  // from the centre, sub-units
                    const bool onKerb = (kerb[0] && mx > 34) || (kerb[1] && my > 34) || (kerb[2] && mx < -34) ||
                                        (kerb[3] && my < -34);
                    if (onKerb) c = dq::pal::ramp(15, 9);
                }
                Put(cx + dx, cy + dy - height, c, r);
            }
        if (!height) return;
        // Walls below the bottom edges of the raised diamond.
        for (int dx = -96; dx <= 96; ++dx) {
            const int bottom = cy + (48 - std::abs(dx) / 2);
            for (int h = 0; h <= height; ++h) {
                const bool window = (h % 18 > 6 && h % 18 < 14) && (std::abs(dx) % 16 > 4 && std::abs(dx) % 16 < 11);
                const uint8_t wall = dx < 0 ? left : right;
                Put(cx + dx, bottom - h, window ? dq::pal::ramp(3, 12) : wall, r);
            }
        }
    }

    void DrawList() {
        m_Screen.assign(static_cast<size_t>(kW) * kH, 0);
        m_Owner.assign(m_Screen.size(), nullptr);
        for (const CDrawRecord* r : m_List) {
            switch (r->m_Kind) {
            case kDrawBuilding:
            case kDrawStreet:
            case kDrawObject:
                if (r->m_Kind == kDrawObject && r->m_pObject && m_ByObject.count(static_cast<CMapObject*>(r->m_pObject))) {
                    DrawPerson(r, *m_ByObject.at(static_cast<CMapObject*>(r->m_pObject)));
                } else if (r->m_Kind == kDrawObject && IsImpact(r)) {
                    DrawImpact(r);
                } else if (r->m_Kind != kDrawObject) {
                    DrawTile(r, static_cast<const CMapTile*>(r->m_pObject));
                }
                break;
            case kDrawTileEffect: DrawEffect(r); break;
            case kDrawShadow: {
                int x, y;
                Project(r->m_MapX, r->m_MapY, x, y);
                DrawImage(m_Bank.GetShadow(), x, y, r);
                break;
            }
            default: break;
            }
        }
    }

    std::string FirstEmpty() const {
        for (size_t i = 0; i < m_Screen.size(); ++i)
            if (!m_Screen[i]) return std::to_string(i % kW) + "," + std::to_string(i / kW);
        return "";
    }

    bool IsEffect(const void* o) const { return std::find(m_Effects.begin(), m_Effects.end(), o) != m_Effects.end(); }

    CTileEffect* AddFlame(const CMapTile* on, int sx, int sy, int xOffset, int frame) {
        auto* e = new CTileEffect;
        e->m_AnimSet = dq::kDamageFlame;
        e->m_Frame = static_cast<uint8_t>(frame);
        e->m_Serial = ++g_TileEffectSerial;
        e->m_XOffset = xOffset;
        e->m_YOffset = BuildingHeight(on);  // on the roof
        CMapPos p;
        p.m_X = on->m_X, p.m_Y = on->m_Y, p.m_SubX = static_cast<uint8_t>(sx), p.m_SubY = static_cast<uint8_t>(sy);
        EXPECT_EQ(e->SetPosition(p), 1);
        m_Effects.push_back(e);
        return e;
    }

    // A tile effect: its damage picture at its position, moved by its offsets.
    void DrawEffect(const CDrawRecord* r) {
        const auto* e = static_cast<const CTileEffect*>(r->m_pObject);
        const auto& list = m_Damage.spriteLists.at(static_cast<size_t>(e->m_AnimSet));
        if (list.empty()) return;
        const dq::DamageImageData& img = list[e->m_Frame % list.size()];
        int x, y;
        Project(r->m_MapX, r->m_MapY, x, y);
        x += e->m_XOffset;
        y -= e->m_YOffset;
        const int aw = img.anchorWidth ? img.anchorWidth : img.width;
        const int left = x + img.xOffset - aw / 2, top = y + img.yOffset - img.anchorHeight;
        for (int j = 0; j < img.height; ++j)
            for (int i = 0; i < img.width; ++i)
                Put(left + i, top + j, img.pixels[static_cast<size_t>(j) * img.width + i], r);
    }

    bool IsImpact(const CDrawRecord* r) const {
        for (CShotImpact* s : m_Impacts)
            if (r->m_pObject == s) return true;
        return false;
    }

    int PixelsOf(const void* object, int32_t kind) const {
        int n = 0;
        for (const CDrawRecord* o : m_Owner)
            if (o && o->m_pObject == object && o->m_Kind == kind) ++n;
        return n;
    }

    void Present(const std::filesystem::path& png) {
        host::PaletteEntries pal{};
        const dq::Palette256& game = dq::gamePalette();
        for (int i = 0; i < 256; ++i) pal[static_cast<size_t>(i)] = {game[static_cast<size_t>(i)].r, game[static_cast<size_t>(i)].g, game[static_cast<size_t>(i)].b, 0};
        ASSERT_EQ(m_device->SetPaletteEntries(pal.data()), 1);
        ASSERT_EQ(m_device->CopyToSurface(m_device->GetBackBuffer(), m_Screen.data(), 0, 0, kW, kH), 1);
        ASSERT_EQ(m_device->Flip(), 1);
        ASSERT_TRUE(host::saveScreenshot(png.string()));
    }

    SessionPools m_Pools;  // the scene's tile effects, impacts and draw records
    CSpriteBank m_Bank;
    std::unique_ptr<city> m_City;
    std::vector<std::unique_ptr<Walker>> m_Walkers;
    std::map<const CMapObject*, Walker*> m_ByObject;
    std::vector<CShotImpact*> m_Impacts;
    std::vector<CTileEffect*> m_Effects;
    dq::DamageData m_Damage = dq::defaultDamage();
    std::vector<CDrawRecord*> m_List;
    std::vector<uint8_t> m_Screen;
    std::vector<const CDrawRecord*> m_Owner;
    int m_OriginX = 0, m_OriginY = 0;
};

TEST_F(StreetScene, PeopleStandOnTheStreetInDepthOrder) {
    // A street among buildings: the street tile with the most building tiles around it.
    int cx = -1, cy = -1, best = -1;
    std::vector<std::pair<int, int>> streets;
    for (int y = 30; y < 70; ++y)
        for (int x = 30; x < 70; ++x) {
            if (m_City->GetTile(x, y)->GetKind() != kTileStreet) continue;
            int buildings = 0, near = 0;
            for (int j = -3; j <= 3; ++j)
                for (int i = -3; i <= 3; ++i) {
                    const int k = m_City->GetTile(x + i, y + j)->GetKind();
                    if (k >= kTilePlot && k <= kTileCityLimit) ++buildings;
                    if (k == kTileStreet && std::abs(i) <= 1 && std::abs(j) <= 1) ++near;
                }
            if (near >= 5 && buildings > best) best = buildings, cx = x, cy = y;
        }
    ASSERT_GE(cx, 0);
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i)
            if (m_City->GetTile(cx + i, cy + j)->GetKind() == kTileStreet) streets.emplace_back(cx + i, cy + j);
    CentreOn(cx, cy);
    // Walking, standing, shooting and one fallen; looks from across the set.
    std::vector<Walker*> open;
    const struct {
        int sx, sy, look, animation, facing, frame;
    } people[] = {
        {30, 60, 0, 1, 0, 1},  {70, 30, 5, 0, 2, 0},  {60, 80, 10, 1, 6, 3}, {40, 40, 18, 2, 3, 0},
        {50, 50, 27, 1, 4, 2}, {20, 70, 33, 0, 7, 0}, {48, 48, 46, 2, 12, 1}, {60, 20, 62, 3, 1, 2},
        {30, 30, 90, 1, 5, 4},
    };
    for (size_t i = 0; i < std::size(people); ++i) {
        const auto& p = people[i];
        const auto [x, y] = streets[i % streets.size()];
        open.push_back(AddWalker(x, y, p.sx, p.sy, p.look % m_Bank.m_LookCount, p.animation, p.facing, p.frame));
    }
    ASSERT_GE(open.size(), 4u);
    auto* impact = new CShotImpact;
    m_Impacts.push_back(impact);
    CMapPos at;
    at.m_X = cx, at.m_Y = cy, at.m_SubX = 80, at.m_SubY = 70;
    ASSERT_EQ(impact->SetPosition(at), 1);

    // A fire on the roof of the nearest building in view.
    const CMapTile* burning = nullptr;
    for (int d = 1; d <= 3 && !burning; ++d)
        for (int j = -d; j <= d && !burning; ++j)
            for (int i = -d; i <= d && !burning; ++i) {
                const CMapTile* t = m_City->GetTile(cx + i, cy + j);
                if (BuildingHeight(t) && i - j >= -1) burning = t;  // not hidden behind the view's top edge
            }
    ASSERT_NE(burning, nullptr);
    std::vector<CTileEffect*> flames = {AddFlame(burning, 52, 44, -24, 0), AddFlame(burning, 44, 52, 6, 2),
                                        AddFlame(burning, 48, 48, 30, 4)};

    Collect(cx, cy, 6);
    SortList();
    DrawList();
    Present(m_folder.path() / "people_street.png");
    if (const char* keep = std::getenv("PEOPLE_STREET_PNG"))
        std::filesystem::copy_file(m_folder.path() / "people_street.png", keep,
                                   std::filesystem::copy_options::overwrite_existing);

    // People show with their shadows, but for those a building in front of them hides.
    int figures = 0, shadows = 0;
    for (Walker* w : open) {
        figures += PixelsOf(&w->entity, kDrawObject) > 60;
        shadows += PixelsOf(&w->entity, kDrawShadow) > 20;
    }
    EXPECT_GE(figures, 6);
    EXPECT_GE(shadows, 5);
    EXPECT_GT(PixelsOf(impact, kDrawObject), 20);
    int fire = 0;
    for (CTileEffect* e : flames) fire += PixelsOf(e, kDrawTileEffect);
    EXPECT_GT(fire, 100);
    // The street itself fills what nothing else covers.
    EXPECT_GT(PixelsOf(m_City->GetTile(cx, cy), kDrawStreet), 2000);
    EXPECT_EQ(std::count(m_Screen.begin(), m_Screen.end(), 0), 0) << FirstEmpty();
    ClearList();
}

TEST_F(StreetScene, ABuildingInFrontHidesThePersonBehindIt) {
    // The same person once in the open and once just behind a block's corner building.
    int bx = -1, by = -1;
    for (int y = 41; y < 60 && bx < 0; ++y)
        for (int x = 41; x < 60 && bx < 0; ++x) {
            const int k = m_City->GetTile(x, y)->GetKind();
            // A building tile whose neighbour behind (north-east on screen) is street.
            if (k >= kTilePlot && k <= kTileCivilian && m_City->GetTile(x + 1, y - 1)->GetKind() == kTileStreet)
                bx = x, by = y;
        }
    ASSERT_GE(bx, 0);
    CentreOn(bx, by);
    Walker* hidden = AddWalker(bx + 1, by - 1, 0, 95, 0, 0, 0, 0);
    Collect(bx, by, 5);
    SortList();
    DrawList();
    const int behind = PixelsOf(&hidden->entity, kDrawObject);
    ClearList();

    hidden->entity.RemoveFromTile();
    m_ByObject.clear();
    m_Walkers.clear();
    int sx = -1, sy = -1;
    for (int d = 2; d < 20 && sx < 0; ++d)
        if (m_City->GetTile(bx + d, by + d)->GetKind() == kTileStreet) sx = bx + d, sy = by + d;
    ASSERT_GE(sx, 0);
    Walker* shown = AddWalker(sx, sy, 48, 48, 0, 0, 0, 0);
    CentreOn(sx, sy);
    Collect(sx, sy, 5);
    SortList();
    DrawList();
    const int inTheOpen = PixelsOf(&shown->entity, kDrawObject);
    ClearList();
    EXPECT_GT(inTheOpen, 100);
    EXPECT_LT(behind, inTheOpen / 2);
}

// A city from the map builder, with its trams and parked traffic, seen round its bank.
TEST_F(StreetScene, ACityFromTheMapBuilder) {
    ASSERT_TRUE(dq::writeEconomy(m_folder.path(), dq::defaultEconomy()));
    host::setCurrentDirectory(m_folder.path().string());
    m_City->ResetLists();
    m_City->CreateCells();
    GameRandomSeed(4242);
    ASSERT_EQ(m_City->BuildMap("Data\\economics.txt"), 1);
    GiveEveryBuildingDoors(*m_City);
    m_City->PlaceTrams();
    m_City->PlaceTraffic(150);
    const CMapPos& bank = m_City->m_CivicSites[6];  // the bank's block
    const int cx = bank.m_X * 5 + 2, cy = bank.m_Y * 5 + 4;
    CentreOn(cx, cy);
    Collect(cx, cy, 9);
    SortList();
    DrawList();
    Present(m_folder.path() / "built_city.png");
    if (const char* keep = std::getenv("BUILT_CITY_PNG"))
        std::filesystem::copy_file(m_folder.path() / "built_city.png", keep,
                                   std::filesystem::copy_options::overwrite_existing);
    EXPECT_GT(PixelsOf(m_City->GetTile(bank.m_X * 5 + 2, bank.m_Y * 5 + 2), kDrawBuilding), 500);
    EXPECT_EQ(std::count(m_Screen.begin(), m_Screen.end(), 0), 0) << FirstEmpty();
    ClearList();

    // The whole map from above, three pixels a tile: river, parks, tram lines, railroad,
    // streets and the buildings by their kind.
    m_Screen.assign(static_cast<size_t>(kW) * kH, dq::pal::ramp(0, 2));
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x) {
            const int type = m_City->GetCell(x / 5, y / 5)->m_Type;
            CMapTile* t = m_City->GetTile(x, y);
            const int kind = t->GetKind();
            uint8_t c = dq::pal::ramp(15, 4);
            if (kind != kTileStreet) c = dq::pal::ramp(kind % 16, 10);
            else if (type >= 19 && type <= 24) c = dq::pal::ramp(9, 8);
            else if ((type >= 25 && type <= 33) || (type >= 62 && type <= 67)) c = dq::pal::ramp(2, 8);
            else if (type >= 34 && type <= 37) c = dq::pal::ramp(15, 9);
            else if (type >= 38 && type <= 41) c = dq::pal::ramp(4, 6);
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) m_Screen[static_cast<size_t>(y * 3 + j) * kW + x * 3 + i] = c;
        }
    Present(m_folder.path() / "built_city_map.png");
    if (const char* keep = std::getenv("BUILT_CITY_MAP_PNG"))
        std::filesystem::copy_file(m_folder.path() / "built_city_map.png", keep,
                                   std::filesystem::copy_options::overwrite_existing);
}

// A failing economy table stops the new city with its line drawn at the top left.
TEST_F(StreetScene, AFailingEconomyTableIsReportedOnTheScreen) {
    ASSERT_TRUE(dq::writeEconomy(m_folder.path(), dq::defaultEconomy()));
    std::filesystem::remove(m_folder.path() / "Data" / "Income Groups.txt");
    host::setCurrentDirectory(m_folder.path().string());
    host::PaletteEntries pal{};
    pal[200] = {255, 0, 0, 0};
    ASSERT_EQ(m_device->SetPaletteEntries(pal.data()), 1);
    ASSERT_EQ(m_device->FillRect(0, 0, kW, kH, 17), 1);
    m_City->ResetLists();
    m_City->CreateCells();
    host::headless::clearMessageBoxes();
    EXPECT_EQ(m_City->BuildMap("Data\\economics.txt"), 0);
    std::vector<uint8_t> expect(static_cast<size_t>(kW) * kH, 17);
    DrawGdiText(expect.data(), kW, kW, kH, 0, 0, "Error in creation of economic table", 200, 0);
    ASSERT_EQ(m_device->Flip(), 1);
    EXPECT_TRUE(host::headless::currentFrame().indices == expect);
    ASSERT_EQ(host::headless::messageBoxes().size(), 1u);
    EXPECT_EQ(host::headless::messageBoxes()[0].caption, "Error...");
}

}  // namespace
