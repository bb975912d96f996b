// Commands 21 and 22 on a machine other than the originator, their records, the checks of a
// peer's packed order, the claims of the roster's orders on the target grids, and the spoken
// refusals.
#include <gtest/gtest.h>

#include <memory>

#include "../../screens/tests/screen_fixture.h"
#include "ai/gang_leader.h"
#include "foundation/buffer.h"
#include "foundation/packed_file.h"
#include "gang/gangster.h"
#include "host/sound.h"
#include "net/net_messages.h"
#include "net/net_session.h"
#include "orders/game_commands.h"
#include "orders/order_ids.h"
#include "orders/order_lists.h"
#include "orders/refusals.h"
#include "people/task.h"
#include "scripted_answers.h"
#include "shell/direct_sound.h"

namespace {

namespace msg = netmsg;

class RemoteOrdersTest : public ScreenPages {
protected:
    void SetUp() override {
        ScreenPages::SetUp();
        m_saved = g_OrderIdCounter;
        m_l = m_world.Lieutenant(31);
        m_l->m_pBoss = &m_world.leader;
        m_l->m_dwMemberFlags.m_nMemberGang = 0;
    }
    void TearDown() override {
        g_OrderIdCounter = m_saved;
        ScreenPages::TearDown();
    }
    /// Command 21 of the order to the lieutenant, as another machine posts it.
    std::vector<uint8_t> Issue(COrder& order, CMapObject* member = nullptr) {
        auto r = MakeIssueOrderCommand(1, m_l, member, 0, order);
        msg::Put16(r.data(), kCommandIssueOrder);
        return r;
    }
    int Apply(const std::vector<uint8_t>& r) {
        const int id = msg::Get16(r.data());
        return id == kCommandIssueOrder ? ApplyRemoteIssueOrder(r.data(), static_cast<uint32_t>(r.size()))
                                        : ApplyRemoteCancelOrder(r.data(), static_cast<uint32_t>(r.size()));
    }
    /// The keys of the lieutenant's queued orders with their types.
    std::vector<std::pair<uint16_t, int>> Queue() {
        std::vector<std::pair<uint16_t, int>> q;
        ForEachTeamOrder(m_l, [&](COrder& o) { q.emplace_back(o.m_nId, o.m_Type); });
        return q;
    }
    uint16_t m_saved = 0;
    CLieutenant* m_l = nullptr;
};

TEST_F(RemoteOrdersTest, TheRecordsOfIssueAndCancelFollowTheirLayouts) {
    CGangMember* member = m_world.Member(44);
    COrder order;
    order.m_Type = 12;
    order.m_nId = 77;
    auto r = MakeIssueOrderCommand(1, m_l, member, 2, order);
    ASSERT_GE(r.size(), 48u);
    const uint32_t n = msg::Get32(r.data() + 8);
    EXPECT_EQ(r.size(), 48u + n);
    const uint8_t fixed[48] = {
        0, 0, 0, 0, 0, 0, 0, 0,                                     // id and originator: the poster's
        uint8_t(n), uint8_t(n >> 8), 0, 0,                           // packed length
        1, 0,                                                        // carrier class
        uint8_t(GetNetObjectKind(m_l)), 0, 31, 0, 0, 0,              // the lieutenant
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,              // accountant and lawyer unused
        uint8_t(GetNetObjectKind(member)), 0, 0, 0, 44, 0, 0, 0,     // the chosen member
        2, 0, 0, 0};                                                 // the gang
    EXPECT_EQ(std::vector<uint8_t>(r.begin(), r.begin() + 48), std::vector<uint8_t>(fixed, fixed + 48));
    // Behind them the order as saved with its references, packed.
    CBuffer saved;
    order.Save(saved);
    order.SaveRefs(saved);
    uint8_t* data = nullptr;
    uint32_t size = 0;
    saved.GetData(&data, &size);
    std::vector<uint8_t> unpacked(size);
    ASSERT_EQ(RunLengthUnpackedSize(r.data() + 48, n), size);
    ASSERT_EQ(RunLengthUnpack(r.data() + 48, n, unpacked.data(), size), 1);
    EXPECT_EQ(unpacked, std::vector<uint8_t>(data, data + size));
    // No member: 0xFFFF for his kind.
    auto none = MakeIssueOrderCommand(1, m_l, nullptr, 0, order);
    EXPECT_EQ(msg::Get16(none.data() + 36), 0xFFFFu);

    const auto cancel = MakeCancelOrderCommand(1, m_l, 0x01020304);
    const uint8_t golden[36] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, uint8_t(GetNetObjectKind(m_l)), 0, 31, 0, 0, 0, 0, 0,
                                0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 3, 2, 1};
    EXPECT_EQ(cancel, std::vector<uint8_t>(golden, golden + 36));
}

TEST_F(RemoteOrdersTest, AnIssuedOrderIsQueuedUnderThisMachinesOwnId) {
    COrder order;
    order.m_Type = 25;
    order.m_nId = 77;
    order.m_ParamB = 1;
    g_OrderIdCounter = 500;
    m_world.leader.m_Stock[5] = 3;
    ASSERT_EQ(Apply(Issue(order)), 1);
    EXPECT_EQ(Queue(), (std::vector<std::pair<uint16_t, int>>{{500, 25}}));
    // The machine's own counter, not the sender's: one id for the order, one for the team's
    // record of it.
    EXPECT_EQ(g_OrderIdCounter, 502) << "its own counter, not the sender's";
    // A bomb order takes a bomb from the gang when the team has none spare.
    EXPECT_EQ(m_l->m_Stock[5], 1);
    EXPECT_EQ(m_world.leader.m_Stock[5], 2);
    m_l->m_Stock[5] = 2;
    ASSERT_EQ(Apply(Issue(order)), 1);
    EXPECT_EQ(m_l->m_Stock[5], 2) << "one was spare";
    EXPECT_EQ(m_world.leader.m_Stock[5], 2);

    // A refusal takes it off again, silently; an area order refused for time is fitted first.
    int fitted = 0;
    Scripted().scheduleOrders = [](CLieutenant*) { return int32_t{-1}; };
    Scripted().fitOrderArea = [&](CLieutenant*, COrder& o) { return ++fitted, o.m_Type == 7 ? -10 : 0; };
    order.m_Type = 7;
    ASSERT_EQ(Apply(Issue(order)), 1);
    order.m_Type = 6;
    ASSERT_EQ(Apply(Issue(order)), 1);
    EXPECT_EQ(Queue().size(), 2u);
    EXPECT_EQ(fitted, 1);
    EXPECT_EQ(m_screen->m_nRefusalKey, -1);
}

TEST_F(RemoteOrdersTest, APeersPackedOrderMustFitAndUnpackWithinBounds) {
    COrder order;
    order.m_Type = 6;
    order.m_ParamB = 1;
    g_OrderIdCounter = 500;
    const auto good = Issue(order);
    // Its packed length past the message's end.
    auto longer = good;
    msg::Put32(longer.data() + 8, static_cast<uint32_t>(good.size()));
    // An unpacked size above the largest order record.
    auto huge = good;
    msg::Put32(huge.data() + 48, 1u << 30);
    // A block cut short.
    auto cut = good;
    cut.pop_back();
    msg::Put32(cut.data() + 8, static_cast<uint32_t>(cut.size() - 48));
    for (const auto* bad : {&longer, &huge, &cut}) {
        EXPECT_EQ(Apply(*bad), 0);
        COrder probe;
        EXPECT_EQ(UnpackIssuedOrder(bad->data(), static_cast<uint32_t>(bad->size()), probe), 0);
    }
    EXPECT_EQ(Apply(std::vector<uint8_t>(good.begin(), good.begin() + 40)), 0) << "shorter than the fixed part";
    EXPECT_TRUE(Queue().empty());
    EXPECT_EQ(g_OrderIdCounter, 500) << "no id taken for a dropped order";
    EXPECT_EQ(Apply(good), 1);
    EXPECT_EQ(Queue().size(), 1u);
    // A gone lieutenant takes nothing.
    auto gone = good;
    msg::Put32(gone.data() + 16, 9999);
    EXPECT_EQ(Apply(gone), 0);
}

TEST_F(RemoteOrdersTest, ACancelRemovesTheOrderAndGivesABombBackWhileTheStockHasRoom) {
    COrder order;
    order.m_Type = 25;
    order.m_ParamB = 1;
    m_world.leader.m_Stock[5] = 1;
    Apply(Issue(order));
    ASSERT_EQ(m_l->m_Stock[5], 1);
    int schedules = 0;
    Scripted().scheduleOrders = [&](CLieutenant*) { return ++schedules, int32_t{0}; };
    auto cancel = MakeCancelOrderCommand(1, m_l, 999);
    msg::Put16(cancel.data(), kCommandCancelOrder);
    EXPECT_EQ(Apply(cancel), 1);
    EXPECT_EQ(schedules, 1) << "an unknown key only reschedules";
    EXPECT_EQ(Queue().size(), 1u);
    ClearScripted();

    // The counter stands at the next key to be given.
    const int32_t key = g_TeamOrderKeyCounter - 1;
    m_world.leader.m_Stock[5] = 200;
    cancel = MakeCancelOrderCommand(1, m_l, key);
    msg::Put16(cancel.data(), kCommandCancelOrder);
    EXPECT_EQ(Apply(cancel), 1);
    EXPECT_TRUE(Queue().empty());
    EXPECT_EQ(m_l->m_Stock[5], 1) << "a full stock leaves the bomb with the team";
    Apply(Issue(order));
    m_world.leader.m_Stock[5] = 10;
    cancel = MakeCancelOrderCommand(1, m_l, g_TeamOrderKeyCounter - 1);
    msg::Put16(cancel.data(), kCommandCancelOrder);
    Apply(cancel);
    EXPECT_EQ(m_l->m_Stock[5], 0);
    EXPECT_EQ(m_world.leader.m_Stock[5], 11);
}

TEST_F(RemoteOrdersTest, ClaimedCellsComeBackWithinTheUnchangedCopies) {
    COrderTargetOverlay& o = m_screen->m_OrderOverlay;
    m_screen->m_Roster[0].m_pLieutenant = m_l;
    // Guard targets at a tile; protection targets over block (3, 3)'s interior and a tile
    // beside it, their unchanged copy without the interior's (17, 17); a building the player
    // runs beside block (2, 2)'s centre.
    o.Grid(kTargetsGuard).SetBit(10, 10);
    o.Grid(kTargetsProtection).SetRect(16, 16, 18, 18);
    o.Grid(kTargetsProtection).SetBit(15, 15);
    o.m_ProtectionCopy.SetRect(16, 16, 18, 18);
    o.m_ProtectionCopy.ClearBit(17, 17);
    o.Grid(kTargetsAudit).SetBit(12, 11);
    o.m_aSetUpGrids[kSetUpKind1].SetRect(11, 11, 13, 13);
    o.m_aSetUpGrids[kSetUpKind1].ClearBit(12, 12);
    o.m_aSetUpGrids[kSetUpKind0].SetBit(12, 12);
    const CBitGrid guard = o.Grid(kTargetsGuard), kind1 = o.m_aSetUpGrids[kSetUpKind1];
    const CBitGrid run = o.Grid(kTargetsRun);

    std::vector<COrder> orders(4);
    orders[0].m_Type = 1;
    orders[0].m_TargetPos = CMapPos(10, 10, 48, 48);
    orders[1].m_Type = 7;
    orders[1].m_Area.Resize(40, 32);
    orders[1].m_Area.SetBit(3, 3);
    orders[2].m_Type = 9;
    orders[2].m_TargetPos = CMapPos(12, 12, 48, 48);
    orders[3].m_Type = 2;  // no cells
    // The set-up's site takes the shape of its business type: a legal type of size 9.
    CEconomicsRecord big;
    big.m_bSizeClass = 9;
    g_pCity->m_Economy.m_Records.assign(1, big);
    orders[2].m_ParamD = 3;
    orders[2].m_ParamE = 0;
    for (COrder& order : orders) m_l->AddOrder(order, nullptr);

    m_screen->ClaimRosterOrderTargets();
    EXPECT_EQ(o.Grid(kTargetsGuard).CountSet(), 0);
    EXPECT_EQ(o.Grid(kTargetsProtection).CountSet(), 1) << "only the tile outside the order";
    EXPECT_EQ(o.m_aSetUpGrids[kSetUpKind1].CountSet(), 0);
    EXPECT_EQ(o.m_aSetUpGrids[kSetUpKind0].CountSet(), 0) << "the site's centre";

    for (COrder& order : orders) m_screen->ReturnOrderTargets(&order);
    EXPECT_TRUE(o.Grid(kTargetsGuard) == guard);
    EXPECT_EQ(o.Grid(kTargetsProtection).CountSet(), 9) << "back within the copy";
    EXPECT_FALSE(o.Grid(kTargetsProtection).TestBit(17, 17));
    EXPECT_TRUE(o.Grid(kTargetsProtection).TestBit(15, 15));
    EXPECT_TRUE(o.m_aSetUpGrids[kSetUpKind1] == kind1);
    EXPECT_TRUE(o.m_aSetUpGrids[kSetUpKind0].TestBit(12, 12));
    EXPECT_TRUE(o.Grid(kTargetsRun) == run) << "a type without cells changes nothing";
}

TEST_F(RemoteOrdersTest, TheScreenBuildsItsTargetsAsItComesUp) {
    EXPECT_EQ(m_screen->m_OrderOverlay.m_TileCandidates.size(), 200u * 160u);
    EXPECT_EQ(m_screen->m_OrderOverlay.m_nVideoPumps, 3);
}

TEST_F(RemoteOrdersTest, TeamHoodsAreThoseOfTheTeamList) {
    CGangMember* in = m_world.Member(50);
    CGangMember* out = m_world.Member(51);
    m_l->m_Hoods.AddUnique(in);
    EXPECT_EQ(CGameScreen::IsTeamHood(m_l, in), 1);
    EXPECT_EQ(CGameScreen::IsTeamHood(m_l, out), 0);
    EXPECT_EQ(CGameScreen::IsTeamHood(nullptr, in), 0);
}

// Refusals, heard through the headless mixer with the samples the data set writes.
class RefusalsTest : public ScreenPages {
protected:
    void SetUp() override {
        ScreenPages::SetUp();
        for (const auto& step : datakit::generatorSteps("quellatro"))
            if (step.name == "refusal_samples") {
                ASSERT_TRUE(step.run(uitest::DataFolder()));
            }
        host::setHeadlessAudioCapture(true);
        host::takeHeadlessAudio();
        m_sound = std::make_unique<CDirectSound>();
        ASSERT_EQ(m_sound->Enable(nullptr, 1), 1);
        g_pDirectSound = m_sound.get();
    }
    void TearDown() override {
        g_pDirectSound = nullptr;
        m_sound.reset();
        host::setHeadlessAudioCapture(false);
        ScreenPages::TearDown();
    }
    /// Plays sound until the refusal has ended and the frame poll has let it go.
    void PlayOut() {
        for (int t = 0; t < 300 && m_screen->m_nRefusalKey != -1; ++t) {
            host::renderHeadlessAudio(host::soundMixRate() / 100);
            m_clock->advance(10);
            host::takeHeadlessAudio();
            m_screen->PollRefusal();
        }
    }
    std::unique_ptr<CDirectSound> m_sound;
};

TEST_F(RefusalsTest, EachCodeSpeaksItsSampleInTheRecipientsVoice) {
    const struct {
        int32_t code;
        const char* sample;
    } cases[] = {{-1, "NotEnoughTime"}, {-2, "NotEnoughPeople"}, {-3, "NotEnoughCars"}, {-4, nullptr},
                 {-5, "NotEnoughCars"}, {-6, "NotEnoughBombs"},  {-7, "NotEnoughMoney"}, {-8, "NotEnoughLand"},
                 {-9, nullptr},         {-10, "OnlyThisMuch"},   {-11, "CrimesPending"}, {-12, "NotEnoughGuns"},
                 {0, nullptr},          {-13, nullptr},          {1, nullptr}};
    for (const auto& c : cases) {
        if (c.sample) EXPECT_STREQ(RefusalSampleName(c.code), c.sample) << c.code;
        else EXPECT_EQ(RefusalSampleName(c.code), nullptr) << c.code;
        for (int female : {0, 1}) {
            EXPECT_EQ(m_screen->SayRefusal(c.code, female), c.sample ? 1 : 0) << c.code << ' ' << female;
            EXPECT_EQ(m_screen->m_nRefusalKey != -1, c.sample != nullptr) << c.code;
            PlayOut();
            EXPECT_EQ(m_screen->m_nRefusalKey, -1) << "the finished stream is let go";
        }
    }
    // Both voices' files are there for every spoken code.
    for (int32_t code : kSpokenRefusals)
        for (const char* voice : {"Male", "Female"})
            EXPECT_TRUE(std::filesystem::exists(uitest::DataFolder() / "Samples" / voice /
                                                (std::string(RefusalSampleName(code)) + ".wav")))
                << code << voice;
}

TEST_F(RefusalsTest, ARefusalWhileOneIsSpokenIsDroppedAndAMissingFileStaysSilent) {
    ASSERT_EQ(m_screen->SayRefusal(-1, 0), 1);
    const int32_t key = m_screen->m_nRefusalKey;
    EXPECT_EQ(m_screen->SayRefusal(-2, 1), 0);
    EXPECT_EQ(m_screen->m_nRefusalKey, key);
    m_screen->PollRefusal();
    EXPECT_EQ(m_screen->m_nRefusalKey, key) << "still playing";
    PlayOut();
    std::filesystem::remove(uitest::DataFolder() / "Samples" / "Female" / "NotEnoughGuns.wav");
    EXPECT_EQ(m_screen->SayRefusal(-12, 1), 0);
    EXPECT_EQ(m_screen->m_nRefusalKey, -1);
    EXPECT_EQ(m_screen->SayRefusal(-12, 0), 1) << "the next one is tried again";
    PlayOut();
}

}  // namespace
