// Buying and selling real estate: refusals, the price and the extra costs, the land-register
// wait, and the investment tracker and pending sum.
#include "management/immobilien.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/tests/support/skript_seams.h"
#include "league/saisonende.h"
#include "league/spieldaten.h"
#include "management_fixture.h"
#include "platform/kit/buttons.h"
#include "platform/kit/dialogs.h"

namespace {

using managementtest::ManagementTest;

// Plays purchases and sales for manager 0 through Immobilie_Handeln, with the dialogs answered
// from a script. deal() picks the object, queues one answer and returns 1 for a completed deal or
// 0 for a refusal or a no; the tests then read the owner, the balance, the last dialog text and
// two running figures, MD::Saldo_Referenz and MS::Vortrag. SetUp zeroes those figures and the
// ownership tables, so the expected sums can be written out in full.
class RealEstate : public ManagementTest {
protected:
    // Two managers, so that owner number 2 in the tables stands for a real rival.
    int managers() const override { return 2; }
    void SetUp() override {
        ManagementTest::SetUp();
        Aktueller_Manager = 0;
        Schwierigkeit = 2;
        std::fill(std::begin(Banden_Besitzer), std::end(Banden_Besitzer), 0);
        std::fill(std::begin(Banden_Daten_A), std::end(Banden_Daten_A), 0);
        std::fill(std::begin(Banden_Daten_B), std::end(Banden_Daten_B), 0);
        Manager_I32_Setzen(0, MD::Kontostand, 5000000);
        // With no credit line the balance alone decides what he can afford.
        Manager_I32_Setzen(0, MD::Kreditrahmen, 0);
        Manager_I32_Setzen(0, MD::Saldo_Referenz, 0);
        Manager_I32_Setzen(0, MS::Vortrag, 0);
        Dialog_Antworten = Dialog_Skript{};
        Immobilien_Knoepfe[0].selected = 1, Immobilien_Knoepfe[1].selected = 0;
    }
    static int32_t balance() { return Manager_I32(0, MD::Kontostand); }
    static std::string last() { return Dialog_Antworten.Texte.empty() ? "" : Dialog_Antworten.Texte.back(); }
    // The answer list is replaced on each call, so an answer that a refused deal never used cannot
    // slip into the next one. 1 is yes and 0 is no.
    static int32_t deal(int kind, int object, int sell, int answer = 1) {
        Immobilien_Art = kind, Immobilien_Objekt = object;
        Dialog_Antworten.Antworten = {answer};
        return Immobilie_Handeln(sell);
    }
};

TEST_F(RealEstate, NobodyBuysHisOwnObjectOrOneThatIsTaken) {
    // Entries 3 and 4 are objects 3 and 4 of kind 0, the first his own and the second the rival's;
    // each has its own refusal text.
    Banden_Besitzer[3] = 1;
    Banden_Besitzer[4] = 2;
    EXPECT_EQ(deal(0, 3, 0), 0);
    EXPECT_EQ(last(), "Wollen Sie sich Ihre Immobilien selbst abkaufen?");
    EXPECT_EQ(deal(0, 4, 0), 0);
    EXPECT_EQ(last(), "Leider steht dieses Objekt nicht zum Verkauf an.");
    EXPECT_EQ(balance(), 5000000);
}

TEST_F(RealEstate, AKindZeroObjectCostsExactlyItsPrice) {
    Banden_Preis[0][2] = 1000000;
    ASSERT_EQ(deal(0, 2, 0), 1);
    EXPECT_EQ(balance(), 4000000);
    EXPECT_EQ(Immobilie_Besitzer(0, 2), 1);
    EXPECT_EQ(Immobilie_Kaufpreis(0, 2), 1000000);
    const int32_t wait = Immobilie_Wartemonate(0, 2);
    EXPECT_GE(wait, 2);
    EXPECT_LE(wait, 4);
    EXPECT_EQ(last(), "Sie haben das Objekt\rgekauft.");
    // A twentieth and a ninth of the price are pending, 50000 + 111111 = 161111 with the ninth
    // rounded down. The tracker falls by 1050000 although only 1000000 left the account.
    EXPECT_EQ(Manager_I32(0, MS::Vortrag), 1000000 / 20 + 1000000 / 9);
    EXPECT_EQ(Manager_I32(0, MD::Saldo_Referenz), -(1000000 + 1000000 / 20));
}

TEST_F(RealEstate, OtherKindsAddWholeHundredsOfExtraCosts) {
    int32_t lowest = INT32_MAX, highest = 0;
    for (int k = 1; k <= 5; ++k)
        for (int i = 0; i < 10; ++i) {
            Banden_Besitzer[k * 10 + i] = 0;
            Banden_Preis[k][i] = 1000000;
            // Balance and pending sum are reset before each of the 50 purchases, so that the extra
            // of this one alone can be read from them.
            Manager_I32_Setzen(0, MD::Kontostand, 5000000);
            Manager_I32_Setzen(0, MS::Vortrag, 0);
            ASSERT_EQ(deal(k, i, 0), 1);
            // Of the 5000000 the price leaves 4000000; whatever is missing beyond that is the
            // extra.
            const int32_t extra = 4000000 - balance();
            EXPECT_EQ(extra % 100, 0);
            EXPECT_EQ(Manager_I32(0, MS::Vortrag), 1000000 / 20 + 1000000 / 9 + extra)
                << "the extra is pending too";
            // rfind with position 0 can match only at the start, so this asks whether the text
            // begins with Text(1287), whatever follows it.
            EXPECT_EQ(last().rfind(Text(1287), 0), 0u);
            lowest = std::min(lowest, extra), highest = std::max(highest, extra);
        }
    // The extra lies between 2.5 and 10 percent of the price.
    EXPECT_GE(lowest, 25000);
    EXPECT_LE(highest, 100000);
    EXPECT_GT(highest - lowest, 10000) << "drawn from the whole range";
}

TEST_F(RealEstate, TheExtraIsChargedEvenBeyondTheCreditLine) {
    Banden_Preis[3][0] = Banden_Preis[3][1] = 1000000;
    // Exactly the price: it brings the account to 0, and the extra of at least 25000 then pushes
    // it below. One unit less, and the purchase itself is refused.
    Manager_I32_Setzen(0, MD::Kontostand, 1000000);
    ASSERT_EQ(deal(3, 0, 0), 1);
    EXPECT_LT(balance(), 0);
    Manager_I32_Setzen(0, MD::Kontostand, 999999);
    EXPECT_EQ(deal(3, 1, 0), 0) << "the price itself is not forced";
    EXPECT_EQ(Immobilie_Besitzer(3, 1), 0);
}

TEST_F(RealEstate, ANoBuysNothing) {
    Banden_Preis[0][0] = 100000;
    EXPECT_EQ(deal(0, 0, 0, 0), 0);
    EXPECT_EQ(Immobilie_Besitzer(0, 0), 0);
    EXPECT_EQ(balance(), 5000000);
}

TEST_F(RealEstate, AFreshObjectWaitsForTheLandRegisterAndOnlyTheOwnerSells) {
    Banden_Preis[0][5] = 200000;
    Banden_Wert[0][5] = 180000;
    ASSERT_EQ(deal(0, 5, 0), 1);
    EXPECT_EQ(deal(0, 5, 1), 0);
    EXPECT_EQ(last(), "Sie m\x81ssen sich schon gedulden, bis das Objekt\rim Grundbuch eingetragen ist.!");
    Banden_Besitzer[6] = 2;
    EXPECT_EQ(deal(0, 6, 1), 0);
    EXPECT_EQ(last(), "Dieses Objekt geh\x94rt Ihnen gar nicht!\r Sie Schlingel!");
    EXPECT_EQ(deal(0, 7, 1), 0) << "nor a free one";
    // The months pass; then he sells it for its value.
    Immobilie_Wartemonate_Setzen(0, 5, 0);
    // Read after the purchase, which has already moved all three figures, so the checks below
    // measure the sale alone.
    const int32_t before = balance(), tracker = Manager_I32(0, MD::Saldo_Referenz),
                  pending = Manager_I32(0, MS::Vortrag);
    EXPECT_EQ(deal(0, 5, 1, 0), 0) << "a no keeps it";
    ASSERT_EQ(deal(0, 5, 1), 1);
    EXPECT_EQ(Immobilie_Besitzer(0, 5), 0);
    // He receives the object's value of 180000, not the 200000 he paid. The pending sum drops by a
    // ninth of that, 20000; the twentieth added at the purchase stays.
    EXPECT_EQ(balance(), before + 180000);
    EXPECT_EQ(Manager_I32(0, MD::Saldo_Referenz), tracker + 180000);
    EXPECT_EQ(Manager_I32(0, MS::Vortrag), pending - 180000 / 9);
    EXPECT_EQ(last(), "Sie haben das Objekt\rverkauft.");
}

TEST_F(RealEstate, InSellModeOnlyOwnObjectsAreDrawnPlainly) {
    // Entries 10 and 11 are objects 0 and 1 of kind 1; object 2 stays free. The rival's object is
    // tinted in both modes, as it can be neither bought nor sold.
    Banden_Besitzer[10] = 1;
    Banden_Besitzer[11] = 2;
    for (int sell : {0, 1}) {
        EXPECT_EQ(Immobilie_Ungetoent(1, 0, sell), sell == 1) << "his own";
        EXPECT_FALSE(Immobilie_Ungetoent(1, 1, sell)) << "another's";
        EXPECT_EQ(Immobilie_Ungetoent(1, 2, sell), sell == 0) << "a free one";
    }
}

TEST_F(RealEstate, KindNamesTakeTheirEndings) {
    char text[64];
    // The second argument picks the singular (0) or the plural (1) ending, and the name is built
    // in the caller's buffer. \x84 is the umlaut a in the DOS code page; the escape ends there
    // because u is no hex digit.
    EXPECT_EQ(std::string(Immobilien_Name(3, 0, text)), std::string(Text(349)) + "a");
    EXPECT_EQ(std::string(Immobilien_Name(3, 1, text)), std::string(Text(349)) + "en");
    EXPECT_EQ(std::string(Immobilien_Name(1, 1, text)), std::string(Text(347)) + "\x84user");
    EXPECT_EQ(std::string(Immobilien_Name(5, 1, text)), std::string(Text(351)));
}

}  // namespace
