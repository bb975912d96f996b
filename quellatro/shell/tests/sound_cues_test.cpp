// The positional sound: measures, ordering, voices, scanning, events, emitters, cue producers
// and speech lines, on the virtual clock and the headless mixer.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "city/city.h"
#include "datakit/audio.h"
#include "datakit/bytes.h"
#include "foundation/random.h"
#include "gang/hood.h"
#include "host/clock.h"
#include "host/sound.h"
#include "law/officials.h"
#include "map/entity.h"
#include "map/map_cell.h"
#include "map/street_tile.h"
#include "movement/train.h"
#include "movement/vehicle_kinds.h"
#include "people/city_officials.h"
#include "people/task.h"
#include "shell/cue_sources.h"
#include "shell/sound_events.h"
#include "shell/tests/loaded_sound_stage.h"
#include "shell/tests/session_pools.h"

namespace {

using datakit::quellatro::StageSpec;

// Gives every sample the same hand-checkable values, so that the tests can work out expected
// loudness and ranges from 4000, 600 and 100 alone. Fixtures that need something special override
// stage() and start from this spec.
StageSpec TestStage() {
    StageSpec s = datakit::quellatro::defaultStage();
    for (auto& smp : s.samples) {
        smp.loudness = 4000;
        smp.audibleRange = 600;
        smp.fullRange = 100;
        smp.rarity = 0;
        smp.priority = 10;
        smp.extraVoices = 2;
        // The play limit of 500 ms in the event test counts on this length: a shorter sample would
        // end by itself before the limit could cut it off.
        smp.pcm.assign(22050, 1000);  // one second
    }
    s.cacheSize3 = 64u << 20;
    // With the default emitters left in, their cues would join the playing list and break the
    // tests that expect an exact count there. EmitterTest adds one back.
    s.emitters.clear();
    return s;
}

// Gives each test its own virtual clock, a mixer that takes its time from that clock, and a loaded
// stage seen through a 640 x 480 view at the origin. Nothing moves on unless a test advances
// m_clock, so play positions and time limits are repeatable.
class SoundCuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Ties the mixer's playback to the host tick count. Without it, advancing m_clock would
        // not move the play cursors that playing() and cursor() read.
        host::setHeadlessAudioClock([] { return host::tickCount(); });
        // stage() is virtual and is called here rather than in a constructor, so a derived
        // fixture's override takes effect.
        m_stage = std::make_unique<LoadedSoundStage>(stage());
        ASSERT_EQ(m_stage->loaded, 1);
        sm().SetViewSize(640, 480);
        sm().SetView({0, 0, 0}, host::tickCount());
    }
    // The stage goes first, while the mixer still has its clock; the clock hook is taken away
    // after that.
    void TearDown() override {
        m_stage.reset();
        host::setHeadlessAudioClock(nullptr);
    }
    virtual StageSpec stage() { return TestStage(); }
    CSoundManager& sm() { return m_stage->manager; }
    // Needs both the call's result and the state it writes to be non-zero. p starts at 0, so a
    // call that writes nothing counts as not playing.
    bool playing(int16_t key) {
        int32_t p = 0;
        return g_pDirectSound->IsSamplePlaying(key, &p) && p;
    }
    // Returns the play position of the voice's buffer. The buffer is used unchecked, so the key
    // must belong to a voice that has one.
    uint32_t cursor(int16_t key) {
        uint32_t play = 0, write = 0;
        g_pDirectSound->SampleBuffer(key)->getCurrentPosition(&play, &write);
        return play;
    }

    // Declared before the stage, so it is built first and destroyed last: the stage can read the
    // time throughout its life.
    host::VirtualClock m_clock{1000};
    std::unique_ptr<LoadedSoundStage> m_stage;
};

// Between the two ranges the loudness falls in a straight line: at 350 it is 4000 * (600 - 350) /
// (600 - 100) = 2000. Both borders belong to the inside, so 600 is still heard, though at loudness
// 0, and 601 is not.
TEST_F(SoundCuesTest, LoudnessFallsOffBetweenTheFullAndTheAudibleRange) {
    const struct {
        int32_t distance;
        bool heard;
        int loudness;
    } cases[] = {{0, true, 4000}, {99, true, 4000}, {100, true, 4000}, {350, true, 2000}, {600, true, 0}, {601, false, 0}};
    for (const auto& c : cases) {
        SoundCue cue;
        cue.distance = c.distance;
        EXPECT_EQ(sm().Measure(cue, 4000, 600, 100, 9), c.heard) << c.distance;
        if (c.heard) {
            EXPECT_EQ(cue.loudness, c.loudness) << c.distance;
            EXPECT_EQ(cue.priority, 9);
        } else {
            // Priority 255 marks a cue that is out of earshot. As lower numbers sort first, it
            // falls behind the cues that can be heard. The loudness is not checked in this case.
            EXPECT_EQ(cue.priority, 255);
        }
    }
}

TEST_F(SoundCuesTest, ProjectionAndPanLaw) {
    // A point straight below the view centre: X + Y = 320, (Y - X) / 2 - 48 = 240 + 100.
    SoundCue below;
    // The numbers are X + Y = -228 + 548 = 320 and (548 + 228) / 2 - 48 = 340. That is the middle
    // column, 100 px under the centre row 240, so the distance is 100 and there is nothing to pan.
    sm().Project(below, -228, 548, {0, 0, 0});
    EXPECT_EQ(below.screenX, 320);
    EXPECT_EQ(below.screenY, 340);
    EXPECT_EQ(below.distance, 100);
    EXPECT_EQ(below.panSource, 0);
    EXPECT_EQ(sm().PanFor(below), sm().Loudness(4999));
    EXPECT_EQ(sm().PanFor(below), 0);

    // A source of 10 lies 200 steps below the centre's 4999, which makes 20 steps for each unit.
    // At 250 the scale is used up, and 400 gives the same pan as 250. Changing the sign of the
    // source changes the sign of the pan.
    const struct {
        int16_t source;
        int32_t pan;
    } pans[] = {{250, sm().Loudness(0)}, {400, sm().Loudness(0)}, {-250, -sm().Loudness(0)}, {10, sm().Loudness(4799)}};
    for (const auto& p : pans) {
        SoundCue c;
        c.panSource = p.source;
        EXPECT_EQ(sm().PanFor(c), p.pan) << p.source;
    }
    EXPECT_LT(sm().PanFor(SoundCue{}), 1);
    SoundCue left;
    left.panSource = 250;
    EXPECT_EQ(sm().PanFor(left), -10000) << "left of the centre is a negative pan";
}

// A lower priority number comes first, and among equal numbers the louder cue does. The loudness
// values are all different, so they also identify the cues in the results.
TEST_F(SoundCuesTest, OrderSortsOnlyTheFirstKByPriorityThenLoudness) {
    SoundCueList list;
    const int prio[] = {5, 3, 3, 9, 1};
    const int loud[] = {10, 20, 30, 40, 50};
    for (int i = 0; i < 5; ++i) {
        auto* c = new SoundCue;
        c->priority = static_cast<uint8_t>(prio[i]);
        c->loudness = static_cast<uint16_t>(loud[i]);
        list.Append(c);
    }
    // With K = 4 the last cue stays where it is, although its priority 1 would put it first. The
    // two cues of priority 3 change places because 30 is louder than 20.
    sm().Order(list, 4);
    std::vector<int> got;
    for (SoundCue* c = list.head; c; c = c->next) got.push_back(c->loudness);
    EXPECT_EQ(got, (std::vector<int>{30, 20, 10, 40, 50}));
    // K may be larger than the list; the whole list is then sorted and the cue of priority 1 moves
    // to the front.
    sm().Order(list, 100);
    got.clear();
    for (SoundCue* c = list.head; c; c = c->next) got.push_back(c->loudness);
    EXPECT_EQ(got, (std::vector<int>{50, 30, 20, 10, 40}));
    list.Clear();
}

// Candidates count as the same when object and variant agree, so the third cue survives with its
// variant 1. Of the first two the later one stays because it already has a voice; keeping the
// earlier one would cut off a sound that is playing.
TEST_F(SoundCuesTest, TwoCandidatesOfOneObjectKeepOneVoiceAndTheSoundingOneWins) {
    CSoundEvent object;
    SoundCueList list;
    auto* first = new SoundCue;
    first->object = &object;
    auto* second = new SoundCue;
    second->object = &object;
    second->flags = kCueSounding;
    auto* other = new SoundCue;
    other->object = &object;
    other->variant = 1;
    list.Append(first);
    list.Append(second);
    list.Append(other);
    sm().DropDuplicates(list, list.count);
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(list.head, second);
    EXPECT_EQ(list.tail, other);
    list.Clear();
}

// CarryOver settles the cues of the last frame that have no matching candidate now. The looping
// flag decides: a one-shot is left to run out, while a loop would go on without end and has to be
// stopped.
TEST_F(SoundCuesTest, AOneShotWhoseSourceLeftPlaysToItsEndALoopingOneStops) {
    int16_t once = sm().PlayVoice(3, 0);
    int16_t loop = sm().PlayVoice(4, 1);
    // Key 0 means that no voice was given, which would make the checks below meaningless.
    ASSERT_NE(once, 0);
    ASSERT_NE(loop, 0);
    CSoundEvent a, b;
    // These cues are put into the playing list by hand, with the flags they would have after a
    // start. The objects a and b are in no candidate list.
    for (auto [key, obj, flags, id] : {std::tuple{once, &a, uint8_t(kCueSounding), 3},
                                       std::tuple{loop, &b, uint8_t(kCueSounding | kCueLooping), 4}}) {
        auto* c = new SoundCue;
        c->voiceKey = key;
        c->object = obj;
        c->flags = flags;
        c->sampleId = static_cast<uint16_t>(id);
        sm().PlayingCues().Append(c);
    }
    sm().CarryOver();  // neither has a candidate any more
    EXPECT_TRUE(playing(once));
    EXPECT_FALSE(playing(loop));
    // The slot's count drops even for the one-shot that is still sounding, so it no longer takes
    // up one of the sample's voices.
    EXPECT_EQ(sm().Slot(3).voicesInUse, 0) << "the voice is taken back";
    EXPECT_EQ(sm().Slot(4).voicesInUse, 0);
    sm().PlayingCues().Clear();
}

// The 20 cues have different objects and different samples, so neither the duplicate rule nor the
// voices of a single sample come into play, and the manager's total limit is what stops them. The
// test needs that limit to be no higher than 20.
TEST_F(SoundCuesTest, StartGivesVoicesUpToTheLimitAndStopsTheRest) {
    SoundCueList list;
    // Sized once and not grown afterwards, so the pointers that the cues take to its elements stay
    // valid.
    std::vector<CSoundEvent> objs(20);
    for (int i = 0; i < 20; ++i) {
        auto* c = new SoundCue;
        c->object = &objs[static_cast<size_t>(i)];
        c->priority = 10;
        c->loudness = 3000;
        c->sampleId = static_cast<uint16_t>(i);
        c->flags = kCueStart;
        list.Append(c);
    }
    sm().Start(list);
    int sounding = 0;
    // Start marks the cues that got a voice with kCueSounding in the list itself, so the flags
    // show how many were served.
    for (SoundCue* c = list.head; c; c = c->next) sounding += (c->flags & kCueSounding) ? 1 : 0;
    EXPECT_EQ(sounding, sm().VoiceLimit());
    EXPECT_EQ(sm().PlayingCues().count, sm().VoiceLimit());
    EXPECT_EQ(sm().VoicesInUse(), sm().VoiceLimit());
    sm().StopAll();
    EXPECT_EQ(sm().PlayingCues().count, 0);
    list.Clear();
}

TEST_F(SoundCuesTest, CueKindsQueueTheirSamples) {
    // Indexed by kind. Entry 0 is a filler, as the loop begins at 1. Kinds with several samples
    // choose by chance, which is why each kind is queued 20 times.
    const std::set<int> allowed[7] = {{}, {48, 64}, {67, 68}, {48, 64, 67, 68}, {51, 52, 53, 54, 55, 56}, {57, 58}, {45}};
    for (int kind = 1; kind <= 6; ++kind) {
        for (int i = 0; i < 20; ++i) {
            sm().PlayCue(96, 96, kind);
            // New events are appended at the end of the queue, so the one just queued is the last
            // in the chain.
            const CSoundEvent* e = sm().FirstEvent();
            while (e->m_pNextEvent) e = e->m_pNextEvent;
            EXPECT_TRUE(allowed[kind].count(e->m_SampleId)) << "kind " << kind << " gave " << e->m_SampleId;
            EXPECT_EQ(e->m_Priority, 7);
            EXPECT_EQ(e->m_Loudness, 3000);
        }
    }
    // The six kinds have queued 6 * 20 = 120 events, and the unknown kind 7 must leave that number
    // as it is.
    sm().PlayCue(0, 0, 7);
    EXPECT_EQ(sm().EventCount(), 120) << "other kinds queue nothing";
    // Kind 4: 51 for the low bits 0, 6 and 7.
    for (uint32_t seed = 1; seed < 200; ++seed) {
        // Draws the number in advance and then seeds again, so that PlayCue meets the same one. No
        // other draw may come between the second seeding and PlayCue. For example, low bits 3 give
        // sample 54, while 6 gives 51.
        SystemRandomSeed(seed);
        int r = SystemRandom() & 7;
        SystemRandomSeed(seed);
        // Empties the queue, so that FirstEvent is the cue queued on the next line.
        sm().StopAll();
        sm().PlayCue(0, 0, 4);
        EXPECT_EQ(sm().FirstEvent()->m_SampleId, 51 + (r > 5 ? 0 : r));
    }
    // Three cues are queued into an empty list and read back in the same order: the attack cue,
    // the timed one and the effect. The timed cue stores its end as an absolute time, the current
    // tick count plus its 10000 ms.
    sm().StopAll();
    sm().PlayAttackCue(0, 0);
    sm().PlayTimedAttackCue(0, 0, 10000);
    sm().PlayEffectCue(0, 0);
    const CSoundEvent* e = sm().FirstEvent();
    EXPECT_EQ(e->m_SampleId, 74);
    EXPECT_EQ(e->m_pNextEvent->m_SampleId, 46);
    EXPECT_EQ(e->m_pNextEvent->m_EndOfPlay, host::tickCount() + 10000);
    EXPECT_TRUE(e->m_pNextEvent->m_pNextEvent->m_SampleId == 39 || e->m_pNextEvent->m_pNextEvent->m_SampleId == 40);
}

TEST_F(SoundCuesTest, TheSmallMapsRenewTheRandomNumberEvery100msAsTheMainViewDoes) {
    for (const bool tilesOnly : {false, true}) {
        SCOPED_TRACE(tilesOnly ? "UpdateTilesOnly" : "Update");
        auto update = [&] { tilesOnly ? sm().UpdateTilesOnly(0, 0) : sm().Update(0, 0, 0); };
        // More than 100 ms, so the running period is over in both passes and the next update has
        // to draw a new number.
        m_clock.advance(200);
        SystemRandomSeed(5);
        const int32_t first = SystemRandom();
        // Seeds again so that the update draws the number just noted. This holds as long as the
        // period number is the first thing an update draws.
        SystemRandomSeed(5);
        update();
        EXPECT_EQ(sm().PeriodRandom(), first);
        m_clock.advance(100);
        update();
        EXPECT_EQ(sm().PeriodRandom(), first) << "the period ends only after 100 ms";
        // The comparison is strict: after exactly 100 ms the old number still stands, and at 101
        // ms a new one is drawn.
        m_clock.advance(1);
        update();
        EXPECT_NE(sm().PeriodRandom(), first);
    }
}

// A city of plain tiles with a sounding street tile (piece 41) at every fourth column and row
// between 30 and 70, and a person standing on the first row of the scan window around
// (52, 50), where the background scan of the objects begins.
class SoundScanTest : public SoundCuesTest {
protected:
    void SetUp() override {
        SoundCuesTest::SetUp();
        // A fixed seed makes the game's random numbers the same in every run.
        GameRandomSeed(1);
        m_City = std::make_unique<city>();
        g_pCity = m_City.get();
        m_City->CreateCells();
        // The map of 200 x 160 tiles is held in cells of 5 x 5, so tile (52, 38) is entry (2, 3)
        // of cell (10, 7). The cells must have been created before this loop.
        for (int x = 0; x < 200; ++x)
            for (int y = 0; y < 160; ++y) {
                CMapTile* t = new CMapTile;
                if (x >= 30 && x <= 70 && y >= 30 && y <= 70 && x % 4 == 0 && y % 4 == 0) {
                    auto* street = new CStreetTile;
                    street->m_Piece = 41;
                    delete t;
                    t = street;
                }
                // A reference to the cell's own pointer, so that the tile already there can be
                // deleted and replaced in place.
                CMapTile*& slot = m_City->GetCell(x / 5, y / 5)->At(x % 5, y % 5);
                delete slot;
                slot = t;
                // The position is written after the choice between plain and street tile, so both
                // kinds get it. TileColumns reads the column back from m_X.
                t->m_X = static_cast<uint8_t>(x);
                t->m_Y = static_cast<uint8_t>(y);
            }
        m_Person.m_Kind = 16;
        m_City->GetTile(52, 38)->AddObject(&m_Person);
    }
    // The order matters. Cues point at tiles and at m_Person, so they go before the city. The
    // person belongs to the fixture and leaves its tile before the city is destroyed. The base
    // comes last because sm() needs the stage that it takes down.
    void TearDown() override {
        sm().StopAll();
        sm().MainCandidates().Clear();
        sm().BackgroundCandidates().Clear();
        m_City->GetTile(52, 38)->RemoveObject(&m_Person);
        m_City.reset();
        g_pCity = nullptr;
        SoundCuesTest::TearDown();
    }
    // Tile candidates by column, and the object candidates, of a list.
    static std::map<int, int> TileColumns(SoundCueList& list, int* objects) {
        // A cue comes from a tile or from an object. Tiles are counted by column, which gives the
        // number of sounding rows in each; objects are counted together.
        std::map<int, int> columns;
        *objects = 0;
        for (SoundCue* c = list.head; c; c = c->next) {
            if (c->tile) ++columns[static_cast<CMapTile*>(c->tile)->m_X];
            if (c->object) ++*objects;
        }
        return columns;
    }

    // Declared before the city, so the pools are there when it is built and are destroyed after
    // it.
    SessionPools m_Pools;
    std::unique_ptr<city> m_City;
    CEntity m_Person;
};

// The view origins that centre the 640 x 480 view on tile (52, 50) and on the tile east of it.
constexpr int32_t kVx = 9568, kVy = -384;

// kVx and kVy follow from the middle of tile (52, 50), which is X = 52 * 96 + 48 = 5040 and Y =
// 4848. X + Y - 320 = 9568, and (Y - X) / 2 - 48 - 240 = -384.
TEST_F(SoundScanTest, TheSmallMapsScanTilesOnlyAndStepTheirStripsAsTheMainViewDoes) {
    for (const bool tilesOnly : {false, true}) {
        SCOPED_TRACE(tilesOnly ? "UpdateTilesOnly" : "Update");
        // Clears what the first variant left behind. It also raises UpdateRequested, so the second
        // variant does not simply carry on from the view position where the first one ended.
        sm().StopAll();
        auto update = [&](int32_t vx, int32_t vy) { tilesOnly ? sm().UpdateTilesOnly(vx, vy) : sm().Update(vx, vy, 0); };
        update(kVx, kVy);
        int objects = 0;
        // Six sounding rows, 40, 44, 48, 52, 56 and 60, lie within 38 .. 61, so each sounding
        // column counts 6.
        std::map<int, int> columns = TileColumns(sm().MainCandidates(), &objects);
        // The 24 x 24 window around (52, 50): columns 40 .. 63, rows 38 .. 61.
        EXPECT_EQ(columns, (std::map<int, int>{{40, 6}, {44, 6}, {48, 6}, {52, 6}, {56, 6}, {60, 6}}));
        // The one object is the person on row 38. UpdateTilesOnly leaves objects out, so it finds
        // none here or in the steps below.
        EXPECT_EQ(objects, tilesOnly ? 0 : 1);

        // The same tile again: after the rescan that a jump asks for, the main view takes its
        // first background strip of objects (rows 37 .. 40), the small maps only evaluate again.
        update(kVx, kVy);
        EXPECT_EQ(sm().BackgroundCandidates().count, 0);
        update(kVx, kVy);
        TileColumns(sm().BackgroundCandidates(), &objects);
        EXPECT_EQ(objects, tilesOnly ? 0 : 1);

        // One tile east: column 40 leaves the window and the strip of column 64 comes in.
        update(kVx + 96, kVy - 48);
        // The rows have not changed, so the new column 64 also counts 6. The person at (52, 38) is
        // still within the window.
        columns = TileColumns(sm().MainCandidates(), &objects);
        EXPECT_EQ(columns, (std::map<int, int>{{44, 6}, {48, 6}, {52, 6}, {56, 6}, {60, 6}, {64, 6}}));
        EXPECT_EQ(objects, tilesOnly ? 0 : 1);
    }
}

TEST_F(SoundCuesTest, EventsOutOfEarshotAreDeletedUnheardAndPlayLimitsCutOff) {
    // View centre (320, 240) at vx = vy = 0: X = -228, Y = 548 is 100 px below it.
    sm().QueueCue(-228, 548, 5, 3, 500, 4000, 600, 100);
    // This event lands 2000 px to the right of the centre and 1100 px below it, far beyond the
    // audible range of 600.
    sm().QueueCue(-228, 548 + 2000, 5, 4, 0, 4000, 600, 100);
    sm().Update(0, 0, 0);
    int16_t key = 0;
    for (SoundCue* c = sm().PlayingCues().head; c; c = c->next) {
        EXPECT_EQ(c->sampleId, 3) << "the far event is never heard";
        key = c->voiceKey;
    }
    ASSERT_NE(key, 0);
    m_clock.advance(100);
    sm().Update(0, 0, 0);
    EXPECT_TRUE(playing(key));
    // 550 ms have now passed since the start. The sample lasts a second, so silence here comes
    // from the play limit and not from the end of the sound.
    m_clock.advance(450);
    sm().Update(0, 0, 0);
    EXPECT_FALSE(playing(key)) << "cut off after 500 ms";
    // Another 2000 ms in short frames. Events are removed during Update, so it has to be called
    // after their time has run out.
    for (int i = 0; i < 40; ++i) {
        m_clock.advance(50);
        sm().Update(0, 0, 0);
    }
    EXPECT_EQ(sm().EventCount(), 0) << "both finished events are deleted";
}

// StopAll is what a paused game calls in each frame. It must silence the voices, empty the event
// queue and ask for a new update, so that the sound can be built up again afterwards.
TEST_F(SoundCuesTest, PausedStopsEverythingEveryFrame) {
    sm().QueueCue(-228, 548, 5, 3, 0, 4000, 600, 100);
    sm().Update(0, 0, 0);
    ASSERT_EQ(sm().PlayingCues().count, 1);
    int16_t key = sm().PlayingCues().head->voiceKey;
    sm().StopAll();
    EXPECT_FALSE(playing(key));
    EXPECT_EQ(sm().EventCount(), 0);
    EXPECT_EQ(sm().UpdateRequested(), 1);
    // Stands for a cue that is queued between two paused frames. The next StopAll has to remove
    // it, or such cues would pile up and sound together when the game goes on.
    sm().PlayCue(0, 0, 6);
    sm().StopAll();
    EXPECT_EQ(sm().EventCount(), 0) << "cues queued while paused are deleted";
}

TEST(CueTileSample, ChoosesBySampleTable) {
    auto tile = [](int kind, int type, int sub = 0, bool linked = false) {
        CueTileInfo t;
        t.kind = kind;
        t.businessType = type;
        t.subKind = sub;
        t.linked = linked;
        return t;
    };
    // R and low3 are the random inputs, passed in so that the choice can be checked. For instance,
    // type 8 gives 31 for R = 2 and 30 for R = 3. Sample -1 means that the tile has no sound;
    // being linked is enough to turn a 12 into -1.
    const struct {
        CueTileInfo tile;
        int32_t R;
        int low3;
        int sample;
    } cases[] = {
        {tile(0, -1), 0, 3, 8},   {tile(0, -1), 0, 4, 9},   {tile(0, -1), 0, 5, 10},  {tile(0, -1), 0, 7, 11},
        {tile(0, -1), 0, 0, 7},   {tile(2, 1), 0, 0, 22},   {tile(2, 2), 0, 0, 25},   {tile(4, 9), 0, 0, 72},
        {tile(2, 6), 0, 0, 29},   {tile(2, 7), 0, 0, 71},   {tile(2, 8), 2, 0, 31},   {tile(2, 8), 3, 0, 30},
        {tile(2, 11), 0, 0, 33},  {tile(2, 12), 0, 0, 37},  {tile(2, 14), 0, 0, 70},  {tile(2, 3), 0, 0, -1},
        {tile(3, 0), 0, 0, 12},   {tile(3, 17), 0, 0, 12},  {tile(3, 7), 0, 0, 13},   {tile(3, 139), 0, 0, 32},
        {tile(3, 142), 0, 0, 34}, {tile(3, 0, 0, true), 0, 0, -1}, {tile(7, -1, 1), 1, 0, 23}, {tile(7, -1, 1), 2, 0, 24},
        {tile(8, -1, 1), 0, 0, 26}, {tile(8, -1, 5), 0, 0, 28}, {tile(8, -1, 11), 1, 0, 35}, {tile(8, -1, 11), 0, 0, 36},
        {tile(9, 1), 0, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CueTileSample(c.tile, c.R, c.low3), c.sample)
            << "kind " << c.tile.kind << " type " << c.tile.businessType << " sub " << c.tile.subKind;
}

TEST(CueSources, TilesAndObjectsThatSound) {
    CueTileInfo street;
    street.kind = 0;
    street.streetPiece = 41;
    street.x = 8;
    street.y = 12;
    // Street piece 41 sounds on a grid of four tiles: (8, 12) is on it and (9, 12) is not. This
    // thins out the street noise, and SoundScanTest lays its tiles by the same rule. The two
    // buildings below sound at positions off that grid.
    EXPECT_EQ(CueTileSounds(street), 1);
    street.x = 9;
    EXPECT_EQ(CueTileSounds(street), 0);
    CueTileInfo church;
    church.kind = 7;
    church.subKind = 1;
    church.x = 7;
    church.y = 12;
    EXPECT_EQ(CueTileSounds(church), 1);
    CueTileInfo town;
    town.kind = 8;
    town.subKind = 5;
    town.x = 2;
    town.y = 3;
    EXPECT_EQ(CueTileSounds(town), 1);
    // The number is how many separate cues an object can have. Kind 13, the car, has three, which
    // are the variants 0, 1 and 2 tried in ACarSoundsByItsManoeuvreItsStepAndWhoRidesInIt; 0 means
    // that the object is silent.
    const struct {
        int kind, sounds;
    } objects[] = {{8, 2}, {9, 2}, {10, 1}, {12, 1}, {13, 3}, {16, 1}, {34, 1}, {35, 0}, {11, 0}, {37, 0}};
    for (const auto& o : objects) EXPECT_EQ(CueObjectSounds(o.kind), o.sounds) << o.kind;
}

// The stage hears vehicles by their own fields: the speed as the motion byte, the train's run
// state and the car's model.
TEST(CueSources, VehiclesAreHeardByTheirSpeedTheTrainsStateAndTheCarsModel) {
    CTruck truck;
    CCar car;
    car.SetModel(2);
    CTrain train;
    train.m_State = TRAIN_PULLING_IN;
    const struct {
        CVehicle* vehicle;
        uint8_t speed;
        int kind;
    } cases[] = {{&truck, 0, 12}, {&truck, 1, 12}, {&truck, 3, 12}, {&car, 2, 13}, {&train, 2, 9}};
    // The vehicle kinds share the base field m_Speed, and it must arrive unchanged as motion,
    // whatever the kind.
    for (const auto& c : cases) {
        c.vehicle->m_Speed = c.speed;
        CueObjectInfo info;
        ASSERT_TRUE(GetCueObjectInfo(c.vehicle, info));
        EXPECT_EQ(info.kind, c.kind);
        EXPECT_EQ(info.motion, c.speed) << c.kind;
    }
    // The car's model and the train's state have fields of their own, apart from the motion byte.
    CueObjectInfo info;
    ASSERT_TRUE(GetCueObjectInfo(&car, info));
    EXPECT_EQ(info.carModel, 2);
    ASSERT_TRUE(GetCueObjectInfo(&train, info));
    EXPECT_EQ(info.trainMotion, TRAIN_PULLING_IN);
}

// Shots are heard by the weapon of the one who fires: a gang member's own weapon, a
// policeman's or agent's fighting row, a reporter's camera row; each counts its own shots.
TEST(CueSources, PersonsAreHeardByTheirOwnWeapons) {
    // The two fields differ on purpose: the expected weapon 3 shows that a gang member is judged
    // by m_WeaponKind and not by the animation row 1.
    CHood hood;
    hood.m_WeaponKind = 3;
    hood.m_AnimRow = 1;
    CFbiAgent agent;
    agent.m_WeaponKind = 9;
    CPoliceman policeman;
    policeman.m_WeaponKind = 2;
    CReporter reporter;
    reporter.m_AnimRow = 6;
    // A plain person has an animation row too, but it must not be taken for a weapon: the result
    // is weapon 0 and no shot counter.
    CPerson walker;
    walker.m_AnimRow = 4;
    const struct {
        CMapObject* person;
        int kind, weapon;
        bool counted;
    } cases[] = {{&hood, 29, 3, true}, {&agent, 19, 9, true}, {&policeman, 17, 2, true},
                 {&reporter, 25, 6, true}, {&walker, 16, 0, false}};
    for (const auto& c : cases) {
        CueObjectInfo info;
        ASSERT_TRUE(GetCueObjectInfo(c.person, info));
        EXPECT_EQ(info.kind, c.kind);
        EXPECT_EQ(info.weapon, c.weapon) << c.kind;
        // triggerCount points to the person's own counter, so using up a shot through it changes
        // that person. It is null for people who do not shoot.
        EXPECT_EQ(info.triggerCount != nullptr, c.counted) << c.kind;
    }
}

TEST_F(SoundCuesTest, ADyingPersonCriesOnceInTheirVoice) {
    CEntity woman;
    woman.m_Kind = 16;
    // Bit 0 of the flag word selects the samples 57 and 58. The man below has it clear and gets
    // one of 51 to 55.
    woman.m_FlagWord = 1;
    woman.SetStatus(kDying);
    woman.m_Pos.m_X = 0;
    woman.m_Pos.m_Y = 4;
    SoundCue cue;
    cue.object = &woman;
    sm().Evaluate(cue);
    EXPECT_TRUE(cue.flags & kCueStart);
    EXPECT_TRUE(cue.sampleId == 57 || cue.sampleId == 58);
    EXPECT_TRUE(cue.flags & kCuePlayed);
    // Takes back the start request, as if it had been served. kCuePlayed stays in the cue and is
    // what prevents a second cry.
    cue.flags &= static_cast<uint8_t>(~kCueStart);
    sm().Evaluate(cue);
    EXPECT_FALSE(cue.flags & kCueStart) << "only once";

    CEntity man;
    man.m_Kind = 16;
    man.SetStatus(kDying);
    SoundCue mc;
    mc.object = &man;
    sm().Evaluate(mc);
    EXPECT_GE(mc.sampleId, 51);
    EXPECT_LE(mc.sampleId, 55);
    CEntity alive;
    alive.m_Kind = 16;
    SoundCue ac;
    ac.object = &alive;
    sm().Evaluate(ac);
    EXPECT_FALSE(ac.flags & kCueStart);
}

TEST_F(SoundCuesTest, EachPendingCameraClickOfAReporterSoundsOnce) {
    CReporter rep;
    rep.m_AnimRow = 6;
    rep.m_Variant = ACTION_USE;
    rep.m_nPendingClicks = 2;
    // The values are the clicks left after each evaluation: 2 becomes 1, then 0. A new cue is used
    // each time, so no played flag holds the sound back and the counter alone decides.
    for (int expected : {1, 0}) {
        SoundCue cue;
        cue.object = &rep;
        sm().Evaluate(cue);
        EXPECT_TRUE(cue.flags & kCueStart);
        EXPECT_EQ(cue.sampleId, 62);
        EXPECT_EQ(rep.m_nPendingClicks, expected);
    }
    SoundCue none;
    none.object = &rep;
    sm().Evaluate(none);
    EXPECT_FALSE(none.flags & kCueStart) << "no click left";

    // Outside the camera row, or not using it, the clicks wait.
    struct Case { uint8_t row, action; } cases[] = {{5, ACTION_USE}, {6, ACTION_STAND}};
    for (const Case& c : cases) {
        rep.m_AnimRow = c.row;
        rep.m_Variant = c.action;
        rep.m_nPendingClicks = 1;
        SoundCue cue;
        cue.object = &rep;
        sm().Evaluate(cue);
        EXPECT_FALSE(cue.flags & kCueStart) << int(c.row) << "/" << int(c.action);
        // A click is used up only when it sounds. It stays pending here, where row 5 or the
        // standing action keeps the reporter silent.
        EXPECT_EQ(rep.m_nPendingClicks, 1);
    }
}

// A shot fired in a fight is heard once per trigger frame counted, by the shooter's weapon.
TEST_F(SoundCuesTest, EachCountedShotOfAFighterSoundsOnce) {
    // Weapon 1 sounds as sample 62 and weapon 2 as 44. Both fighters must be in ACTION_USE with
    // one shot counted.
    CHood hood;
    hood.m_WeaponKind = 1;
    hood.m_Variant = ACTION_USE;
    hood.m_ShotsFired = 1;
    CPoliceman policeman;
    policeman.m_WeaponKind = 2;
    policeman.m_Variant = ACTION_USE;
    policeman.m_ShotsFired = 1;
    const struct {
        CMapObject* shooter;
        uint8_t* count;
        int sample;
    } cases[] = {{&hood, &hood.m_ShotsFired, 62}, {&policeman, &policeman.m_ShotsFired, 44}};
    for (const auto& c : cases) {
        SoundCue shot;
        shot.object = c.shooter;
        sm().Evaluate(shot);
        EXPECT_TRUE(shot.flags & kCueStart) << c.sample;
        EXPECT_EQ(shot.sampleId, c.sample);
        EXPECT_EQ(*c.count, 0) << "the shot is used up";
        // A fresh cue, so that the silence comes from the empty counter and not from a flag left
        // in the old cue.
        SoundCue again;
        again.object = c.shooter;
        sm().Evaluate(again);
        EXPECT_FALSE(again.flags & kCueStart) << "no shot left: " << c.sample;
    }
}

// A car is heard by its engine while it moves, by a start as it pulls out (manoeuvres 3 and 9
// in their first four steps), by squealing tyres in the fast turns (6 at step 3, 7 at step 5),
// and a police car by its siren while an investigator aboard drives his arrest's third stage.
TEST_F(SoundCuesTest, ACarSoundsByItsManoeuvreItsStepAndWhoRidesInIt) {
    CPoliceLieutenant driving, waiting;
    for (CPoliceLieutenant* p : {&driving, &waiting}) p->m_pTask = new CTask;
    // One order serves both lieutenants and is changed in between. The expected results need
    // SetOrder to keep its own copy: driving stays at stage 3 while waiting gets stage 2.
    COrder arrest;
    arrest.SetStage(3);
    driving.m_pTask->SetOrder(arrest);
    arrest.SetStage(2);
    waiting.m_pTask->SetOrder(arrest);
    CPerson walker;
    walker.m_pTask = new CTask;
    // The walker is at stage 3 as well but is no investigator, so riding along must not set off
    // the siren.
    walker.m_pTask->m_Order.SetStage(3);
    // Variant 0 is the engine or the start, 1 the civilian car's second sound or the siren, and 2
    // the tyres. Flag 2 says that the manoeuvre is still running: with it, manoeuvre 3 at step 3
    // gives 14; without it, or from step 4 on, the engine's 2 is heard.
    const struct {
        uint8_t speed;
        int16_t manoeuvre;
        uint32_t flags;
        uint16_t step;
        uint8_t model;
        std::vector<CPerson*> riders;
        int variant, sample;  ///< -1: nothing starts
    } cases[] = {
        {0, 3, 2, 0, 0, {}, 0, -1},   // standing: silent
        {2, 0, 0, 0, 0, {}, 0, 2},    // the engine
        {2, 3, 2, 3, 0, {}, 0, 14},   // pulling out
        {2, 9, 2, 0, 0, {}, 0, 14},
        {2, 3, 2, 4, 0, {}, 0, 2},    // past the fourth step
        {2, 3, 0, 0, 0, {}, 0, 2},    // the manoeuvre has ended
        {2, 0, 0, 0, 0, {}, 1, 4},    // a civilian car's second sound
        {0, 0, 0, 0, 0, {}, 1, -1},
        {2, 0, 0, 0, 2, {&driving}, 1, 69},  // the siren
        {2, 0, 0, 0, 2, {&waiting, &walker}, 1, -1},
        {2, 0, 0, 0, 2, {}, 1, -1},
        {2, 6, 2, 3, 0, {}, 2, 21},   // fast turns
        {2, 7, 2, 5, 0, {}, 2, 21},
        {2, 6, 2, 5, 0, {}, 2, -1},
        {2, 7, 0, 5, 0, {}, 2, -1},
    };
    for (const auto& c : cases) {
        CCar car;
        car.SetModel(c.model);
        car.m_Speed = c.speed;
        car.m_Manoeuvre = c.manoeuvre;
        car.m_Flags = c.flags;
        car.m_ManoeuvreStep = c.step;
        for (CPerson* p : c.riders) car.m_Passengers.AddUnique(p);
        SoundCue cue;
        cue.object = &car;
        cue.variant = static_cast<uint8_t>(c.variant);
        sm().Evaluate(cue);
        const std::string what = std::to_string(c.variant) + ": manoeuvre " + std::to_string(c.manoeuvre) + " step " +
                                 std::to_string(c.step) + " model " + std::to_string(c.model);
        EXPECT_EQ((cue.flags & kCueStart) != 0, c.sample >= 0) << what;
        if (c.sample >= 0) {
            EXPECT_EQ(cue.sampleId, c.sample) << what;
        }
        if (c.sample == 14 || c.sample == 21) {
            EXPECT_TRUE(cue.flags & kCuePlayed) << "once: " << what;
            // Played once: the next evaluation of the same cue does not start it again.
            cue.flags = static_cast<uint8_t>((cue.flags & ~kCueStart) | kCueSounding);
            sm().Evaluate(cue);
            EXPECT_FALSE(cue.flags & kCueStart) << what;
            cue.flags &= static_cast<uint8_t>(~kCueSounding);
        }
        // The riders live outside this loop and may ride again in a later row, so the car lets go
        // of them before it is destroyed.
        car.m_Passengers.Clear();
    }
}

// PlayCue appends to the event queue from one thread while Update works through it on another. Run
// under load, this shows whether the two keep out of each other's way.
TEST_F(SoundCuesTest, SimulationThreadQueuesWhileTheMainThreadServes) {
    std::atomic<bool> done{false};
    std::thread sim([&] {
        for (int i = 0; i < 300; ++i) sm().PlayCue(-228, 548, 6);
        done = true;
    });
    while (!done) sm().Update(0, 0, 0);
    sim.join();
    // Serves whatever was queued after the loop's last update. The other thread has been joined,
    // so the queue can be read without a rival from here on.
    sm().Update(0, 0, 0);
    int n = 0;
    // Follows the links and compares the result with the counter. A lost or doubly linked event
    // would make the two differ.
    for (const CSoundEvent* e = sm().FirstEvent(); e; e = e->m_pNextEvent) ++n;
    EXPECT_EQ(n, sm().EventCount());
}

class EmitterTest : public SoundCuesTest {
protected:
    // Adds one emitter to the plain stage, where it becomes number 0. Its frequency and pan have
    // steps of 0 and equal limits, so loudness is the only value that drifts.
    StageSpec stage() override {
        StageSpec s = TestStage();
        // The sound has to loop, or the emitter would fall silent after the sample's one second.
        s.samples[60].loop = 1;
        datakit::quellatro::StageEmitter e;
        e.sampleId = 60;
        e.loudnessLow = 100;
        e.loudnessHigh = 200;
        e.loudnessStep = 30;
        e.loudnessReversal = 1 << 30;
        e.freqStep = 0;
        e.panStep = 0;
        e.freqLow = e.freqHigh = 22050;
        e.panLow = e.panHigh = 0;
        e.repeatInterval = 0;
        e.randomInterval = 1;
        s.emitters.push_back(e);
        return s;
    }
};

TEST_F(EmitterTest, LoudnessRisesToItsLimitAndFalls) {
    CSoundEmitter* e = sm().Emitter(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_Kind, 37);
    e->m_Loudness = 190;
    e->m_LoudnessRising = 1;
    // Makes the first step due at once, whatever time is passed in.
    e->m_NextDrift = 0;
    e->Drift(1000);
    // 190 + 30 would be 220; the value is held at the limit of 200 and the direction turns round.
    // The next step, 100 ms later, therefore gives 200 - 30 = 170.
    EXPECT_EQ(e->m_Loudness, 200);
    EXPECT_EQ(e->m_LoudnessRising, 0);
    e->Drift(1050);
    EXPECT_EQ(e->m_Loudness, 200) << "at most one step per 100 ms";
    e->Drift(1100);
    EXPECT_EQ(e->m_Loudness, 170);
}

// A move within the scan width counts as scrolling and keeps the voices, while a larger one is a
// jump and starts them again. The border itself belongs to scrolling.
TEST_F(EmitterTest, AMoveOfExactlyTheWindowIsNoJumpOneMoreIs) {
    const int32_t W = sm().Header().scanWidth;
    sm().Update(0, 0, 0);
    // A second update at the same place lets the rescan that follows a jump pass before the voice
    // is noted.
    sm().Update(0, 0, 0);
    ASSERT_EQ(sm().PlayingCues().count, 1);
    int16_t key = sm().PlayingCues().head->voiceKey;
    m_clock.advance(300);
    // Some 300 ms into the sound. A voice that is kept can only be at this point or beyond it,
    // while one that was started again is near the beginning.
    uint32_t before = cursor(key);
    ASSERT_GT(before, 0u);
    // Centre tile x moves by k columns when vx grows by 96 k and vy falls by 48 k.
    sm().Update(96 * W, -48 * W, 0);
    ASSERT_EQ(sm().PlayingCues().count, 1);
    EXPECT_EQ(sm().PlayingCues().head->voiceKey, key);
    EXPECT_GE(cursor(key), before) << "a rescan keeps the voice";
    m_clock.advance(100);
    // The move is measured from the last position, so the new origin is the old one plus W + 1
    // columns.
    sm().Update(96 * W + 96 * (W + 1), -48 * W - 48 * (W + 1), 0);
    ASSERT_EQ(sm().PlayingCues().count, 1);
    EXPECT_LT(cursor(sm().PlayingCues().head->voiceKey), before) << "a jump starts everything again";
}

class SpeechTest : public SoundCuesTest {
protected:
    // The sound files are written after the base has made the stage, because they go into its
    // directory. The female folder has just one line, so a line with another name can play in the
    // male voice alone.
    void SetUp() override {
        SoundCuesTest::SetUp();
        datakit::PcmSpec spec{22050, 16, 1};
        for (const char* n : {"Extort1", "NoPlease2", "Freeze"})
            datakit::writeFile(m_stage->dir / "Samples" / "Male" / (std::string(n) + ".wav"),
                               datakit::wavBytes(spec, datakit::toneBytes(spec, 300, 4410)));
        datakit::writeFile(m_stage->dir / "Samples" / "Female" / "Extort1.wav",
                           datakit::wavBytes(spec, datakit::toneBytes(spec, 500, 4410)));
    }
    // Frames until no line is left, with 50 ms between them.
    int serveAll() {
        // The limit of 200 frames, which is ten seconds of virtual time, ends the loop even if a
        // line should stay pending.
        int frames = 0;
        while (frames < 200 && (sm().PendingSpeech(0) || sm().PendingSpeech(1) || sm().PendingSpeech(2))) {
            sm().ServeSpeech(0, 0, 0);
            m_clock.advance(50);
            ++frames;
        }
        return frames;
    }
};

TEST_F(SpeechTest, LinesPlayInTurnAndAQueueWhilePlayingIsIgnored) {
    // Ids 25, 46 and 10 stand for the three file names. The number after an id selects the voice,
    // 0 for the male and 1 for the female folder.
    sm().QueueSpeech(-1, 0, 25, 0, 46, 0, 10, 0);
    EXPECT_STREQ(sm().PendingSpeech(0), "Extort1");
    EXPECT_STREQ(sm().PendingSpeech(1), "NoPlease2");
    EXPECT_STREQ(sm().PendingSpeech(2), "Freeze");
    sm().ServeSpeech(0, 0, 0);
    ASSERT_NE(sm().SpeechStreamKey(), -1);
    // The whole request is dropped rather than added. Otherwise it would replace the names of a
    // conversation that is still being spoken.
    sm().QueueSpeech(-1, 0, 26, 0, 0, 0, 0, 0);
    EXPECT_STREQ(sm().PendingSpeech(0), "Extort1") << "ignored while a line plays";
    EXPECT_GT(serveAll(), 3);
    EXPECT_EQ(sm().SpeechStreamKey(), -1);
}

TEST_F(SpeechTest, DistanceLimitIdsWithoutNamesAndMissingFiles) {
    // 534 px straight below the view centre plays; 535 drops all three lines.
    sm().QueueSpeech(-228 - 434, 548 + 434, 25, 1, 46, 0, 0, 0);
    sm().ServeSpeech(0, 0, 0);
    EXPECT_NE(sm().SpeechStreamKey(), -1);
    // Plays the conversation to its end; while a line sounds, the next QueueSpeech would be
    // ignored.
    serveAll();
    sm().QueueSpeech(-228 - 435, 548 + 435, 25, 0, 46, 0, 10, 0);
    sm().ServeSpeech(0, 0, 0);
    EXPECT_EQ(sm().SpeechStreamKey(), -1);
    EXPECT_EQ(sm().PendingSpeech(0), nullptr);
    EXPECT_EQ(sm().PendingSpeech(2), nullptr);

    // If the first id has no name, the whole request fails: slot 1 stays empty too, although 25 is
    // a valid id.
    for (int id : {0, 1, 76}) {
        sm().QueueSpeech(-1, 0, id, 0, 25, 0, 0, 0);
        EXPECT_EQ(sm().PendingSpeech(0), nullptr) << id;
        EXPECT_EQ(sm().PendingSpeech(1), nullptr) << id;
    }
    // A nameless id in the second place leaves just its own slot empty, and the third line is
    // still queued.
    sm().QueueSpeech(-1, 0, 25, 0, 76, 0, 10, 0);
    EXPECT_EQ(sm().PendingSpeech(1), nullptr);
    EXPECT_STREQ(sm().PendingSpeech(2), "Freeze");
    serveAll();

    // "Kill1" has no file: it is skipped and the next line still plays.
    sm().QueueSpeech(-1, 0, 41, 0, 46, 0, 0, 0);
    sm().ServeSpeech(0, 0, 0);
    // The first call uses up the missing line without starting another; the next line begins with
    // the following call.
    EXPECT_EQ(sm().PendingSpeech(0), nullptr);
    sm().ServeSpeech(0, 0, 0);
    EXPECT_NE(sm().SpeechStreamKey(), -1);
}

TEST(TriggerFrames, AnswerTheTable) {
    // The same frame can count for one pair of weapon and animation and not for another: weapon 7
    // triggers at frame 8 of animation 14 but not of 13. Weapon 10 has more than one trigger frame
    // in animation 7, as 0 and 3 both count.
    const struct {
        int weapon, animation, frame, trigger;
    } cases[] = {{0, 15, 4, 1}, {11, 16, 4, 1}, {0, 14, 4, 0}, {4, 3, 4, 1}, {5, 3, 5, 0}, {1, 7, 5, 1},
                 {2, 7, 4, 0},  {3, 7, 1, 1},   {9, 7, 1, 1},  {6, 7, 7, 1}, {10, 7, 0, 1}, {10, 7, 3, 1},
                 {10, 7, 2, 0}, {7, 12, 4, 1},  {7, 14, 8, 1}, {7, 13, 8, 0}, {8, 7, 4, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CSoundManager::IsTriggerFrame(c.weapon, c.animation, c.frame), c.trigger)
            << c.weapon << "/" << c.animation << "/" << c.frame;
}

}  // namespace
