// Face databases and portraits: the default sets load and damaged ones are refused; the
// portrait categories by kind; composition pinned by golden hashes, seeded by id and city, the
// newspaper and menu variants; the cache's sharing, separation and trim; the part files opened
// once; the rebuild after a lost surface; a gallery of screens when UI_SCREENSHOT_DIR is set.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "city/city.h"
#include "datakit/generator.h"
#include "datakit/quellatro/people_tables.h"
#include "host/clock.h"
#include "host/files.h"
#include "host/headless.h"
#include "host/window.h"
#include "map/building.h"
#include "map/map_cell.h"
#include "map/people.h"
#include "screens/face_set.h"
#include "screens/portrait.h"
#include "shell/app_main.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"
#include "ui/window_manager.h"
#include "../../ui/tests/ui_fixture.h"

namespace dq = datakit::quellatro;

namespace {

// The trailing backslash is needed: the tests append file names straight to these prefixes, so
// k640 followed by "Heads.dat" has to give a full path.
constexpr const char* k640 = "graphics\\Interface\\640\\";
constexpr const char* k800 = "graphics\\Interface\\800\\";
constexpr const char* kMenu = "graphics\\Menu\\";

// Fixture that gives each test an open window and a loaded 640 face set. The set is built on
// m_window, so it is made after the base SetUp and dropped before the base TearDown. Tests that
// need a city put one on their own stack and point g_pCity at it.
class Portraits : public UiScreen {
protected:
    void SetUp() override {
        UiScreen::SetUp();
        LoadSet();
    }
    void TearDown() override {
        m_set.reset();
        // A test's city is a local that is already destroyed by now, so the global pointer must
        // not outlive the test.
        g_pCity = nullptr;
        UiScreen::TearDown();
    }
    // The assertion only leaves this function. A failure during SetUp makes gtest skip the test
    // body, but the gallery test calls this from its body, which would carry on.
    void LoadSet() {
        m_set = std::make_unique<CFaceSet>(m_window);
        ASSERT_EQ(m_set->Load((std::string(k640) + "Heads.dat").c_str(), k640, 64, 64), 1);
    }
    /// A person of a kind with an id and face bits: head, hair, eyes, nose, mouth.
    template <typename T = CEntity>
    std::unique_ptr<T> Person(int kind, int32_t id, int head, int hair = 0, int eyes = 0, int nose = 0, int mouth = 0) {
        auto p = std::make_unique<T>();
        p->m_Kind = kind;
        p->m_Id = id;
        // Packs the face into one word: head in bits 0 to 5, hair in 6 and 7, eyes in 8 to 10,
        // nose in 11, mouth from 12 up. Head 4, hair 1, eyes 2, nose 0, mouth 2 gives 4 + 64 + 512
        // + 0 + 8192 = 8772. Nothing is masked, so a value too wide for its field would spill into
        // the next one.
        p->m_Status = static_cast<uint32_t>(head | hair << 6 | eyes << 8 | nose << 11 | mouth << 12);
        return p;
    }
    // Copies a portrait's surface out as one byte per pixel. A null portrait, a missing surface or
    // a failed lock gives an empty vector, which the lost-surface test uses as its sign that the
    // surface is gone.
    static std::vector<uint8_t> Pixels(CPortrait* p) {
        std::vector<uint8_t> out;
        host::LockedRect r;
        if (!p || !p->m_pSurface || p->m_pSurface->lock(nullptr, r) != host::DisplayResult::Ok) return out;
        // Rows lie pitch bytes apart but only width bytes of each are copied, so padding at the
        // row ends never reaches a hash or a comparison.
        for (uint32_t y = 0; y < p->m_pSurface->height(); ++y)
            out.insert(out.end(), r.bits + static_cast<ptrdiff_t>(y) * r.pitch,
                       r.bits + static_cast<ptrdiff_t>(y) * r.pitch + p->m_pSurface->width());
        p->m_pSurface->unlock();
        return out;
    }
    // 32-bit FNV-1a: xor the byte in, then multiply, with the product wrapping modulo 2^32. The
    // result depends on the order of the bytes as well as their values, so a shifted picture
    // hashes differently too.
    static uint32_t Hash(const std::vector<uint8_t>& bytes) {
        uint32_t h = 2166136261u;
        for (uint8_t b : bytes) h = (h ^ b) * 16777619u;
        return h;
    }

    /// A business building of a type on tile (x, y) of the city's map (made on first use),
    /// its record dressing the owners in a portrait category.
    static void Business(city& world, int x, int y, int type, int category) {
        // Cells are made only when there are none, so several calls on one city put their
        // buildings on the same map.
        if (!world.m_ppCells) world.CreateCells();
        CEconomyTables& e = world.m_Economy;
        // Grows the table until the type is a valid index and keeps the count in step with it:
        // type 1 on an empty table leaves two records. The sign is tested first because a negative
        // type cast to size_t would become a huge index.
        if (type >= 0 && static_cast<size_t>(type) >= e.m_Records.size()) {
            e.m_Records.resize(static_cast<size_t>(type) + 1);
            e.m_nRecordCount = static_cast<int32_t>(e.m_Records.size());
        }
        if (type >= 0) e.m_Records[static_cast<size_t>(type)].m_bPortraitGroup = static_cast<uint8_t>(category);
        // Cells are 5 by 5 tiles: tile (12, 7) is in cell (2, 1) at position (2, 2). The slot is
        // taken by reference so that the old tile can be freed and the new building stored in its
        // place; the building is not deleted here.
        CMapTile*& slot = world.GetCell(x / 5, y / 5)->At(x % 5, y % 5);
        delete slot;
        auto* b = new CBuilding;
        b->m_X = static_cast<uint8_t>(x);
        b->m_Y = static_cast<uint8_t>(y);
        // A negative type gives a business of type 99 and adds no record for it, which is how the
        // tests get a building whose type has no entry in the table.
        b->SetBusinessType(type < 0 ? 99 : type);
        slot = b;
    }

    std::unique_ptr<CFaceSet> m_set;
};

TEST_F(Portraits, EveryDefaultSetLoadsWhole) {
    struct Case {
        std::string file, folder;
        int size, costumes;
    };
    const Case cases[] = {{std::string(k640) + "Heads.dat", k640, 64, 22},
                          {std::string(k640) + "Hatless Heads.dat", k640, 64, 22},
                          {std::string(k800) + "Heads.dat", k800, 80, 22},
                          {std::string(k800) + "Hatless Heads.dat", k800, 80, 22},
                          {std::string(kMenu) + "Heads.dat", kMenu, 64, 20}};
    for (const Case& c : cases) {
        // A fresh set for each file, so the counts below can only come from this load.
        CFaceSet set(m_window);
        ASSERT_EQ(set.Load(c.file.c_str(), c.folder.c_str(), c.size, c.size), 1) << c.file;
        EXPECT_EQ(set.m_nHeadGroupCount, 16);
        EXPECT_EQ(set.m_nHeadCount, 51);
        EXPECT_EQ(set.m_HeadTables.m_nLayoutCount, c.costumes);
        // Both sexes need at least one head in each group: the gallery picks a head by remainder
        // over the list's size, and an empty list would mean dividing by zero.
        for (int g = 0; g < 16; ++g)
            for (int sex = 0; sex < 2; ++sex) EXPECT_FALSE(set.GetHeadGroup(g)->m_Heads[sex].empty()) << g;
    }
}

TEST_F(Portraits, ADatabaseThatDoesNotHoldIsRefused) {
    // Each case breaks one rule of an otherwise good database. Several sit just past a limit: 51
    // is the first index beyond heads 0 to 50, and a fifth hair option would not fit the two bits
    // a person's face word has for hair.
    struct Case {
        const char* what;
        void (*damage)(dq::HeadsData&);
    } cases[] = {
        {"ten costume lists", [](dq::HeadsData& d) { d.headSets[1].pop_back(); }},
        {"an empty costume list", [](dq::HeadsData& d) { d.headSets[0][4].clear(); }},
        {"a costume index past the costumes", [](dq::HeadsData& d) { d.headSets[0][2].push_back(99); }},
        {"a name index past the names", [](dq::HeadsData& d) { d.layouts[3].parts[0].images[1] = 500; }},
        {"21 random parts", [](dq::HeadsData& d) { d.layouts[2].parts.resize(21, d.layouts[2].parts[0]); }},
        {"a part without options", [](dq::HeadsData& d) { d.layouts[2].parts[1] = {}; }},
        {"five hair options", [](dq::HeadsData& d) { d.heads[3].optionCounts[4] = 5; }},
        {"a head past the heads", [](dq::HeadsData& d) { d.headGroups[5].heads[1].push_back(51); }},
        {"a head's costume-list set past the sets", [](dq::HeadsData& d) { d.heads[0].headSet = 2; }},
        {"a frame base the features overflow", [](dq::HeadsData& d) { d.heads[4].frameBases[5] = INT32_MAX - 2; }},
        {"no mouths", [](dq::HeadsData& d) { d.heads[6].optionCounts[5] = 0; }},
        {"201 part files",
         [](dq::HeadsData& d) {
             // No costume refers to the added names, so it is their number alone that gets the
             // database refused.
             for (int i = 0; i < 150; ++i) d.imageNames.push_back("extra" + std::to_string(i) + ".spr");
         }},
    };
    const std::string file = std::string(k640) + "Damaged Heads.dat";
    for (const Case& c : cases) {
        // Starts again from the default data every time, so damage does not pile up and a refusal
        // can be put down to the one case.
        dq::HeadsData d = dq::defaultHeads();
        c.damage(d);
        const std::vector<uint8_t> bytes = dq::headsBytes(d);
        ASSERT_TRUE(host::writeFileAtomic(file, bytes.data(), bytes.size()));
        CFaceSet set(m_window);
        EXPECT_EQ(set.Load(file.c_str(), k640, 64, 64), 0) << c.what;
        // A refused load must also leave nothing half filled: no heads are counted and a group
        // lookup gives null.
        EXPECT_EQ(set.m_nHeadCount, 0) << c.what;
        EXPECT_EQ(set.GetHeadGroup(0), nullptr) << c.what;
    }
}

// A short fuzz run over both readers, under the sanitizers: damaged databases load or are
// refused, and whatever loads composes; damaged part files draw or are refused.
TEST_F(Portraits, DamagedDatabasesAndPartFilesStayInBounds) {
    // The seed is fixed and the standard defines this generator's output, so a failing round comes
    // back on the next run.
    std::mt19937 random(44);
    // The bytes are taken by value, so the good database stays whole and each round is one act of
    // damage away from it.
    const auto damage = [&](std::vector<uint8_t> bytes) {
        switch (random() % 3) {
            case 0:  // a few bytes anywhere
                for (int i = 0, n = 1 + static_cast<int>(random() % 4); i < n; ++i)
                    bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
                break;
            case 1:  // a count or index made large or negative
                // Picks an aligned four-byte word and overwrites its last byte, the highest one in
                // little-endian order: 0x80 makes the number negative, 0x7F very large. Word 10,
                // for example, has byte 43 changed.
                bytes[(random() % (bytes.size() / 4)) * 4 + 3] = random() % 2 ? 0x80 : 0x7F;
                break;
            default:  // cut short
                bytes.resize(random() % bytes.size());
                break;
        }
        return bytes;
    };
    const std::vector<uint8_t> heads = dq::headsBytes(dq::defaultHeads());
    const std::string file = std::string(k640) + "Fuzzed Heads.dat";
    int loaded = 0;
    for (int round = 0; round < 150; ++round) {
        const std::vector<uint8_t> bytes = damage(heads);
        ASSERT_TRUE(host::writeFileAtomic(file, bytes.data(), bytes.size()));
        CFaceSet set(m_window);
        // Refusal is a proper outcome here; only a database that loads goes on to be composed
        // from.
        if (set.Load(file.c_str(), k640, 64, 64) != 1) continue;
        ++loaded;
        for (int32_t id = 0; id < 4; ++id) {
            // Gives kinds 15, 22, 29 and 36 with heads 0, 9, 18 and 27, so the damaged tables are
            // read at scattered places rather than just at their start.
            auto p = Person(15 + id * 7, id, id * 9, id % 4, id, id % 2, id * 2);
            set.ReleasePortrait(set.AcquirePortrait(p.get()));
            set.ReleasePortrait(set.AcquirePortraitAlt(p.get()));
            set.ReleasePortrait(set.AcquireBitmapPortrait(p.get(), nullptr));
        }
    }
    // Without this the test could pass with every database refused and no portrait ever composed.
    EXPECT_GT(loaded, 0) << "some damage leaves a database that holds";

    std::vector<uint8_t> part;
    ASSERT_TRUE(host::readWholeFile(std::string(k640) + "Faces\\cop.spr", part));
    const std::string partFile = std::string(k640) + "Faces\\fuzzed.spr";
    for (int round = 0; round < 150; ++round) {
        std::vector<uint8_t> bytes = part;
        // Mostly the header and the sprite entries, where the sizes and offsets are.
        for (int i = 0, n = 1 + static_cast<int>(random() % 3); i < n; ++i)
            bytes[random() % std::min<size_t>(bytes.size(), 4 + 16 * 7)] = static_cast<uint8_t>(random());
        // Every fifth round, 30 of the 150, also cuts the file short after its bytes were changed.
        if (round % 5 == 0) bytes.resize(random() % bytes.size());
        ASSERT_TRUE(host::writeFileAtomic(partFile, bytes.data(), bytes.size()));
        CFaceSet set(m_window);
        // The result is ignored because there is no such database and none is needed: the part
        // file is named in the draw call. This call is still where the set is told the folder and
        // the portrait size.
        set.Load("missing.dat", k640, 64, 64);
        std::vector<uint8_t> canvas(64 * 64);
        // cop.spr has frames 0 to 6, so -1 to 8 reaches past both ends. Drawing at (-3, 2) starts
        // outside the canvas, which is exactly 64 by 64 bytes, so a missing clip would write or
        // read beyond it.
        for (int frame = -1; frame < 9; ++frame) set.DrawPartToMemory(canvas.data(), -3, 2, "fuzzed.spr", frame);
    }
}

TEST_F(Portraits, TheCategoryFollowsTheKind) {
    struct Case {
        int kind;
        int32_t id;
        int standard, newspaper;
    };
    // -1 means no category. Kind 36 is the one row where the two variants differ: 6 in the
    // standard portrait, none in the newspaper. Kind 15 gets 6 here because no business has been
    // placed for it; the test of owners covers the rest.
    const Case cases[] = {{16, 1, 6, 6},   {17, 1, 4, 4},   {34, 1, 9, 9},  {21, 1, 3, 3},   {32, 1, 3, 3},
                          {24, 1, 8, 8},   {35, 1, 10, 10}, {31, 1, 0, 0},  {28, 2, 1, 1},   {29, 3, 2, 2},
                          {36, 1, 6, -1},  {23, 1, -1, -1}, {14, 1, -1, -1}, {37, 1, -1, -1}, {15, 1, 6, 6}};
    for (const Case& c : cases) {
        auto p = Person(c.kind, c.id, 0);
        EXPECT_EQ(PortraitCategory(p.get(), false), c.standard) << c.kind;
        EXPECT_EQ(PortraitCategory(p.get(), true), c.newspaper) << c.kind;
    }
    // The same kind and id gave category 2 in the table above, so the change to 3 comes from the
    // flag alone.
    auto hood = Person<CHood>(29, 3, 0);
    hood->m_dwMemberFlags.m_bPresetCharacter = 1;
    EXPECT_EQ(PortraitCategory(hood.get(), false), 3) << "a preset character";
}

TEST_F(Portraits, TheBackAndHeadLayersCountsAreNotRead) {
    // Zero and nine options are accepted for these two layers, whereas the refusal test above has
    // five hair options and zero mouths turned down.
    dq::HeadsData d = dq::defaultHeads();
    d.heads[0].optionCounts[kLayerBack] = 0;
    d.heads[1].optionCounts[kLayerHead] = 9;
    const std::string file = std::string(k640) + "Loose Heads.dat";
    const std::vector<uint8_t> bytes = dq::headsBytes(d);
    ASSERT_TRUE(host::writeFileAtomic(file, bytes.data(), bytes.size()));
    CFaceSet set(m_window);
    EXPECT_EQ(set.Load(file.c_str(), k640, 64, 64), 1);
}

TEST_F(Portraits, AnOwnerDressesForTheBusinessOnHisHomeTile) {
    city world;
    g_pCity = &world;
    Business(world, 12, 7, 1, 7);
    Business(world, 13, 7, 2, 200);  // past every costume list
    Business(world, 14, 7, -1, 0);   // a business type without a record
    struct Case {
        int x, y, category;
        const char* what;
    };
    // The last three rows are the ways to have no record to go by, and they all end in category 6.
    // Home coordinates are single bytes, so 250 can be stored even though it lies off the map.
    const Case cases[] = {{12, 7, 7, "the record's category"},
                          {13, 7, 200, "the record's byte as it stands"},
                          {14, 7, 6, "no record"},
                          {3, 3, 6, "no building"},
                          {250, 3, 6, "off the map"}};
    for (const Case& c : cases) {
        auto owner = Person(15, 40 + c.x, 2);
        owner->m_HomeX = static_cast<uint8_t>(c.x);
        owner->m_HomeY = static_cast<uint8_t>(c.y);
        EXPECT_EQ(PortraitCategory(owner.get(), false), c.category) << c.what;
        CPortrait p;
        p.Compose(m_window, owner.get(), m_set.get());
        // The head's costume-list set, list by category (plain clothes past the lists).
        const CHeadSet& lists = m_set->m_HeadTables.m_HeadSets[size_t(m_set->GetHead(2)->m_nHeadSet)];
        // Category 7 uses list 7; category 200 is past the lists, so list 6 is expected instead,
        // although PortraitCategory still reports 200.
        const std::vector<int32_t>& open = lists.m_Lists[size_t(c.category < lists.m_nCount ? c.category : 6)].m_Values;
        // Which costume is drawn from the list is left open; it only has to be in the list, and
        // there just once.
        EXPECT_EQ(std::count(open.begin(), open.end(), p.m_nCostume), 1) << c.what;
    }
}

TEST_F(Portraits, TheGeneratorAndTheGoldenPictures) {
    // 41 and 18467 are the first two values of the Microsoft C runtime's rand() from seed 1.
    // Costumes and random parts are drawn from such a sequence, so this check helps tell a changed
    // generator from changed drawing when the hashes below fail.
    CPortraitRandom r(1);
    EXPECT_EQ(r.Next(), 41);
    EXPECT_EQ(r.Next(), 18467);
    city world;
    g_pCity = &world;
    // Dress depends on the city's seed, so the hashes hold for this value only.
    world.m_FaceSeed = static_cast<int32_t>(1000);
    struct Case {
        int kind;
        int32_t id;
        int head, hair, eyes, nose, mouth;
        uint32_t hash;
    };
    const Case cases[] = {
        {31, 101, 4, 1, 2, 0, 2, 2255570494u}, {17, 202, 20, 0, 3, 0, 1, 1753130605u}, {29, 303, 33, 1, 0, 1, 0, 2348752070u},
    };
    for (const Case& c : cases) {
        auto p = Person(c.kind, c.id, c.head, c.hair, c.eyes, c.nose, c.mouth);
        CPortrait* portrait = m_set->AcquirePortrait(p.get());
        ASSERT_NE(portrait, nullptr);
        const std::vector<uint8_t> px = Pixels(portrait);
        ASSERT_EQ(px.size(), 64u * 64u);
        // More than half of the 4096 pixels must be non-zero, so a blank or half-drawn picture is
        // caught even if its hash were taken over as the new golden value.
        size_t drawn = 0;
        for (uint8_t v : px) drawn += v != 0;
        EXPECT_GT(drawn, 64u * 64u / 2) << "a whole face on its back";
        EXPECT_EQ(Hash(px), c.hash) << c.kind << " " << c.id;
        m_set->ReleasePortrait(portrait);
    }
}

TEST_F(Portraits, AnotherCityDressesTheSameFaceDifferently) {
    city world;
    g_pCity = &world;
    auto p = Person(28, 4242, 7, 1, 3, 1, 2);
    world.m_FaceSeed = static_cast<int32_t>(11);
    CPortrait a;
    a.Compose(m_window, p.get(), m_set.get());
    CPortrait menuA;
    menuA.ComposeBitmap(p.get(), m_set.get(), nullptr);
    // Two seeds may happen to draw the same dress, so one difference among the four is enough. The
    // face itself must match for every seed.
    bool differs = false;
    for (uint32_t seed : {12u, 99u, 123456u, 777u}) {
        world.m_FaceSeed = static_cast<int32_t>(seed);
        CPortrait b;
        b.Compose(m_window, p.get(), m_set.get());
        EXPECT_EQ(b.m_nHead, a.m_nHead);
        EXPECT_EQ(b.m_nHair, a.m_nHair);
        EXPECT_EQ(b.m_nEyes, a.m_nEyes);
        EXPECT_EQ(b.m_nNose, a.m_nNose);
        EXPECT_EQ(b.m_nMouth, a.m_nMouth);
        differs = differs || b.m_nCostume != a.m_nCostume ||
                  !std::equal(std::begin(a.m_anRandomChoices), std::end(a.m_anRandomChoices), b.m_anRandomChoices);
        CPortrait menuB;
        menuB.ComposeBitmap(p.get(), m_set.get(), nullptr);
        EXPECT_EQ(menuB.m_nCostume, menuA.m_nCostume);
        EXPECT_EQ(Pixels(&menuB), Pixels(&menuA)) << "the menu's portrait ignores the city";
    }
    EXPECT_TRUE(differs);
}

TEST_F(Portraits, TheCacheSharesSeparatesAndTrims) {
    auto p = Person(31, 1, 4);
    CPortrait* a = m_set->AcquirePortrait(p.get());
    EXPECT_EQ(m_set->AcquirePortrait(p.get()), a);
    EXPECT_EQ(a->m_nReferences, 2);
    // A newcomer with the id takes the portrait over; the old object is not read.
    auto promoted = Person(31, 1, 9);
    // The old person is freed while the newcomer already exists, so the two have different
    // addresses and a cache that still read the old object would touch freed memory.
    p.reset();
    EXPECT_EQ(m_set->AcquirePortrait(promoted.get()), a);
    EXPECT_EQ(a->m_pPerson, promoted.get());
    EXPECT_EQ(a->m_nReferences, 3);
    CPortrait* news = m_set->AcquirePortraitAlt(promoted.get());
    EXPECT_NE(news, a);
    EXPECT_EQ(news->m_bFlags & CPortrait::kNewspaper, CPortrait::kNewspaper);
    EXPECT_EQ(m_set->AcquirePortraitAlt(promoted.get()), news);
    CPortrait* m1 = m_set->AcquireBitmapPortrait(promoted.get(), nullptr);
    CPortrait* m2 = m_set->AcquireBitmapPortrait(promoted.get(), nullptr);
    EXPECT_NE(m1, m2) << "menu requests always compose";
    // Three for the standard portrait, two for the newspaper one and one for each menu portrait:
    // seven.
    EXPECT_EQ(m_set->TotalReferences(), 3 + 2 + 1 + 1);
    for (int i = 0; i < 3; ++i) m_set->ReleasePortrait(a);
    m_set->ReleasePortrait(m1);
    EXPECT_EQ(m_set->Cache().size(), 4u) << "unreferenced portraits stay cached";
    EXPECT_EQ(m_set->AcquirePortrait(promoted.get()), a) << "and are taken up again";
    m_set->ReleasePortrait(a);

    // 24 cached: a release keeps every unreferenced one; 25: the release drops all of them.
    std::vector<std::unique_ptr<CEntity>> people;
    std::vector<CPortrait*> held;
    // Four portraits are cached at this point, so the loop adds 20 people, with ids 100 to 119.
    while (m_set->Cache().size() < 24) {
        people.push_back(Person(16, 100 + static_cast<int32_t>(people.size()), 2));
        held.push_back(m_set->AcquirePortrait(people.back().get()));
    }
    m_set->ReleasePortrait(held.back());
    EXPECT_EQ(m_set->Cache().size(), 24u);
    people.push_back(Person(16, 999, 2));
    CPortrait* last = m_set->AcquirePortrait(people.back().get());
    EXPECT_EQ(m_set->Cache().size(), 25u);
    // Acquiring the 25th did not trim; this release does. The four without references go, leaving
    // 21: news, m2, `last` and the 18 people still held.
    m_set->ReleasePortrait(held.front());
    // Gone: a, m1, held's first and last; kept: news, m2, the other 22 held and `last`.
    EXPECT_EQ(m_set->Cache().size(), 25u - 4u);
    EXPECT_EQ(std::count(m_set->Cache().begin(), m_set->Cache().end(), last), 1);
    // Freeing the cache keeps what is held (news, m2, 22 held, `last`): a window drawing it
    // may stay open across the switch to the map.
    m_set->FreePortraits();
    EXPECT_EQ(m_set->Cache().size(), 25u - 4u);
    // Skips the first and last entries, which were released above; releasing them again would use
    // portraits that are already gone.
    for (size_t i = 1; i + 1 < held.size(); ++i) m_set->ReleasePortrait(held[i]);
    for (CPortrait* p : {news, m2, last}) m_set->ReleasePortrait(p);
    // news was acquired twice, so it needs a second release. With 21 portraits cached these
    // releases do not trim, which keeps the pointer valid until here.
    m_set->ReleasePortrait(news);
    m_set->FreePortraits();
    EXPECT_TRUE(m_set->Cache().empty()) << "and drops it once released";
    // An object whose address now holds another id (a freed person's memory reused) is
    // somebody else: a portrait of its own.
    auto reused = Person(31, 7, 4);
    CPortrait* first = m_set->AcquirePortrait(reused.get());
    // The address stays the same and only the id changes, so matching on the pointer alone would
    // hand back the first person's portrait.
    reused->m_Id = 8;
    CPortrait* second = m_set->AcquirePortrait(reused.get());
    EXPECT_NE(second, first);
    EXPECT_EQ(second->m_nPersonId, 8);
    m_set->ReleasePortrait(first);
    m_set->ReleasePortrait(second);
}

TEST_F(Portraits, PartFilesOpenOnceAndStaySorted) {
    std::vector<std::unique_ptr<CEntity>> people;
    // Steps of 7 modulo 36 visit all 36 heads before repeating, and the kinds run from 16 to 35,
    // so many part files are asked for, and often more than once.
    for (int i = 0; i < 40; ++i) {
        people.push_back(Person(16 + i % 20, 500 + i, (i * 7) % 36, i % 2, i % 4, i % 2, i % 3));
        m_set->ReleasePortrait(m_set->AcquirePortrait(people.back().get()));
    }
    const auto& files = m_set->PartFiles();
    ASSERT_GT(files.size(), 10u);
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(files[i].m_nOpens, 1) << files[i].m_Name;
        if (i) {
            // Strictly less, so this rules out the same name appearing twice as well as a wrong
            // order.
            EXPECT_LT(files[i - 1].m_Name, files[i].m_Name);
        }
    }
    uint8_t canvas[64 * 64] = {};
    EXPECT_EQ(m_set->DrawPartToMemory(canvas, 0, 0, "cop.spr", 7), 0) << "a frame past the file's sprites";
    EXPECT_EQ(m_set->DrawPartToMemory(canvas, 0, 0, "missing.spr", 0), 0);
    EXPECT_EQ(m_set->DrawPartToMemory(canvas, 0, 0, "cop.spr", 6), 1);
}

TEST_F(Portraits, APortraitOfNoCategoryWearsPlainClothes) {
    auto p = Person(23, 5, 1);
    CPortrait* portrait = m_set->AcquirePortrait(p.get());
    ASSERT_GE(portrait->m_nCostume, 0);
    const std::string& file = m_set->m_HeadTables.m_ImageNames[static_cast<size_t>(
        m_set->m_HeadTables.m_Layouts[static_cast<size_t>(portrait->m_nCostume)].m_Images[0][0])];
    EXPECT_TRUE(file == "Casual.spr" || file == "poor.spr" || file == "over.spr") << file;
    // 60 fits the six head bits but is past the 51 heads. The caller still gets a portrait, with
    // costume -1 to show that nothing was chosen.
    auto bad = Person(31, 6, 60);  // no such head
    CPortrait* none = m_set->AcquirePortrait(bad.get());
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->m_nCostume, -1);
}

TEST_F(Portraits, ALostSurfaceIsRebuiltIntoTheSamePicture) {
    auto p = Person(28, 77, 12, 1, 2, 0, 1);
    CPortrait* standard = m_set->AcquirePortrait(p.get());
    CPortrait* news = m_set->AcquirePortraitAlt(p.get());
    const std::vector<uint8_t> a = Pixels(standard), b = Pixels(news);
    // Colour 0 has to be one of the tones as well, since the newspaper portrait's first pixel is
    // expected to be 0 below.
    const std::set<uint8_t> tones(std::begin(NewspaperToneTable), std::end(NewspaperToneTable));
    for (uint8_t v : b) EXPECT_EQ(tones.count(v), 1u) << "only newspaper tones";
    ASSERT_EQ(a.size(), b.size());
    EXPECT_NE(a[0], 0) << "the standard portrait stands on its back";
    EXPECT_EQ(b[0], 0) << "the newspaper's has none: the colour fill shows";
    host::headless::loseSurfaces();
    EXPECT_TRUE(Pixels(standard).empty());
    // The same portrait objects are refilled, so pointers held by callers stay good, and costume
    // and random parts must come out as before for the pixels to match.
    m_set->RebuildPortraits(nullptr);
    EXPECT_EQ(Pixels(standard), a);
    EXPECT_EQ(Pixels(news), b);
}

TEST_F(Portraits, AGalleryOfEveryCategorySexAndVariant) {
    // The set is tied to the window, so it goes before the window is closed and is loaded again
    // once the larger one is open.
    m_set.reset();
    Close();
    Open(1024, 768);
    LoadSet();
    city world;
    g_pCity = &world;
    world.m_FaceSeed = static_cast<int32_t>(5);
    CFaceSet big(m_window), hatless(m_window), menu(m_window);
    ASSERT_EQ(big.Load((std::string(k800) + "Heads.dat").c_str(), k800, 80, 80), 1);
    ASSERT_EQ(hatless.Load((std::string(k800) + "Hatless Heads.dat").c_str(), k800, 80, 80), 1);
    ASSERT_EQ(menu.Load((std::string(kMenu) + "Heads.dat").c_str(), kMenu, 64, 64), 1);
    m_device->FillRect(0, 0, 1024, 768, 251);
    struct Kind {
        int kind, idParity, homeX;
    };
    // Categories 0 to 10 in order: owners of businesses dressing them in 5 and 7.
    Business(world, 12, 7, 0, 5);
    Business(world, 13, 7, 1, 7);
    // Kind 28 appears twice because the parity of the id decides between categories 1 and 2. Kind
    // 15 appears twice because the home tile does: x 12 finds the business of category 5, x 13 the
    // one of category 7.
    const Kind kinds[] = {{31, 0, 0}, {28, 0, 0},  {28, 1, 0}, {21, 0, 0}, {17, 0, 0}, {15, 0, 12},
                          {16, 0, 0}, {15, 0, 13}, {24, 0, 0}, {19, 0, 0}, {25, 0, 0}};
    constexpr int kKinds = static_cast<int>(std::size(kinds));
    std::vector<std::unique_ptr<CEntity>> people;
    // Makes a person for a column. 1000, k * 2 and row * 100 are all even, so idParity alone
    // decides whether the id is odd: column 2, row 0 gives 1005. The columns add at most 20, so
    // ids of different rows never meet.
    const auto person = [&](int k, int sex, int row) {
        const int group = (k + row) % 16;
        const std::vector<int32_t>& heads = m_set->GetHeadGroup(group)->m_Heads[sex];
        const int head = heads[static_cast<size_t>(k + row) % heads.size()];
        // Features within the head's option counts, as person creation draws them.
        const CHeadEntry* h = m_set->GetHead(head);
        const auto pick = [&](int layer, int n) { return n % h->OptionCount(layer); };
        people.push_back(Person(kinds[k].kind, 1000 + k * 2 + kinds[k].idParity + row * 100, head,
                                pick(kLayerHair, k + row), pick(kLayerEyes, k * 3 + row), pick(kLayerNose, k + row),
                                pick(kLayerMouth, k * 5 + row)));
        people.back()->m_HomeX = static_cast<uint8_t>(kinds[k].homeX);
        people.back()->m_HomeY = 7;
        // The vector owns the person. Growing it moves the unique_ptrs but not the people, so
        // pointers handed out earlier stay valid.
        return people.back().get();
    };
    const host::Rect screen{0, 0, 1024, 768};
    // Each portrait is kept with the set it came from, because it has to be released to that same
    // set.
    std::vector<std::pair<CFaceSet*, CPortrait*>> held;
    for (int k = 0; k < kKinds; ++k)
        for (int sex = 0; sex < 2; ++sex) {
            CPortrait* small = m_set->AcquirePortrait(person(k, sex, sex));
            small->Draw(nullptr, 8 + k * 84, 8 + sex * 70, screen);
            CPortrait* large = big.AcquirePortrait(person(k, sex, 2 + sex));
            large->Draw(nullptr, 8 + k * 84, 150 + sex * 86, screen);
            held.push_back({m_set.get(), small});
            held.push_back({&big, large});
        }
    for (int k = 0; k < kKinds; ++k) {
        CPortrait* news = hatless.AcquirePortraitAlt(person(k, k % 2, 4));
        // The newspaper variant has no back of its own, so a plain plate is laid at the same spot
        // first.
        m_device->FillRect(8 + k * 84, 330, 80, 80, 254);
        news->Draw(nullptr, 8 + k * 84, 330, screen);
        held.push_back({&hatless, news});
        held.push_back({&menu, menu.AcquireBitmapPortrait(person(k, k % 2, 5), nullptr)});
    }
    // One person in two cities.
    CEntity* traveller = person(1, 0, 6);
    for (uint32_t seed : {5u, 6u}) {
        world.m_FaceSeed = static_cast<int32_t>(seed);
        // Composed directly rather than through the cache, so each seed gets a picture made anew
        // for the same person.
        CPortrait p;
        p.Compose(m_window, traveller, &big);
        p.Draw(nullptr, seed == 5 ? 8 : 92, 530, screen);
    }
    m_device->Flip();
    // The menu's portraits go straight to the visible surface.
    int column = 0;
    // column advances only for the menu's portraits, so they stand side by side, 84 pixels apart,
    // although other sets' entries lie between them in the list.
    for (auto& [set, portrait] : held)
        if (set == &menu) portrait->Draw(nullptr, 8 + 84 * column++, 430, screen);
    for (auto& [set, portrait] : held) set->ReleasePortrait(portrait);
    // The file is written only on request; without the variable the test still composes and draws
    // everything.
    if (const char* dir = std::getenv("UI_SCREENSHOT_DIR"); dir && *dir) {
        LoadGamePalette();
        ASSERT_TRUE(host::saveScreenshot(std::string(dir) + "/portraits-gallery.png"));
    }
}

}  // namespace
