// A whole city to draw: a temporary installation with the data the map views read (written by
// datakit's generators), the headless backend with a display device at the chosen screen size,
// the game's pools, and a city built by the map builder with its map graphics, people sprites
// and vehicle set loaded, then a few people, vehicles, a tile effect and a damaged building
// placed near a street crossing. Free of the test framework, so that the benchmarks draw the
// same city.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "city/city.h"
#include "datakit/generator.h"
#include "datakit/quellatro/palette.h"
#include "foundation/pools.h"
#include "host/display.h"
#include "host/files.h"
#include "host/headless.h"
#include "host/window.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "map/people.h"
#include "map/plot.h"
#include "map/street_tile.h"
#include "map/tile_effect.h"
#include "mapview/map_renderer.h"
#include "movement/vehicle_kinds.h"
#include "shell/display_device.h"
#include "shell/session.h"
#include "shell/shell_globals.h"
#include "ui/window.h"

class RenderWorld {
public:
    /// The data steps the map views and the map builder read.
    static bool WriteData(const std::filesystem::path& dir) {
        static const std::set<std::string> kSteps = {"economy_tables", "map_art",    "damage",        "people_sprites",
                                                     "vehicle_sprites", "vehicle_script", "world_tables", "city_data",
                                                     "people_tables",   "actions_txt",    "constants",    "street_names"};
        bool ok = true;
        for (const datakit::GeneratorStep& s : datakit::generatorSteps("quellatro"))
            if (kSteps.count(s.name)) ok = s.run(dir) && ok;
        return ok;
    }

    RenderWorld(int width, int height, uint32_t seed) {
        static std::atomic<int> serial{0};
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        m_Dir = std::filesystem::temp_directory_path() / ("q-render-" + std::to_string(std::random_device{}()) + "-" +
                                                          std::to_string(stamp) + "-" + std::to_string(serial++));
        std::filesystem::create_directories(m_Dir);
        host::setInstallDir(m_Dir.string());
        m_Session = std::make_unique<host::headless::Session>();
        host::WindowDesc desc;
        desc.title = "Quellatro";
        desc.proc = [](host::Window& w, uint32_t m, uintptr_t wp, intptr_t lp) { return host::defWindowProc(w, m, wp, lp); };
        m_Window = host::createWindow(desc);
        m_Device = std::make_unique<CDisplayDevice>();
        g_pDisplayDevice = m_Device.get();
        m_Ok = m_Window && m_Device->InitMode(m_Window, width, height) == 1 &&
               m_Device->SetResolution(width, height) == 1 && WriteData(m_Dir);
        host::PaletteEntries pal{};
        const datakit::quellatro::Palette256& game = datakit::quellatro::gamePalette();
        for (size_t i = 0; i < 256; ++i) pal[i] = {game[i].r, game[i].g, game[i].b, 0};
        m_Device->SetPaletteEntries(pal.data());
        PoolFreeAll();
        PreparePools();
        GameRandomSeed(seed);
        m_City = std::make_unique<city>(m_Window);
        g_pCity = m_City.get();
        m_City->m_MapInsets[0] = width == 640 ? 35 : 45;
        m_City->m_MapInsets[1] = width == 640 ? 35 : 10;
        m_Ok = m_Ok && m_City->LoadMapGraphics() && m_City->LoadSpriteDefinitions(0) && m_City->LoadMapLayerGraphics();
        m_City->CreateCells();
        m_Ok = m_Ok && m_City->BuildMap("Data\\economics.txt");
    }

    ~RenderWorld() {
        m_City.reset();
        g_pCity = nullptr;
        PoolFreeAll();
        g_pDisplayDevice = nullptr;
        m_Device.reset();
        if (m_Window) host::destroyWindow(m_Window);
        m_Session.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_Dir, ec);
    }
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    bool ok() const { return m_Ok; }
    city& world() { return *m_City; }
    CDisplayDevice& device() { return *m_Device; }
    host::Window* window() const { return m_Window; }
    const std::filesystem::path& dir() const { return m_Dir; }

    /// The street crossing nearest the map's centre with building blocks around it.
    CMapPos Centre() const {
        for (int r = 0; r < 60; ++r)
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const int x = 100 + dx * 1, y = 80 + dy * 1;
                    if (x % 5 || y % 5) continue;
                    CMapTile* t = m_City->GetTile(x, y);
                    CMapCell* cell = m_City->GetCell(x / 5, y / 5);
                    if (t && t->GetKind() == kTileStreet && cell && cell->m_BuildingCount > 0)
                        return CMapPos(int16_t(x), int16_t(y), 48, 48);
                }
        return CMapPos(100, 80, 48, 48);
    }

    /// People, vehicles, a tile effect and a damaged building around the centre.
    void Populate() {
        const CMapPos c = Centre();
        static const int kLooks[] = {0, 5, 9, 14, 18, 22, 27, 2};
        int n = 0;
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx) {
                CMapTile* t = m_City->GetTile(c.m_X + dx, c.m_Y + dy);
                if (!t || t->GetKind() != kTileStreet || (dx * 7 + dy * 3) % 4) continue;
                CPerson* p = n % 5 == 4 ? static_cast<CPerson*>(new CGangster) : new CPerson;
                if (n % 5 != 4) p->m_Kind = static_cast<uint8_t>(16 + n % 3);
                p->m_Id = 1000 + n;
                p->m_AnimSet = static_cast<int16_t>(kLooks[n % 8]);
                p->m_AnimEntry = static_cast<uint8_t>(n % 2 ? 1 : 0);
                p->m_Anim = static_cast<uint8_t>(n % 8);
                p->m_Anim2 = static_cast<uint8_t>((n + 4) % 8);
                p->m_Frame = static_cast<uint8_t>(n % 3);
                if (auto* g = dynamic_cast<CGangster*>(p)) g->m_dwMemberFlags.Unpack(static_cast<uint32_t>(n % 2));
                p->SetPosition(CMapPos(t->m_X, t->m_Y, int8_t(20 + (n * 17) % 56), int8_t(30 + (n * 29) % 40)));
                m_City->m_Civilians.AddUnique(p);
                ++n;
            }
        // Cars and a truck parked along the streets near the centre.
        const CMapPos at[] = {CMapPos(int16_t(c.m_X + 1), c.m_Y, 48, 48), CMapPos(c.m_X, int16_t(c.m_Y + 2), 48, 48),
                              CMapPos(int16_t(c.m_X - 2), c.m_Y, 48, 48)};
        for (int i = 0; i < 3; ++i) {
            auto* car = new CCar;
            car->PlaceParked(static_cast<uint8_t>(i), at[i]);
            m_City->m_Cars.AddUnique(car);
        }
        auto* truck = new CTruck;
        truck->PlaceParked(CMapPos(c.m_X, int16_t(c.m_Y - 2), 48, 48));
        m_City->m_Trucks.AddUnique(truck);
        // A damaged building in the block behind the crossing (whole in the normal view), with
        // flames at its front.
        for (int dy = -2; dy >= -4 && !m_Damaged; --dy)
            for (int dx = 1; dx <= 3 && !m_Damaged; ++dx) {
                auto* plot = dynamic_cast<CPlot*>(m_City->GetTile(c.m_X + dx, c.m_Y + dy));
                if (!plot || plot->GetGraphics()->GetLayerCount() < 2) continue;
                plot->SetDamageLevel(1);
                plot->SetShowingDamage(1);
                m_Damaged = plot;
            }
        if (m_Damaged) {
            static const int kFlames[3][4] = {{40, 56, -20, 12}, {44, 52, 8, 30}, {36, 60, 28, 20}};
            for (const auto& f : kFlames) {
                auto* e = new CTileEffect;
                e->m_AnimSet = 0;
                e->m_Frame = static_cast<uint8_t>(f[3] % 5);
                e->m_Serial = ++g_TileEffectSerial;
                e->m_XOffset = f[2];
                e->m_YOffset = f[3];
                e->SetPosition(CMapPos(m_Damaged->m_X, m_Damaged->m_Y, int8_t(f[0]), int8_t(f[1])));
                m_City->m_TileEffects.AddUnique(e);
            }
        }
    }

    /// The view origin that centres a map point in a view of that size.
    static void OriginFor(const CMapPos& p, int w, int h, int turned, int32_t* a, int32_t* b) {
        const int32_t mx = p.m_X * 96 + p.m_SubX, my = p.m_Y * 96 + p.m_SubY;
        if (!turned) {
            *a = mx + my - w / 2;
            *b = (my - mx) / 2 - 48 - h / 2;
        } else {
            *a = mx + my + w / 2;
            *b = (my - mx) / 2 + 144 + h / 2;
        }
    }

    /// Redraws a whole screen of the main map centred on a point.
    void DrawScreen(const CMapPos& centre, int turned) {
        const int w = ScreenWidth, h = ScreenHeight;
        int32_t a = 0, b = 0;
        OriginFor(centre, w, h, turned, &a, &b);
        CRegion region;
        region.Set(host::Rect{0, 0, w, h});
        m_City->RedrawMapRegion(a, b, 0, 0, w, h, &region, 1, turned);
    }

    /// The back buffer's pixels, row by row.
    std::vector<uint8_t> Screen() {
        host::Surface* s = m_Device->GetBackBuffer();
        std::vector<uint8_t> px(size_t(s->width()) * s->height());
        host::LockedRect r;
        if (s->lock(nullptr, r) != host::DisplayResult::Ok) return px;
        for (uint32_t y = 0; y < s->height(); ++y)
            std::copy(r.bits + ptrdiff_t(y) * r.pitch, r.bits + ptrdiff_t(y) * r.pitch + s->width(),
                      px.begin() + ptrdiff_t(y) * s->width());
        s->unlock();
        return px;
    }

    CPlot* m_Damaged = nullptr;

private:
    std::filesystem::path m_Dir;
    std::unique_ptr<host::headless::Session> m_Session;
    host::Window* m_Window = nullptr;
    std::unique_ptr<CDisplayDevice> m_Device;
    std::unique_ptr<city> m_City;
    bool m_Ok = false;
};
