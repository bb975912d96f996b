// The loan form: lenders, the rows that can be entered and their limits, the fee, the
// rescheduling, and the booking of a loan from the bank or from another manager.
#include "management/kredit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/tests/support/skript_seams.h"
#include "league/geld.h"
#include "league/spieldaten.h"
#include "management_fixture.h"
#include "match/interviews.h"
#include "platform/kit/dialogs.h"

namespace {

using managementtest::ManagementTest;

// Manager 0 is the borrower in a three-manager game, and lender numbers are shifted by one: 0 is
// the bank, 1 is manager 0, 2 is manager 1. The contracts, scripted answers, club events and
// interview flags are globals, so SetUp clears them to keep one test's loans and texts out of the
// next.
class Credit : public ManagementTest {
protected:
    int managers() const override { return 3; }
    void SetUp() override {
        ManagementTest::SetUp();
        Aktueller_Manager = 0;
        Schwierigkeit = 2;
        Hallenturnier_Aktiv = 0;
        std::fill(std::begin(Zahlungsvertraege), std::end(Zahlungsvertraege), 0);
        for (int m = 0; m < 3; ++m) {
            Manager_I32_Setzen(m, MD::Kontostand, 1000000);
            Manager_I32_Setzen(m, MD::Kreditrahmen, 0);
        }
        Dialog_Antworten = Dialog_Skript{};
        std::memset(Vereinsereignisse, 0, sizeof Vereinsereignisse);
        std::memset(Vereinsereignis_Anzahl, 0, sizeof Vereinsereignis_Anzahl);
        std::memset(Interview_Gefragt, 0, sizeof Interview_Gefragt);
    }
    static int32_t balance(int m) { return Manager_I32(m, MD::Kontostand); }
    // Points into the live contract between manager 0 and the lender: writes through it change the
    // stored loan, and reads see later bookings.
    static int32_t* loan(int lender) { return Zahlungsvertrag(0, lender); }
    // Writes a stored loan whose fields agree with each other. Rate must be set before Gesamt,
    // which is built from it: 1,000,000 over 48 months gives 26,243 a month and 1,259,664 in
    // total. Zurueckgezahlt is not written and keeps its earlier value.
    static void store(int lender, int32_t amount, int32_t months, int32_t paid) {
        int32_t* a = loan(lender);
        a[KV::Betrag] = amount;
        a[KV::Monate] = months;
        a[KV::Bezahlt] = paid;
        a[KV::Rate] = Raten_Betrag(months, amount);
        a[KV::Gesamt] = a[KV::Rate] * months;
    }
    // Wants the whole text to match; starts() below accepts a matching beginning, for texts that
    // go on with amounts.
    static bool said(const std::string& text) {
        return std::find(Dialog_Antworten.Texte.begin(), Dialog_Antworten.Texte.end(), text) !=
               Dialog_Antworten.Texte.end();
    }
    static bool starts(const std::string& text) {
        for (const auto& t : Dialog_Antworten.Texte)
            if (t.rfind(text, 0) == 0) return true;
        return false;
    }
    // Counts the entries of manager 0 whose first element is 42; the comparison adds 1 or 0.
    static int events42() {
        int n = 0;
        for (const auto& e : Vereinsereignisse[0]) n += e[0] == 42;
        return n;
    }
};

// The current manager is left out of the list, because nobody borrows from himself. With manager 1
// current, the entries are 0, 1 and 3, the managers' numbers plus one.
TEST_F(Credit, TheLendersAreTheBankThenTheOtherHumanManagers) {
    Aktueller_Manager = 1;
    ASSERT_EQ(Kreditgeber_Liste(), 3);
    EXPECT_EQ(Kreditgeber[0], 0);
    EXPECT_EQ(Kreditgeber[1], 1) << "manager 0";
    EXPECT_EQ(Kreditgeber[2], 3) << "manager 2";
}

// Character k of the string stands for row k. Rows 0 and 3 can be chosen in all four cases, row 2
// needs a manager as lender and row 6 needs a stored loan, so a manager's loan gives "10110010".
TEST_F(Credit, OnlyRowsZeroThreeAndSixAndForAManagerTwoCanBeChosen) {
    struct Case {
        int lender;
        bool loan;
        const char* rows;  // rows 0-7
    } cases[] = {
        {0, false, "10010000"}, {0, true, "10010010"}, {2, false, "10110000"}, {2, true, "10110010"}};
    for (const auto& c : cases) {
        std::fill(std::begin(Zahlungsvertraege), std::end(Zahlungsvertraege), 0);
        if (c.loan) store(c.lender, 500000, 24, 3);
        Kredit_Laden(c.lender);
        for (int row = 0; row < 8; ++row)
            EXPECT_EQ(Kredit_Zeile_Waehlbar(row), c.rows[row] == '1')
                << "lender " << c.lender << " loan " << c.loan << " row " << row;
    }
}

// Entering the amount alone fills the rest of the form: 48 months, an instalment of 26,243 and a
// total of 48 x 26,243 = 1,259,664. The balance afterwards is the 1,000,000 held plus the
// 1,000,000 lent.
TEST_F(Credit, ANewBankLoanOfOneMillionOverTheDefaultDuration) {
    Kredit_Laden(0);
    Kredit_Wert_Eintragen(0, 1000000);
    EXPECT_EQ(Kredit.F[2], 26243);
    EXPECT_EQ(Kredit.F[3], 48);
    EXPECT_EQ(Kredit.F[1], 1259664);
    EXPECT_EQ(Kredit.gebuehr, 0);
    EXPECT_EQ(Kredit_Saldo_Danach(), 2000000);
}

// The instalment limits are four and six times a fifth of the instalment, rounded down first:
// 26,243 / 5 = 5,248, which gives 20,992 and 31,488. In the enlargement row the upper limit falls
// below the lower one, and that closes the row.
TEST_F(Credit, TheLimitsOfEachRow) {
    struct Case {
        const char* what;
        int lender;
        int32_t amount, months, paid;  // the stored loan
        int32_t lender_money;          // balance of the lending manager
        int row;
        bool open;
        int32_t lo, hi, step;
    } cases[] = {
        {"a new bank loan", 0, 0, 0, 0, 0, 0, true, 1000, 8000000, 1},
        {"an existing loan only grows", 0, 2000000, 48, 0, 0, 0, true, 2000000, 8000000, 1},
        {"a manager's money bounds a new loan", 2, 0, 0, 0, 300000, 0, true, 1000, 300000, 1},
        {"and an enlargement", 2, 200000, 10, 0, 100000, 0, false, 200000, -102000, 1},
        {"the instalment of a manager loan", 2, 1000000, 48, 0, 8000000, 2, true, 20992, 31488, 1},
        {"large instalments go by thousands", 2, 8000000, 12, 0, 8000000, 2, true, 597092, 895638, 1000},
        {"the duration", 0, 1000000, 24, 0, 0, 3, true, 1, 48, 1},
        {"no duration without a loan", 0, 0, 0, 0, 0, 3, false, 0, 0, 1},
        {"a repayment up to the principal", 0, 400000, 24, 2, 0, 6, true, 0, 400000, 1},
    };
    for (const auto& c : cases) {
        std::fill(std::begin(Zahlungsvertraege), std::end(Zahlungsvertraege), 0);
        if (c.amount) store(c.lender, c.amount, c.months, c.paid);
        // Lender 2 is manager 1, hence the minus one. The bank has no balance to set.
        if (c.lender > 0) Manager_I32_Setzen(c.lender - 1, MD::Kontostand, c.lender_money);
        Kredit_Laden(c.lender);
        // No row expects -7, so an output that was never written would show up as a mismatch.
        int32_t lo = -7, hi = -7, step = -7;
        EXPECT_EQ(Kredit_Grenzen(c.row, &lo, &hi, &step), c.open) << c.what;
        // A closed row with expected limits of 0 and 0 is checked for being closed only; a closed
        // row with other limits still has them compared.
        if (!c.open && c.lo == 0 && c.hi == 0) continue;
        EXPECT_EQ(lo, c.lo) << c.what;
        EXPECT_EQ(hi, c.hi) << c.what;
        EXPECT_EQ(step, c.step) << c.what;
    }
}

TEST_F(Credit, ACancelChangesNothing) {
    store(0, 600000, 24, 4);
    Kredit_Laden(0);
    // A copy, not a reference: the calls below work on the global form, and the copy is what it
    // must still equal.
    const Kredit_Formular before = Kredit;
    for (int32_t value : {0, -1}) {
        Kredit_Wert_Eintragen(0, value);
        EXPECT_EQ(std::memcmp(Kredit.F, before.F, sizeof before.F), 0);
        EXPECT_EQ(Kredit.gebuehr, 0);
        EXPECT_EQ(Kredit.umschuldung, 0);
    }
}

// Row 0 can be entered and reaches the keypad, which cancels. The other rows are closed for a bank
// loan, so Kredit_Eingabe must leave the form alone there as well.
TEST_F(Credit, TheKeypadsCancelAndARowThatCannotBeEnteredLeaveTheForm) {
    store(0, 600000, 24, 4);
    Kredit_Laden(0);
    const Kredit_Formular before = Kredit;
    for (int row : {0, 2, 4, 5, 7}) {
        Kredit_Eingabe(row);  // without a screen the keypad answers as cancelled
        EXPECT_EQ(std::memcmp(Kredit.F, before.F, sizeof before.F), 0) << "row " << row;
    }
}

// Here a changed duration costs 5,000 at the bank. Repaying 100,000 costs one percent more on top,
// 1,000, so 6,000 in all. Entering the duration that is already stored is no change and costs
// nothing.
TEST_F(Credit, TheBankChargesAFeeForAChangedDurationOrARepaymentButAManagerNever) {
    struct Case {
        int lender, row;
        int32_t value, fee;
    } cases[] = {
        {0, 3, 24, 5000},
        {0, 3, 48, 0},                // the stored duration
        {0, 6, 100000, 5000 + 1000},  // plus a month's interest on the repayment
        {2, 3, 24, 0},
        {2, 6, 100000, 0},
    };
    for (const auto& c : cases) {
        std::fill(std::begin(Zahlungsvertraege), std::end(Zahlungsvertraege), 0);
        store(c.lender, 1000000, 48, 0);
        Kredit_Laden(c.lender);
        Kredit_Wert_Eintragen(c.row, c.value);
        EXPECT_EQ(Kredit.gebuehr, c.fee) << "lender " << c.lender << " row " << c.row << " value " << c.value;
    }
}

// Half of the twelve instalments are paid, so half of 1,200,000 is refunded. The charge is (12,000
// - 6,000) x 6 / 12 = 3,000.
TEST_F(Credit, ReschedulingChargesTheInterestDifferenceAndRefundsThePaidPrincipal) {
    store(0, 1200000, 12, 6);
    Kredit_Laden(0);
    Kredit_Wert_Eintragen(0, 1500000);
    // One month's interest on 1,200,000 is 12,000, on the 600,000 still owed 6,000: the
    // difference over the six months left, divided by the twelve months.
    EXPECT_EQ(Kredit.umschuldung, 3000);
    EXPECT_EQ(Kredit.erstattung, 600000);
    EXPECT_EQ(Kredit.F[4], 0);
    EXPECT_EQ(Kredit.F[5], 0);
    EXPECT_EQ(Kredit.F[3], 48) << "an enlargement runs the default 48 months";
    EXPECT_EQ(Kredit.gebuehr, 0) << "the fee looks at the duration before it becomes 48";
}

TEST_F(Credit, ANegativeFormIsCleared) {
    store(2, 100000, 12, 0);
    Kredit_Laden(2);
    // Called directly, the function takes a repayment larger than the principal of 100,000. The
    // principal would become negative, and the form answers by setting all six fields to 0.
    Kredit_Wert_Eintragen(6, 200000);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Kredit.F[i], 0) << "F" << i;
}

TEST_F(Credit, ANewBankLoanIsPaidOutAndStored) {
    Kredit_Laden(0);
    Kredit_Wert_Eintragen(0, 1000000);
    // The forecast is read before the booking, while the form still holds the new loan, and must
    // equal the balance that the booking really produces.
    const int32_t after = Kredit_Saldo_Danach();
    Kredit_Abschliessen();
    EXPECT_EQ(balance(0), after);
    EXPECT_EQ(balance(0), 2000000);
    // In stored order: principal, total, instalment and months, then two counters that start at 0.
    const int32_t want[6] = {1000000, 1259664, 26243, 48, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(loan(0)[i], want[i]) << "field " << i;
    EXPECT_TRUE(said("Die Kreditsumme steht Ihnen\rnun zur Verf\x81gung."));
    EXPECT_EQ(Dialog_Antworten.Texte.size(), 1u) << "no fee question for a new loan";
}

TEST_F(Credit, TheFeeQuestionRefusedReloadsTheForm) {
    store(0, 1000000, 48, 0);
    // The values are copied because loan(0) points at the live contract; a kept pointer would only
    // compare the contract with itself.
    const int32_t stored[6] = {loan(0)[0], loan(0)[1], loan(0)[2], loan(0)[3], loan(0)[4], loan(0)[5]};
    Kredit_Laden(0);
    Kredit_Wert_Eintragen(3, 24);
    // Answer 0 refuses the fee. Nothing may be booked or stored, and the form must go back to the
    // stored 48 months.
    Dialog_Antworten.Antworten = {0};
    Kredit_Abschliessen();
    EXPECT_EQ(balance(0), 1000000);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(loan(0)[i], stored[i]);
    EXPECT_EQ(Kredit.F[3], 48) << "reloaded";
    // Agreed, the fee is charged into the statistics and the loan runs 24 months.
    Kredit_Wert_Eintragen(3, 24);
    const int32_t after = Kredit_Saldo_Danach();
    const int32_t spent = Manager_I32(0, MD::Ausgaben);
    Dialog_Antworten.Antworten = {1};
    Kredit_Abschliessen();
    // Only the fee leaves the account: the principal is unchanged, so none of it is paid out a
    // second time.
    EXPECT_EQ(balance(0), 1000000 - 5000);
    EXPECT_EQ(balance(0), after);
    EXPECT_EQ(Manager_I32(0, MD::Ausgaben), spent + 5000);
    EXPECT_EQ(loan(0)[KV::Monate], 24);
    EXPECT_EQ(loan(0)[KV::Rate], Raten_Betrag(24, 1000000));
}

TEST_F(Credit, AManagerLenderPaysTheLoanAndTheRefundTheBanksRefundIsOnlyReceived) {
    store(2, 1200000, 12, 6);
    Kredit_Laden(2);
    Kredit_Wert_Eintragen(0, 1500000);
    ASSERT_EQ(Kredit.erstattung, 600000);
    Kredit_Abschliessen();
    // The borrower receives the refund and the 300,000 of the enlargement; the lender pays both.
    EXPECT_EQ(balance(0), 1000000 + 600000 + 300000);
    EXPECT_EQ(balance(1), 1000000 - 600000 - 300000);
    EXPECT_EQ(loan(2)[KV::Betrag], 1500000);
    EXPECT_EQ(loan(2)[KV::Bezahlt], 0);
    EXPECT_EQ(loan(2)[KV::Zurueckgezahlt], 0);
    EXPECT_EQ(Dialog_Antworten.Texte.size(), 2u) << "the refund and the payment; no fee question";

    // The second half repeats the loan with the bank. Manager 1's balance is not restored, so the
    // other managers are compared with their sum just before the booking.
    std::fill(std::begin(Zahlungsvertraege), std::end(Zahlungsvertraege), 0);
    Manager_I32_Setzen(0, MD::Kontostand, 1000000);
    store(0, 1200000, 12, 6);
    Kredit_Laden(0);
    Kredit_Wert_Eintragen(0, 1500000);
    // Unlike a manager, the bank asks about its charge first; 1 agrees. The result is 1,000,000 -
    // 3,000 + 600,000 + 300,000 = 1,897,000.
    Dialog_Antworten.Antworten = {1};
    const int32_t others = balance(1) + balance(2);
    Kredit_Abschliessen();
    EXPECT_EQ(balance(0), 1000000 - 3000 + 600000 + 300000) << "the rescheduling charge as the fee";
    EXPECT_EQ(balance(1) + balance(2), others);
    EXPECT_TRUE(starts(std::string(Text(1290)) + Text(1291)));
}

// Repaying the whole principal empties all six fields, which frees the contract for a new loan.
// The 400,000 moves from borrower to lender without a fee.
TEST_F(Credit, ARepaidLoanDisappears) {
    store(2, 400000, 24, 0);
    Kredit_Laden(2);
    Kredit_Wert_Eintragen(6, 400000);
    Kredit_Abschliessen();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(loan(2)[i], 0);
    EXPECT_EQ(balance(0), 1000000 - 400000);
    EXPECT_EQ(balance(1), 1000000 + 400000);
}

TEST_F(Credit, EnlargingALoanAboveFourMillionRecordsEventFortyTwoOneTimeInFour) {
    Manager_I32_Setzen(0, MD::Kontostand, 0);
    int big = 0, small = 0;
    for (int trial = 0; trial < 40; ++trial) {
        for (int32_t stored : {5000000, 3000000}) {
            std::fill(std::begin(Zahlungsvertraege), std::end(Zahlungsvertraege), 0);
            // The events are cleared before each booking so that events42() counts this one alone.
            std::memset(Vereinsereignisse, 0, sizeof Vereinsereignisse);
            store(2, stored, 48, 0);
            // The lender pays out 1,000,000 or 3,000,000 per booking, so the money is topped up
            // each time to keep the enlargement affordable.
            Manager_I32_Setzen(1, MD::Kontostand, 8000000);
            Kredit_Laden(2);
            Kredit_Wert_Eintragen(0, 6000000);
            Kredit_Abschliessen();
            (stored > 4000000 ? big : small) += events42();
        }
    }
    // At one in four, 40 trials give about 10 events. The bounds are wide because the event is
    // drawn at random; they only rule out almost never and more than half the time.
    EXPECT_GT(big, 2);
    EXPECT_LT(big, 25);
    EXPECT_EQ(small, 0) << "the stored principal did not exceed 4,000,000";
}

}  // namespace
