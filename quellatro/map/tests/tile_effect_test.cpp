// Tile-effect sources and tile effects on attacked buildings, and the damage file they read.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "datakit/quellatro/damage.h"
#include "effects_fixture.h"
#include "host/files.h"
#include "map/plot.h"
#include "map/stream_io.h"
#include "map/tile_effect.h"

namespace {

using datakit::quellatro::DamageData;

// Damages buildings, steps the sources that play the damage sequences, and checks the effects
// these put on the map, up to the point where both are gone. A building's damage level picks the
// sequence and the tiles it shows on; each source step adds effects to the city's list, which then
// animate on their own. Expected values come from the same generated damage data the fixture
// holds, so few numbers are fixed here. The last test reads the damage file itself, whole and
// broken.
class TileEffectTest : public EffectMapTest {
protected:
    // Sets the level directly, without an attack, so the caller makes the source and decides when
    // it steps.
    CPlot* Building(int x, int y, int level) {
        CPlot* p = Put(x, y, new CPlot);
        p->SetKind(kTilePlot);
        p->SetDamageLevel(level);
        return p;
    }
    /// Steps a source to its end; the number of steps that ran.
    int RunOut(CTileEffectSource& src) {
        // The update that returns 0 is not counted, so the result equals the number of steps in
        // the sequence.
        int steps = 0;
        while (src.Update()) ++steps;
        return steps;
    }
};

TEST_F(TileEffectTest, SetUpFollowsTheDamageLevel) {
    // Level 2 plays sequence 0 and level 3 plays sequence 1.
    const int burnSteps = static_cast<int>(m_Damage.sequences[0].steps.size());
    const int blastSteps = static_cast<int>(m_Damage.sequences[1].steps.size());
    struct Case {
        int level;
        int active, first, second;
        int firstDx, secondDx;  // place of the part's tile from the building; 9: none
        int facing, steps;
    } cases[] = {
        {0, 0, -1, -1, 9, 9, 1, 0},
        {1, 0, -1, -1, 9, 9, 1, 0},  // smashed: nothing runs, the first update ends it
        {2, 1, 0, -1, 0, 9, 0, burnSteps},
        {3, 1, 1, 1, -1, 1, 1, blastSteps},
    };
    int x = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        CPlot* p = Building(x, 31, c.level);
        CMapCell* cell = p->GetCell();
        // Compared as a difference, so the check does not depend on the cell's starting count.
        int before = cell->m_EffectCount;
        CTileEffectSource src(p);
        EXPECT_EQ(src.m_Active, c.active);
        EXPECT_EQ(src.m_FirstAnim, c.first);
        EXPECT_EQ(src.m_SecondAnim, c.second);
        // A burning building shows its effects on its own tile, a destroyed one on the tiles to
        // the west and east.
        EXPECT_EQ(src.m_pFirstTile, c.firstDx == 9 ? nullptr : m_City->GetTile(x + c.firstDx, 31));
        EXPECT_EQ(src.m_pSecondTile, c.secondDx == 9 ? nullptr : m_City->GetTile(x + c.secondDx, 31));
        EXPECT_EQ(src.m_Facing, c.facing);
        EXPECT_EQ(cell->m_EffectCount, before + c.active);
        EXPECT_EQ(RunOut(src), c.steps);
        // Running out does not lower the cell's effect count; detaching does.
        src.Detach();
        EXPECT_EQ(cell->m_EffectCount, before);
        // Five tiles on, so one building's neighbours are not shared with the next.
        x += 5;
    }
}

TEST_F(TileEffectTest, StepsSpawnTheSequencesEffectsOnBothNeighbours) {
    CPlot* p = Building(52, 40, 3);
    CTileEffectSource src(p);
    const auto& seq = m_Damage.sequences[1];
    // The counter is global, so only the increase from here on can be predicted.
    int32_t serial = g_TileEffectSerial;
    for (size_t step = 0; step < seq.steps.size(); ++step) {
        SCOPED_TRACE(step);
        // Effects of earlier steps stay listed; the new ones start at this index.
        int listed = m_City->m_TileEffects.m_Count;
        ASSERT_EQ(src.Update(), 1);
        const auto& want = seq.steps[step];
        ASSERT_EQ(m_City->m_TileEffects.m_Count, listed + 2 * static_cast<int>(want.starts.size()));
        // The first part's effects, then the second's, each in the step's entry order.
        for (int part = 0; part < 2; ++part)
            for (size_t i = 0; i < want.starts.size(); ++i) {
                // With three starts per step, the first part takes places 0 to 2 after the old
                // entries and the second part 3 to 5.
                CTileEffect* e = ListAt(m_City->m_TileEffects, listed + part * static_cast<int>(want.starts.size()) +
                                                              static_cast<int>(i));
                ASSERT_NE(e, nullptr);
                // One word packs three fields: the set in the low 16 bits, the animation in the
                // next 8 and the frame in the top 8. 0x02010003 would mean set 3, animation 1,
                // frame 2.
                uint32_t start = static_cast<uint32_t>(want.starts[i]);
                EXPECT_EQ(e->m_Kind, 4);
                EXPECT_EQ(e->m_Serial, ++serial);
                EXPECT_EQ(e->m_AnimSet, static_cast<int16_t>(start & 0xFFFF));
                EXPECT_EQ(e->m_Anim, (start >> 16) & 0xFF);
                EXPECT_EQ(e->m_Frame, start >> 24);
                EXPECT_EQ(e->m_XOffset, want.xs[i]);
                // The y from the file is lowered by 48, so 10 becomes -38; x is taken as it is.
                EXPECT_EQ(e->m_YOffset, want.ys[i] - 48);
                EXPECT_EQ(e->m_SecondPart, part);
                EXPECT_EQ(e->m_Facing, 1);
                // The two parts mirror each other: tile 51 at (52, 44) and tile 53 at (44, 52).
                CMapPos at = At(part ? 53 : 51, 40, part ? 44 : 52, part ? 52 : 44);
                EXPECT_EQ(e->m_Pos, at);
                EXPECT_TRUE(IsOn(e, at.m_X, at.m_Y));
            }
    }
    EXPECT_EQ(src.Update(), 0);
    EXPECT_TRUE(ObjectsOn(52, 40).empty());  // nothing on the destroyed building itself
}

TEST_F(TileEffectTest, DestroyedAtTheWestEdgeShowsOnlyEastOfIt) {
    // Column 0 has no tile to the west, so the first part is left out while the second plays the
    // full sequence.
    CPlot* p = Building(0, 12, 3);
    CTileEffectSource src(p);
    EXPECT_EQ(src.m_pFirstTile, nullptr);
    EXPECT_EQ(src.m_pSecondTile, m_City->GetTile(1, 12));
    EXPECT_EQ(RunOut(src), static_cast<int>(m_Damage.sequences[1].steps.size()));
    ASSERT_GT(m_City->m_TileEffects.m_Count, 0);
    for (CTileEffect* e : m_City->m_TileEffects) {
        EXPECT_EQ(e->m_Pos.m_X, 1);
        EXPECT_EQ(e->m_SecondPart, 1);
    }
}

TEST_F(TileEffectTest, RefreshStepShowsTheDamageOfTheBlocksBuildings) {
    // Step 0 of both default sequences carries the refresh flag.
    ASSERT_EQ(m_Damage.sequences[0].steps[0].refresh, 1);
    // Cells are 5 tiles wide, so 62 and 63 both fall in cell 12 and the two buildings share it.
    CPlot* p = Building(62, 62, 2);  // an inner place of cell (12, 12)
    CPlot* other = Building(63, 63, 2);
    // Setting the level alone does not make the damage show; the source's refresh step does that.
    ASSERT_EQ(other->IsShowingDamage(), 0);
    CTileEffectSource src(p);
    ASSERT_EQ(src.Update(), 1);
    EXPECT_EQ(other->IsShowingDamage(), 1);
}

TEST_F(TileEffectTest, EffectsRunToTheirLastFrameAndLeaveTheirTile) {
    // At level 2 the effects sit on the building's own tile, which is why (30, 30) is looked at
    // below.
    CPlot* p = Building(30, 30, 2);
    CTileEffectSource src(p);
    ASSERT_EQ(src.Update(), 1);
    ASSERT_GT(m_City->m_TileEffects.m_Count, 0);
    CTileEffect* e = ListAt(m_City->m_TileEffects, 0);
    const int frames = m_City->m_MapGraphics.GetEffectFrameCount(e->m_AnimSet);
    const int start = e->m_Frame;
    ASSERT_LT(start, frames);
    int ticks = 0;
    while (e->Animate()) ++ticks;
    // The call that finds no further frame returns 0 and is not counted. With 8 frames and a start
    // at 2 that gives 5 ticks.
    EXPECT_EQ(ticks, frames - 1 - start);
    EXPECT_EQ(e->m_Frame, frames - 1);  // it stops on the last frame
    // The effect takes itself off the tile when it ends, though the city still lists it.
    EXPECT_FALSE(IsOn(e, 30, 30));

    // An effect whose set has no pictures ends at once.
    CTileEffect* lost = new CTileEffect;
    lost->m_AnimSet = 99;
    EXPECT_EQ(lost->Animate(), 0);
    EXPECT_EQ(lost->m_Frame, 0);
    delete lost;

    // The city takes ended effects off its list and gives the records back to the pool.
    for (int guard = 0; m_City->m_TileEffects.m_Count > 0 && guard < 300; ++guard) m_City->AnimateTileEffects();
    EXPECT_EQ(m_City->m_TileEffects.m_Count, 0);
    EXPECT_TRUE(ObjectsOn(30, 30).empty());
    void* rec = CTileEffect::Allocate();
    CTileEffect::Free(rec);
    // The record freed last is the first to be handed out again.
    EXPECT_EQ(CTileEffect::Allocate(), rec);
    CTileEffect::Free(rec);
}

TEST_F(TileEffectTest, BombingStartsASourceThatTheCityEndsAndDetaches) {
    CPlot* p = Put(41, 41, new CPlot);
    p->SetKind(kTilePlot);
    // Unlike the direct set-up above, an attack also registers a source with the city.
    p->Attack(kAttackBomb, nullptr);
    ASSERT_EQ(p->GetDamageLevel(), 3);
    ASSERT_EQ(m_City->m_TileEffectSources.m_Count, 1);
    EXPECT_EQ(p->GetCell()->m_EffectCount, 1);
    int ticks = 0;
    while (m_City->m_TileEffectSources.m_Count > 0 && ticks < 100) {
        m_City->UpdateTileEffectSources();
        ++ticks;
    }
    // One tick per step, plus the one that finds the sequence finished and removes the source.
    EXPECT_EQ(ticks, static_cast<int>(m_Damage.sequences[1].steps.size()) + 1);
    EXPECT_EQ(p->GetCell()->m_EffectCount, 0);
}

TEST_F(TileEffectTest, SourceAndEffectRecordsSurviveASaveAndLoad) {
    CPlot* p = Building(70, 50, 3);
    CTileEffectSource src(p);
    // One step first, so the saved step number is 1 and not the starting value.
    ASSERT_EQ(src.Update(), 1);
    CBuffer s;
    ASSERT_EQ(src.Save(s), 1);
    // Six 4-byte fields, one byte and three 6-byte parts: 24 + 1 + 18 = 43.
    EXPECT_EQ(s.GetSize(), 6u * 4 + 1 + 3 * 6);
    int32_t serial = g_TileEffectSerial;
    std::vector<uint8_t> bytes = BytesOf(s);

    // Cleared so that the right value afterwards can only come from the record, which carries the
    // global counter too.
    g_TileEffectSerial = 0;
    CTileEffectSource back;
    SetBytes(s, bytes);
    ASSERT_EQ(back.Load(s), 1);
    EXPECT_EQ(g_TileEffectSerial, serial);
    EXPECT_EQ(back.m_FirstAnim, 1);
    EXPECT_EQ(back.m_SecondAnim, 1);
    EXPECT_EQ(back.m_Step, 1);
    EXPECT_EQ(back.m_Active, 1);
    EXPECT_EQ(back.m_Facing, 1);
    EXPECT_EQ(back.m_pBuilding, p);
    EXPECT_EQ(back.m_pFirstTile, m_City->GetTile(69, 50));
    EXPECT_EQ(back.m_pSecondTile, m_City->GetTile(71, 50));
    // Tries all the shorter lengths, from 0 to 42 bytes; a load must fail wherever the record is
    // cut.
    for (size_t n = 0; n < bytes.size(); ++n) {
        CTileEffectSource cut;
        SetBytes(s, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(n)));
        EXPECT_EQ(cut.Load(s), 0) << n;
    }

    CTileEffect* e = ListAt(m_City->m_TileEffects, 0);
    ASSERT_NE(e, nullptr);
    CBuffer es;
    ASSERT_EQ(e->Save(es), 1);
    EXPECT_EQ(es.GetSize(), 13u + 14);
    es.Seek(0);
    CTileEffect* copy = new CTileEffect;
    ASSERT_EQ(copy->Load(es), 1);
    EXPECT_EQ(copy->m_Pos, e->m_Pos);
    EXPECT_EQ(copy->m_XOffset, e->m_XOffset);
    EXPECT_EQ(copy->m_YOffset, e->m_YOffset);
    EXPECT_EQ(copy->m_Serial, e->m_Serial);
    EXPECT_EQ(copy->m_SecondPart, e->m_SecondPart);
    // Loading also puts the effect on the tile it was saved on.
    EXPECT_TRUE(IsOn(copy, e->m_Pos.m_X, e->m_Pos.m_Y));
    delete copy;
    EXPECT_FALSE(IsOn(copy, e->m_Pos.m_X, e->m_Pos.m_Y));
}

TEST(DamageFile, LoadsTheGeneratedFileAndRefusesCountsThatDoNotFit) {
    namespace fs = std::filesystem;
    namespace dq = datakit::quellatro;
    fs::path dir = fs::temp_directory_path() / ("qmap_damage_" + std::to_string(std::random_device{}()));
    DamageData data = dq::defaultDamage();
    ASSERT_TRUE(dq::writeDamage(dir, data));
    host::setInstallDir(dir.string());
    CMapGraphics g;
    ASSERT_EQ(g.LoadDamage("graphics\\Damage.dat"), 1);
    fs::remove_all(dir);
    EXPECT_EQ(g.m_DamageAnimCount, 2);
    EXPECT_EQ(g.m_DamageSpriteListCount, 5);
    EXPECT_EQ(g.GetDamageAnimation(0)->GetFrameCount(), static_cast<int>(data.sequences[0].steps.size()));
    // Two animations are loaded, so index 2 is the first one out of range.
    EXPECT_EQ(g.GetDamageAnimation(2), nullptr);
    EXPECT_EQ(g.GetEffectFrameCount(dq::kDamageSmoke), static_cast<int>(data.spriteLists[dq::kDamageSmoke].size()));
    EXPECT_EQ(g.GetEffectFrameCount(-1), 0);
    const auto& im = g.m_DamageSpriteLists[0].m_Images[0];
    const auto& want = data.spriteLists[0][0];
    // This must hold before the next check, which reads that many pixels from the image.
    ASSERT_EQ(im.m_Width * im.m_Height, static_cast<int>(want.pixels.size()));
    EXPECT_EQ(std::vector<uint8_t>(im.m_pPixels.get(), im.m_pPixels.get() + want.pixels.size()), want.pixels);
    EXPECT_EQ(im.GetAnchorWidth(), want.width);
    EXPECT_EQ(g.LoadDamage("graphics\\Missing.dat"), 0);

    // One image: its width sits after the two counts, the list's count and four bytes.
    DamageData one;
    one.spriteLists.push_back({data.spriteLists[0][0]});
    const std::vector<uint8_t> good = dq::damageBytes(data), small = dq::damageBytes(one);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // Works on its own copy and overwrites bytes in place, so the length stays the same and only
    // the patched field is wrong.
    auto patched = [](std::vector<uint8_t> v, size_t at, std::vector<uint8_t> with) {
        for (size_t i = 0; i < with.size(); ++i) v[at + i] = with[i];
        return v;
    };
    cases.push_back({"cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)});
    // The animation count is the first 4 bytes, low byte first: 0x7FFFFFFF here and -1 in the next
    // case.
    cases.push_back({"huge animation count", patched(good, 0, {0xFF, 0xFF, 0xFF, 0x7F})});
    cases.push_back({"negative animation count", patched(good, 0, {0xFF, 0xFF, 0xFF, 0xFF})});
    // The first step count follows at offset 4 with two bytes: -1 here, 32767 in the next case.
    cases.push_back({"negative step count", patched(good, 4, {0xFF, 0xFF})});
    cases.push_back({"huge step count", patched(good, 4, {0xFF, 0x7F})});
    // Width 0x4000 is 16384, more pixels than the small file holds.
    cases.push_back({"image wider than the file", patched(small, 6, {0x00, 0x40})});
    cases.push_back({"negative image height", patched(small, 8, {0xFF, 0xFF})});
    for (const Case& c : cases) {
        CBuffer b;
        b.SetData(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        // The graphics still hold the good file, so a refused read has something to lose.
        EXPECT_EQ(g.ReadDamage(b), 0) << c.what;
        // Nothing that was loaded before is lost.
        EXPECT_EQ(g.m_DamageAnimCount, 2) << c.what;
        EXPECT_EQ(g.m_DamageSpriteListCount, 5) << c.what;
    }
}

}  // namespace
