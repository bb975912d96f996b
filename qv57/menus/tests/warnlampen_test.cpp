// The warning lamps of the quick-call bar.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "league/geld.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "menus/warnlampen.h"
#include "menus/zugschirm.h"
#include "menus_fixture.h"

namespace {

// Writes the value low byte first, one byte at a time, so `p` needs no alignment. The cast to
// unsigned makes negative values come out in two's complement: -600000 is 0xFFF6D840 and is stored
// as 40 D8 F6 FF.
void put32(uint8_t* p, int32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(uint32_t(v) >> (8 * i));
}
// The 16-bit counterpart of put32, low byte first: 5000 is 0x1388 and is stored as 88 13.
void put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v), p[1] = uint8_t(v >> 8);
}

// Starts each test from a running turn of manager 0 with every lamp dark, so that a test changes
// one thing and reads the result with lit(). The members are public because the causes in the case
// table are lambdas that reach them through a plain Lamps&.
class Lamps : public menustest::GameTest {
public:
    void SetUp() override {
        GameTest::SetUp();
        newGame(5);
        Aktueller_Manager = 0;  // whose turn it is
        // Outside a turn Warnlampen_Berechnen leaves the lamps as they were, and lit() would
        // return old values.
        Zugphase_Aktiv = 1;
        quiet();
    }
    void TearDown() override {
        Zugphase_Aktiv = 0;
        GameTest::TearDown();
    }
    uint16_t club() const { return Manager_Verein(0); }
    // Returns the club's first squad slot and refreshes m_count on the way. Call it before using
    // m_count as a bound, as quiet() and last_player() do.
    uint16_t* slots() {
        uint16_t first = 0;
        uint8_t count = 0;
        Get_Kader_Bereich(club(), &first, &count);
        m_count = count;
        return Kader_Slots + first;
    }
    // A manager whose affairs call for nothing: every lamp dark.
    void quiet() {
        uint8_t* r = Manager_Daten[0];
        put32(r + MD::Kontostand, 1000000);
        put32(r + MD::Kreditrahmen, 0);
        // The first of these seven bytes lights the training lamp at 16 and leaves it dark at 15.
        for (int i = 0; i < 7; ++i) r[113 + i] = 0;
        r[127] = 0;
        r[MD::Auflage] = 0;
        r[MD::Bonitaet] = 50;
        put32(r + MG::Ersparnisse, 0);
        // Sixteen contract records of 24 bytes; a 0 in byte 5 of one means the advertising place
        // is free, which lights lamp 2.
        for (int e = 0; e < 16; ++e) r[MD::Vertraege + 24 * e + 5] = 1;
        for (auto& a : Aktien) std::memset(a + AK::Bestand, 0, 8);
        uint16_t* s = slots();
        for (int i = 0; i < m_count; ++i) {
            if ((s[i] & 0xFFF) == 0xFFF) continue;
            // Keeps the player's number and replaces the marks above it: the first 11 slots get
            // 0x8000 for the line-up, the next five 0x4000 for the bench, the rest none. Slot 12
            // therefore becomes 0x4000 plus its number. The lamps expect exactly 11 and 5.
            s[i] = uint16_t((s[i] & 0xFFF) | (i < 11 ? 0x8000 : i < 16 ? 0x4000 : 0));
            Aufstellung[0][i][AE::Belastung] = 10;
            Aufstellung[0][i][AE::Vertragsmonate] = 20;
        }
    }
    // Recomputes the lamps of manager 0 and returns them as ten digits, digit n standing for
    // Warnlampen[n]. A whole string is compared so that a lamp lit by mistake shows up too.
    std::string lit() {
        Warnlampen_Berechnen(0);
        std::string s;
        for (uint8_t l : Warnlampen) s += char('0' + l);
        return s;
    }
    int first_player() {
        uint16_t* s = slots();
        for (int i = 0; i < 11; ++i)
            if ((s[i] & 0xFFF) != 0xFFF) return i;
        return 0;
    }
    // Searches from the end, so with a full squad the player found is outside the first eleven.
    // Like first_player(), it falls back to slot 0 when no place is taken.
    int last_player() {
        uint16_t* s = slots();
        for (int i = m_count - 1; i > 0; --i)
            if ((s[i] & 0xFFF) != 0xFFF) return i;
        return 0;
    }
    int m_count = 0;
};

TEST_F(Lamps, EachLampLightsForItsOwnCause) {
    ASSERT_GE(m_count, 16);
    ASSERT_EQ(lit(), "0000000000");
    struct Case {
        const char* what;
        std::function<void(Lamps&)> cause;
        const char* want;
    } cases[] = {
        {"a share above its purchase price",
         [](Lamps&) {
             put16(Aktien[3] + AK::Notiz, 5000);
             put16(Aktien[3] + AK::Bestand, 10);
             put32(Aktien[3] + 4, 40000);  // 4,000 a share paid
         },
         "1000000000"},
        {"an overdrawn account with holdings",
         [](Lamps&) {
             // The overdraft goes 100,000 past the credit line of 500,000; the savings of 1000 are
             // the holdings.
             put32(Manager_Daten[0] + MD::Kontostand, -600000);
             put32(Manager_Daten[0] + MD::Kreditrahmen, 500000);
             put32(Manager_Daten[0] + MG::Ersparnisse, 1000);
         },
         "0100000000"},
        {"an advertising place without a contract", [](Lamps&) { Manager_Daten[0][MD::Vertraege + 24 * 9 + 5] = 0; },
         "0010000000"},
        {"too much training", [](Lamps&) { Manager_Daten[0][113] = 16; }, "0001000000"},
        {"a tired player in the first eleven", [](Lamps& t) { Aufstellung[0][t.first_player()][AE::Belastung] = 70; },
         "0000100000"},
        {"a player out of the line-up",
         [](Lamps& t) { t.slots()[t.first_player()] &= uint16_t(~0x8000); }, "0000010000"},
        {"a bench player less", [](Lamps& t) { t.slots()[12] &= uint16_t(~0x4000); }, "0000001000"},
        {"a tactics setting", [](Lamps&) { Manager_Daten[0][127] = 9; }, "0000000100"},
        {"a contract running out", [](Lamps& t) { Aufstellung[0][t.last_player()][AE::Vertragsmonate] = 3; }, "0000000010"},
        {"a board goal reached too far", [](Lamps&) {
             // The byte packs two numbers: 3 in the low five bits and 2 in the upper three, 67 in
             // all. With it the lamp lights at 300000 in the field at 836, while 299999 leaves it
             // dark.
             Manager_Daten[0][MD::Auflage] = uint8_t(2 << 5 | 3);
             put32(Manager_Daten[0] + 836, 300000);
         },
         "0000000001"},
    };
    for (const auto& c : cases) {
        // Undoes the previous case first; otherwise the causes would pile up and more than one
        // digit would be 1.
        quiet();
        c.cause(*this);
        EXPECT_EQ(lit(), c.want) << c.what;
    }
}

// The lamp weighs today's price against what the shares cost: bought at today's price, the fee
// keeps it dark until the price has risen by more than the fee. The base value, kept in
// hundredths of a DM, is a hundred times the price and lights nothing.
TEST_F(Lamps, ASharesLampWeighsTodaysPriceAgainstWhatWasPaid) {
    quiet();
    put32(Aktien[5] + AK::Kurs, 20000);
    put16(Aktien[5] + AK::Notiz, 200);
    put16(Aktien[5] + AK::Bestand, 10);
    put32(Aktien[5] + 4, 2030);  // 10 at 200 DM and the 1.5 % fee
    EXPECT_EQ(lit(), "0000000000") << "just bought";
    // 10 x 203 = 2030 is exactly what was paid, and only a value above it counts. At 204 the
    // holding is worth 2040 and the lamp lights.
    put16(Aktien[5] + AK::Notiz, 203);
    EXPECT_EQ(lit(), "0000000000") << "the fee earned back, no more";
    put16(Aktien[5] + AK::Notiz, 204);
    EXPECT_EQ(lit(), "1000000000") << "above what was paid";
}

// Puts several values on the last step that still keeps their lamp dark, all at once. Training 16,
// tactics 9 and 300000 at 836 would each light one, as the cases above show.
TEST_F(Lamps, ThresholdsAreExact) {
    Manager_Daten[0][113] = 15;  // 18 - 15 = 3 is enough
    Manager_Daten[0][127] = 8;
    Aufstellung[0][0][AE::Belastung] = 69;
    Aufstellung[0][0][AE::Vertragsmonate] = 4;
    put32(Aktien[0] + AK::Kurs, 4000);
    put16(Aktien[0] + AK::Bestand, 10);
    put32(Aktien[0] + 4, 40000);  // bought at today's price
    Manager_Daten[0][MD::Auflage] = uint8_t(2 << 5 | 3);
    put32(Manager_Daten[0] + 836, 299999);
    // The balance stands exactly on the credit line, not past it.
    put32(Manager_Daten[0] + MD::Kontostand, -500000);
    put32(Manager_Daten[0] + MD::Kreditrahmen, 500000);
    EXPECT_EQ(lit(), "0000000000") << "exactly 11 in the line-up and 5 on the bench light nothing either";
}

// The licence test weighs what the club owes on its loans and agreements against what it holds.
TEST_F(Lamps, TheLicenceLampCountsTheDebtsStillToPay) {
    Manager_Daten[0][MD::Bonitaet] = 0;
    put32(Manager_Daten[0] + MD::Kontostand, 0);
    int32_t* loan = Zahlungsvertrag(0, 0);
    // Owed is the total less what was paid: 5,000,000 - 1,000,000 is exactly 4,000,000 and passes.
    // One DM less paid makes it 4,000,001 and the test reports 1; a balance of 1 DM brings it back
    // to 4,000,000.
    loan[ZV::Gesamt] = 5000000, loan[ZV::Gezahlt] = 1000000;
    EXPECT_EQ(Finanz_Pruefung(Manager_Daten[0]), 0) << "4,000,000 DM still owed is not below the line";
    loan[ZV::Gezahlt] = 999999;
    EXPECT_EQ(Finanz_Pruefung(Manager_Daten[0]), 1);
    EXPECT_EQ(lit()[9], '1');
    put32(Manager_Daten[0] + MD::Kontostand, 1);
    EXPECT_EQ(Finanz_Pruefung(Manager_Daten[0]), 0) << "the balance counts against the debt";
    // Clears the loan through the pointer into the contract record, so that no debt is left
    // behind.
    loan[ZV::Gesamt] = 0, loan[ZV::Gezahlt] = 0;
}

TEST_F(Lamps, TheNationalTeamNeverGetsTheClubLamps) {
    put16(Aktien[3] + AK::Notiz, 5000);
    put16(Aktien[3] + AK::Bestand, 10);
    put32(Aktien[3] + 4, 40000);
    Manager_Daten[0][MD::Vertraege + 5] = 0;
    Manager_Daten[0][MD::Auflage] = uint8_t(2 << 5 | 3);
    put32(Manager_Daten[0] + 836, 300000);
    // The club lamps must be seen lit first, or their being dark after the change to team 357
    // would prove nothing.
    ASSERT_EQ(lit().substr(0, 3), "101");
    Manager_U16_Setzen(0, MD::Verein, 357);
    const std::string national = lit();
    EXPECT_EQ(national[0], '0');
    EXPECT_EQ(national[2], '0');
    EXPECT_EQ(national[9], '0');
}

TEST_F(Lamps, NothingHappensOutsideATurnOrForAnUnknownManager) {
    Manager_Daten[0][127] = 9;
    ASSERT_EQ(lit(), "0000000100");
    Manager_Daten[0][127] = 0;
    // The state now calls for lamp 3 and no longer for lamp 7. If any of the calls below
    // recomputed the lamps, the string would become 0001000000.
    Manager_Daten[0][113] = 16;
    Zugphase_Aktiv = 0;
    EXPECT_EQ(lit(), "0000000100") << "a booking between the turns leaves the lamps";
    Zugphase_Aktiv = 1;
    // Neither index belongs to a manager in this game, so both calls have to return without
    // touching the lamps or the bar.
    Warnlampen_Berechnen(1);  // a game of one manager
    Warnlampen_Berechnen(-1);
    std::string s;
    for (uint8_t l : Warnlampen) s += char('0' + l);
    EXPECT_EQ(s, "0000000100");
    EXPECT_EQ(Schnellzugriff_Zustand[7], 1) << "the bar keeps showing what it drew";
}

}  // namespace

namespace {

// Bookings inside a turn: the lamp lights with the booking, before anything else looks at it.
TEST_F(Lamps, ABookingInsideATurnLightsItsLampAtOnce) {
    Warnlampen_Berechnen(0);
    ASSERT_EQ(Schnellzugriff_Zustand[1], 0);
    put32(Manager_Daten[0] + MD::Kontostand, 100000);
    put32(Manager_Daten[0] + MD::Kreditrahmen, 200000);
    put32(Manager_Daten[0] + MG::Ersparnisse, 1000);
    // A positive amount is a payment: 100,000 - 400,000 leaves -300,000, past the line of
    // -200,000. Booking -400,000 afterwards restores the 100,000.
    ASSERT_TRUE(Konto_Buchen(0, 400000, true));  // the credit line crossed
    EXPECT_EQ(Warnlampen[1], 1);
    EXPECT_EQ(Schnellzugriff_Zustand[1], 1) << "the bar shows it";
    ASSERT_TRUE(Konto_Buchen(0, -400000, true));
    EXPECT_EQ(Schnellzugriff_Zustand[1], 0) << "and clears it with the next booking";
    // A fee paid against an expense limit lights the balance lamp with the booking.
    Manager_Daten[0][MD::Auflage] = uint8_t(2 << 5 | 8);
    // The expenses are written directly; the booking of 1000 is there to set off the
    // recomputation. At 790000 lamp 9 stays dark, at 800000 it lights.
    put32(Manager_Daten[0] + MD::Transferausgaben, 790000);
    ASSERT_TRUE(Konto_Buchen(0, 1000, true));
    EXPECT_EQ(Schnellzugriff_Zustand[9], 0);
    put32(Manager_Daten[0] + MD::Transferausgaben, 800000);
    ASSERT_TRUE(Konto_Buchen(0, 1000, true));
    EXPECT_EQ(Schnellzugriff_Zustand[9], 1);
}

}  // namespace
