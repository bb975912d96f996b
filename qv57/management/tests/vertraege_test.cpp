// Contract negotiation with a squad player: demands, bonuses, insurance, the counter-demands and
// the outcomes, with the records they write.
#include "management/vertraege.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/tests/support/skript_seams.h"
#include "league/spieldaten.h"
#include "management/kader_wechsel.h"
#include "management/transfer_daten.h"
#include "management_fixture.h"
#include "match/interviews.h"
#include "platform/kit/dialogs.h"

namespace {

using managementtest::ManagementTest;

// Works on one squad row of manager 0 whose values reset() fixes, so the cases can compare against
// 12 months, a wage of 20000 and no bonuses. offer() and demand() each prepare the dialog again
// and so start from the entry as it stands at that call. Questions are answered from
// Dialog_Antworten.Antworten, and said() searches the texts collected in Dialog_Antworten.Texte.
class Contracts : public ManagementTest {
protected:
    void SetUp() override {
        ManagementTest::SetUp();
        reset();
    }
    // The player of the tested row as every case starts from.
    void reset() {
        // A new script drops the queued answers and the collected texts together, so in the seed
        // loops said() cannot match a text from an earlier seed.
        Dialog_Antworten = Dialog_Skript{};
        std::memset(Vereinsereignisse, 0, sizeof Vereinsereignisse);
        std::fill(std::begin(Interview_Gefragt), std::end(Interview_Gefragt), 0);
        Aktueller_Manager = 0;
        Vertragswunsch = 128;
        // Has to follow the return of Vertragswunsch to 128, because with a request still pending
        // this call shows the request's box.
        Vertraege_Init();
        pl = player(kIndex);
        shape(pl, 8, 60, 60, 2);
        uint8_t* e = entry();
        e[AEV::Merker] = 0;
        e[AEV::Monate] = 12;
        e[AEV::Zufriedenheit] = 100;
        e[AEV::Belastung] = 24;
        e[AEV::Ablehnung] = 0;
        e[AEV::Versicherung] = 0;
        std::memset(e + AE_Praemien, 0, 7);
        Feld_I32_Setzen(e + AEV::Gehalt, 20000);
        // Bits 9 to 14 of the contract word hold the months. The mask clears just those, and the
        // 12 agrees with Monate in the entry.
        Spieler_Vertrag[pl] = (Spieler_Vertrag[pl] & ~(63u << 9)) | 12u << 9;
        for (int i = 0; i < 150; ++i) Feld_I32_Setzen(Vertragsangebot(i) + VA::Gehalt, 0);
    }
    static constexpr int kIndex = 3;
    uint8_t* entry() { return Aufstellung[0][kIndex]; }
    // Prepares the dialog and makes an offer of the wage, years and bonus values.
    int32_t offer(int32_t wage, int32_t years, const uint8_t* bonuses = nullptr) {
        // Preparation comes before the assignments, so that the offered values are the ones
        // negotiated. Without a bonus array, kopie stays as the preparation left it.
        Vertrag_Vorbereiten(kIndex, 0);
        Vertragsdialog.gehalt = wage;
        Vertragsdialog.jahre = years;
        if (bonuses) std::memcpy(Vertragsdialog.kopie, bonuses, 7);
        return Vertrag_Verhandeln(kIndex);
    }
    int32_t demand(int32_t years) {
        Vertrag_Vorbereiten(kIndex, 0);
        return Vertragsdialog.forderung[years - 1];
    }
    bool said(const std::string& part) const {
        for (const auto& t : Dialog_Antworten.Texte)
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
    uint16_t pl = 0;
};

TEST_F(Contracts, BonusAmountsAndInsuranceFollowTheirFormulas) {
    // Kind 0 takes the stored 7 as percent, 10000 * 7 / 100 = 700. Kind 3 counts in fives, so 7
    // stands for 35 and gives 3500.
    EXPECT_EQ(Praemie_Betrag(10000, 7, 0), 700u);
    EXPECT_EQ(Praemie_Betrag(10000, 7, 3), 3500u);
    EXPECT_EQ(Versicherung_Praemie(20000, 0), 200);  // 2,000 DM a month in units of 10 DM
    EXPECT_EQ(Versicherung_Praemie(20000, 3), 800);
    // The premium is multiplied by 5 or, with a last argument of 1, by 30, and then by level + 1:
    // 400 * 30 * 3 = 36000.
    EXPECT_EQ(Versicherung_Leistung(400, 0, 0), 2000);
    EXPECT_EQ(Versicherung_Leistung(400, 3, 0), 8000);
    EXPECT_EQ(Versicherung_Leistung(400, 0, 1), 12000);
    EXPECT_EQ(Versicherung_Leistung(400, 2, 1), 36000);
}

TEST_F(Contracts, InsuranceRefusalsAndTheWrittenCover) {
    struct Case {
        uint8_t flags, insurance;
        uint32_t injury;
        int32_t text;
    } cases[] = {{0x20, 0, 0, 808}, {0x40, 0, 0, 809}, {0, 70, 0, 810}, {0, 0, 3, 811}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        entry()[AEV::Merker] = c.flags;
        entry()[AEV::Versicherung] = c.insurance;
        // The injury goes into the five bits above the 27 that the mask keeps. Insurance 70 is 64
        // + 6, level 1 with 6 months left. The last case leaves the entry uninsured, which the
        // cover checks below start from.
        Spieler_Skills[pl] = (Spieler_Skills[pl] & 0x07FFFFFF) | c.injury << 27;
        EXPECT_EQ(Versicherung_Verweigert(entry(), pl), c.text) << int(c.flags);
    }
    Feld_I16_Setzen(entry() + AEV::Praemienwort, int16_t(0x8000 | 5));
    Versicherung_Abschliessen(entry(), 2, 0);
    EXPECT_EQ(entry()[AEV::Versicherung], 0) << "no months, no cover";
    // The level fills the top two bits and the months the lower six. The premium word becomes 600,
    // which is 200 * (2 + 1) at the wage of 20000, in place of the 5.
    Versicherung_Abschliessen(entry(), 2, 18);
    EXPECT_EQ(entry()[AEV::Versicherung], 2 * 64 + 18);
    EXPECT_EQ(uint16_t(Feld_I16(entry() + AEV::Praemienwort)), 0x8000 | 600) << "bit 15 kept";
}

TEST_F(Contracts, DemandsFollowTheAgeAndFlagRuleUnlessARequestIsPending) {
    for (int y = 1; y <= 5; ++y) EXPECT_GT(demand(y), 0) << y;
    entry()[AEV::Zufriedenheit] = 200;
    const int32_t doubled = demand(2);
    entry()[AEV::Zufriedenheit] = 100;
    EXPECT_NEAR(doubled, 2 * demand(2), 1);
    shape(pl, 31, 60, 60, 2);  // age bits 31: 31 + 1 + y - 1 exceeds 35 at five years
    EXPECT_GT(demand(4), 0);
    EXPECT_EQ(demand(5), -1);
    shape(pl, 8, 60, 60, 2);
    entry()[AEV::Merker] = 0x40;
    EXPECT_EQ(demand(1), -1);
    Vertragswunsch = uint16_t(0x40 | 7);  // another player's request lifts the rule
    EXPECT_GT(demand(1), 0);
}

TEST_F(Contracts, APendingRequestShowsItsBoxAndCostsOnlyTheWageUpToTheWantedYears) {
    entry()[AEV::Monate] = 24;
    // The months and the request must both be set before Vertraege_Init, which works out the
    // years: 24 months give jahre 2, and the wanted length is 3 or 4.
    Vertragswunsch = uint16_t(0x40 | kIndex);
    Vertraege_Init();
    EXPECT_TRUE(said(Text(784)));
    EXPECT_EQ(Vertragsdialog.jahre, 2);
    ASSERT_GE(Vertragsdialog.wunsch_jahre, 3);
    ASSERT_LE(Vertragsdialog.wunsch_jahre, 4);
    Vertrag_Vorbereiten(kIndex, 0);
    for (int y = 2; y <= Vertragsdialog.wunsch_jahre; ++y)
        EXPECT_EQ(Vertragsdialog.forderung[y - 1], 20000) << y;
}

TEST_F(Contracts, NegotiationOutcomes) {
    const uint8_t raised[7] = {5, 0, 0, 0, 0, 0, 0};
    const uint8_t none[7] = {};
    // No renegotiable contract, or a career that ends, gives 0.
    entry()[AEV::Monate] = 255;
    EXPECT_EQ(offer(50000, 2), 0);
    entry()[AEV::Monate] = 12;
    entry()[AEV::Merker] = 0x20;
    EXPECT_EQ(offer(50000, 2), 0);
    entry()[AEV::Merker] = 0;
    // Raising only bonuses at the same length and wage is taken over.
    EXPECT_EQ(offer(20000, 1, raised), 1);
    // The 5 stays in the entry for the steps below: an offer of none would lower it to 0, while
    // passing raised again leaves it level.
    EXPECT_EQ(entry()[AE_Praemien], 5);
    EXPECT_EQ(Feld_I32(entry() + AEV::Gehalt), 20000);
    // Lowering a bonus is refused however much is offered.
    EXPECT_EQ(offer(10 * demand(2), 2, none), 255);
    EXPECT_EQ(entry()[AE_Praemien], 5);
    EXPECT_EQ(entry()[AEV::Ablehnung] & 0x80, 0x80);
    // The refusal adds 5 to the 100 from reset(), and the demand(2) read further down is already
    // based on the 105.
    EXPECT_EQ(entry()[AEV::Zufriedenheit], 105);
    EXPECT_EQ(Vertragswunsch, 128);
    // Below 61 % of the demand is always refused.
    entry()[AEV::Ablehnung] = 0;
    const int32_t d = demand(2);
    EXPECT_EQ(offer(d * 60 / 100, 2, raised), 255);
}

TEST_F(Contracts, AcceptanceWritesTheContractAndOutbidsARival) {
    const uint16_t rival = uint16_t(club() == 1 ? 2 : 1);
    // The last argument of 0 leaves the player free to sign here, so a good enough offer can still
    // beat the rival. The next test passes 2 for a player already bound.
    const int32_t o = Angebot_Eintragen(-1, pl, club(), rival, 1000, nullptr, 24, 0);
    ASSERT_GE(o, 0);
    entry()[AEV::Zufriedenheit] = 250;
    Vertragswunsch = uint16_t(0x40 | 9);
    const int32_t wage = 3 * demand(3);
    EXPECT_EQ(offer(wage, 3), 1);
    EXPECT_EQ(Feld_I32(entry() + AEV::Gehalt), wage);
    EXPECT_EQ(entry()[AEV::Monate], 36);
    EXPECT_EQ(Spieler_Vertrag[pl] >> 9 & 63, 36u);
    EXPECT_GE(entry()[AEV::Zufriedenheit], 100);
    EXPECT_LE(entry()[AEV::Zufriedenheit], 255);
    EXPECT_EQ(Angebot_Finden(pl), -1) << "the rival offer ended";
    EXPECT_TRUE(said(std::string("Sie haben den gebotenen Vertrag von ") + Team_Name_Text(rival)));
    EXPECT_TRUE(said(Text(813)));
    EXPECT_EQ(Vertragswunsch, 128);
    bool event = false;
    // Bytes 2 and 3 hold the player number with the low byte first, so player 300 is stored as 44
    // and 1.
    for (const auto& e : Vereinsereignisse[0]) event = event || (e[0] == 51 && (e[2] | e[3] << 8) == pl);
    EXPECT_TRUE(event) << "a contract far above his worth is an event";
}

TEST_F(Contracts, APlayerWhoSignedElsewhereKeepsHisContract) {
    const uint16_t rival = uint16_t(club() == 1 ? 2 : 1);
    ASSERT_GE(Angebot_Eintragen(-1, pl, club(), rival, 1000, nullptr, 24, 2), 0);
    // The result -1 is distinct from a refusal (255) and from no negotiation (0). Even five times
    // the demand writes nothing to the entry.
    EXPECT_EQ(offer(5 * demand(2), 2), -1);
    EXPECT_EQ(Feld_I32(entry() + AEV::Gehalt), 20000);
    EXPECT_EQ(entry()[AEV::Monate], 12);
    EXPECT_TRUE(said("Anschlussvertrag"));
}

// The sports car of a counter-demand: paid when the account allows, else a refusal.
TEST_F(Contracts, TheSportsCarIsPaidUnforcedOrRefused) {
    for (const bool rich : {true, false}) {
        bool asked = false;
        // Whether the car is asked for depends on the random numbers, so seeds are tried until its
        // text appears. The check of asked after the loop fails the test if none brings it up.
        for (int seed = 1; seed < 400 && !asked; ++seed) {
            reset();
            Runtime_Srand(uint32_t(seed));
            Manager_I32_Setzen(0, MD::Kontostand, rich ? 1000000 : 0);
            Manager_I32_Setzen(0, MD::Kreditrahmen, 0);
            // Bonuses that cannot be raised leave the car as the only counter-demand.
            std::memset(entry() + AE_Praemien, 255, 7);
            const int32_t d = demand(2);
            Dialog_Antworten.Antworten = {1, 1, 1};
            // Three quarters of the demand is above the 61 % below which a refusal is certain and
            // still short of the full demand, which leaves room for a counter-demand.
            const int32_t result = offer(d * 3 / 4, 2);
            if (!said("Sportwagen")) continue;
            asked = true;
            EXPECT_EQ(result, rich ? 1 : 255) << seed;
            // The account must end at 940000 or less, so at least 60000 was paid. The refusal
            // leaves it at 0.
            if (rich)
                EXPECT_LT(Manager_I32(0, MD::Kontostand), 1000000 - 59999);
            else
                EXPECT_EQ(Manager_I32(0, MD::Kontostand), 0);
        }
        EXPECT_TRUE(asked);
    }
}

TEST_F(Contracts, ABonusCounterDemandAnsweredYesIsAccepted) {
    bool asked = false;
    for (int seed = 1; seed < 600 && !asked; ++seed) {
        reset();
        Runtime_Srand(uint32_t(seed));
        shape(pl, 6, 90, 90, 3, 90);
        const int32_t d = demand(2);
        Dialog_Antworten.Antworten = {1};
        const int32_t result = offer(d * 3 / 4, 2);
        if (!said("Sind Sie einverstanden?")) continue;
        asked = true;
        EXPECT_EQ(result, 1) << seed;
        // reset() cleared the seven bonuses and offer() got none to set, so a sum of 5 or more can
        // only come from the accepted counter-demand.
        int32_t sum = 0;
        for (int k = 0; k < 7; ++k) sum += entry()[AE_Praemien + k];
        EXPECT_GE(sum, 5) << "the raised bonus is in the contract";
    }
    EXPECT_TRUE(asked);
}

}  // namespace
