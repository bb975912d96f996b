// The settings store: lists and table both ways with their rules, the locks, settings files.
#include "menus/einstellungen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "datakit/bytes.h"
#include "datakit/qv57/fonts.h"
#include "platform/tests/support/skript_seams.h"
#include "datakit/qv57/turn_files.h"
#include "league/spieldaten.h"
#include "match/einstellung_raster.h"
#include "menus_fixture.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/rastport.h"
#include "platform/kit/dialogs.h"
#include "platform/system/files.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"

namespace {

// Every global the store touches, kept and put back around each test.
struct Stand {
    // The sizes count elements, while the copies below count bytes: four int32_t are 16 bytes and
    // thirteen are 52. A list that changes its length must be changed here and in both methods.
    uint8_t funktionen[30], modus[12], bericht[12], sound[35], werte[13], laut[4], reserve[400], tabelle[180];
    int32_t stimmen[4], samples[4], szenen[13];
    uint8_t manager, optionen0;
    int32_t spielmodus;
    uint16_t tag;
    // Takes the globals into this snapshot. Of Spiel_Optionen only the first byte is kept, so a
    // test that writes another one has to put it back itself.
    void holen() {
        std::memcpy(funktionen, Spielfunktionen, 30), std::memcpy(modus, Optionen_Modus, 12);
        std::memcpy(bericht, Optionen_Fernsehbericht, 12), std::memcpy(sound, Optionen_Sound, 35);
        std::memcpy(werte, Optionen_Werte, 13), std::memcpy(laut, Sound_Lautstaerken, 4);
        std::memcpy(reserve, Einstellungen_Reserve, 400), std::memcpy(tabelle, Einstellungen, 180);
        std::memcpy(stimmen, Test_Stimmen, 16), std::memcpy(samples, Test_Samples, 16);
        std::memcpy(szenen, Szenen_Optionen, 52);
        manager = Anzahl_Manager, optionen0 = Spiel_Optionen[0], spielmodus = Spielmodus, tag = Saison_Tag;
    }
    // The exact mirror of holen(). It leaves the snapshot untouched, so it may be called more than
    // once; one of the file tests also calls it halfway through to undo its own changes.
    void setzen() const {
        std::memcpy(Spielfunktionen, funktionen, 30), std::memcpy(Optionen_Modus, modus, 12);
        std::memcpy(Optionen_Fernsehbericht, bericht, 12), std::memcpy(Optionen_Sound, sound, 35);
        std::memcpy(Optionen_Werte, werte, 13), std::memcpy(Sound_Lautstaerken, laut, 4);
        std::memcpy(Einstellungen_Reserve, reserve, 400), std::memcpy(Einstellungen, tabelle, 180);
        std::memcpy(Test_Stimmen, stimmen, 16), std::memcpy(Test_Samples, samples, 16);
        std::memcpy(Szenen_Optionen, szenen, 52);
        Anzahl_Manager = manager, Spiel_Optionen[0] = optionen0, Spielmodus = spielmodus, Saison_Tag = tag;
    }
};

class Settings : public menustest::FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        // The snapshot has to come before the first global is written, or TearDown would put back
        // the test's values instead of the ones found.
        m_kept.holen();
        // Only the table starts from the shipped one. The lists keep whatever they held until a
        // test calls Einstellungen_Lesen.
        std::memcpy(Einstellungen, Einstellungen_Vorlage, 180);
        // A club and national-team career of the full game mode, two managers, in summer.
        Anzahl_Manager = 2, Spiel_Optionen[0] = 3, Spielmodus = 3, Saison_Tag = 10;
        // An empty script also drops the recorded messages, so that the indoor test can count the
        // messages of its own call.
        Dialog_Antworten = Dialog_Skript{};
    }
    void TearDown() override {
        m_kept.setzen();
        Dialog_Antworten = Dialog_Skript{};
        FilesTest::TearDown();
    }
    // Gives a reference into the live table, so tests both set and check cells through it. Row and
    // column are not checked here; the tests stay within rows 0-19 and columns 0-8.
    static uint8_t& at(int row, int column) { return Einstellungen[Einstellung(row, column)]; }
    // The lock shares the byte with the value: 0x81 is the value 1, locked. Comparisons of values
    // alone therefore mask with 0x7F.
    static bool gesperrt(int row, int column) { return (at(row, column) & Einstellung_Gesperrt) != 0; }
    Stand m_kept;
};

// Ties one list entry to its table cell. The list pointer also tells which list it is: the tests
// compare it with the global arrays.
struct Mapped {
    uint8_t* list;
    int entry, row, column;
};
// Each pair has a cell of its own, which the round trip needs, since two entries in one cell could
// not both come back. Flags lie in columns 4 to 6, numbers in columns 7 and 8. List entries
// missing here, such as Spielfunktionen 3 to 13, are not checked against the table.
const Mapped kMapped[] = {
    {Spielfunktionen, 0, 2, 5},         {Spielfunktionen, 1, 10, 6},        {Spielfunktionen, 2, 11, 6},
    {Spielfunktionen, 14, 8, 6},        {Spielfunktionen, 15, 9, 6},        {Spielfunktionen, 16, 7, 5},
    {Spielfunktionen, 17, 8, 5},        {Spielfunktionen, 18, 15, 4},       {Spielfunktionen, 19, 16, 4},
    {Spielfunktionen, 20, 17, 4},       {Spielfunktionen, 21, 18, 4},       {Spielfunktionen, 22, 5, 5},
    {Optionen_Modus, 0, 4, 4},          {Optionen_Modus, 1, 5, 4},          {Optionen_Modus, 2, 10, 4},
    {Optionen_Modus, 3, 11, 4},         {Optionen_Modus, 4, 12, 4},         {Optionen_Modus, 5, 13, 4},
    {Optionen_Fernsehbericht, 0, 1, 6}, {Optionen_Fernsehbericht, 1, 2, 6}, {Optionen_Fernsehbericht, 2, 3, 6},
    {Optionen_Fernsehbericht, 3, 4, 6}, {Optionen_Fernsehbericht, 4, 5, 6}, {Optionen_Fernsehbericht, 5, 6, 6},
    {Optionen_Fernsehbericht, 6, 7, 6}, {Optionen_Werte, 0, 10, 7},         {Optionen_Werte, 1, 0, 7},
    {Optionen_Werte, 2, 7, 7},          {Optionen_Werte, 3, 8, 7},          {Optionen_Werte, 4, 9, 7},
    {Optionen_Werte, 5, 0, 8},          {Optionen_Werte, 6, 1, 8},          {Optionen_Werte, 7, 2, 8},
    {Optionen_Werte, 8, 3, 8},          {Optionen_Werte, 9, 4, 8},          {Optionen_Werte, 10, 7, 8},
    {Optionen_Werte, 11, 12, 8},        {Optionen_Werte, 12, 14, 8},
};

// Reads the untouched shipped table into the lists. Nothing has been locked yet, so the entries
// are compared whole, without masking bit 7.
TEST_F(Settings, TheShippedTableGivesTheListsTheirDefaults) {
    Einstellungen_Lesen();
    EXPECT_EQ(std::vector<uint8_t>(Spielfunktionen, Spielfunktionen + 3), (std::vector<uint8_t>{0, 0, 0}));
    // The flags count the other way round from what one expects: 1 is off and 0 is on.
    EXPECT_EQ(Spielfunktionen[16], 1) << "transfer news in the paper off";
    EXPECT_EQ(std::vector<uint8_t>(Optionen_Modus, Optionen_Modus + 6), (std::vector<uint8_t>{0, 1, 0, 1, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(Optionen_Fernsehbericht, Optionen_Fernsehbericht + 7),
              (std::vector<uint8_t>{0, 0, 0, 1, 0, 0, 0}));
    // Entry 3, the substitutions, reads 5 although its cell holds 3: the table stores the number
    // shown less two.
    EXPECT_EQ(std::vector<uint8_t>(Optionen_Werte, Optionen_Werte + 13),
              (std::vector<uint8_t>{3, 0, 0, 5, 3, 0, 30, 20, 16, 26, 2, 20, 100}));
}

// Changes each mapped entry, stores it, spoils the lists and reads them again, so both directions
// are checked against the same values.
TEST_F(Settings, EveryMappedEntryGoesIntoTheTableAndComesBack) {
    for (const Mapped& m : kMapped) {
        // A number goes up by one and wraps after its maximum: with a maximum of 6, a 3 becomes 4
        // and a 6 becomes 0. Entry 3 gets a fixed 3 instead, because its maximum belongs to the
        // slider's position and the wrapped result could be 0 or 1, below the two substitutions
        // that are the least.
        const bool value = m.list == Optionen_Werte;
        // Flags turned over, values moved within their sliders.
        const uint8_t v = value ? uint8_t(m.entry == 3 ? 3 : (m.list[m.entry] + 1) % (Optionen_Werte_Maximum(m.entry) + 1))
                                : uint8_t((m.list[m.entry] & 0x7F) ^ 1);
        m.list[m.entry] = v;
    }
    Spielfunktionen[19] = at(16, 4);  // the indoor switch is not the subject here
    // Taken after the changes and before the store runs, so it holds what was asked for even if
    // Einstellungen_Uebernehmen alters a list.
    Stand set;
    set.holen();
    Einstellungen_Uebernehmen();
    for (const Mapped& m : kMapped) {
        // Bit 7 is left out on both sides because storing also sets the locks that fit the current
        // game.
        const int stored = m.list == Optionen_Werte && m.entry == 3 ? m.list[m.entry] - 2 : m.list[m.entry];
        EXPECT_EQ(at(m.row, m.column) & 0x7F, stored & 0x7F) << m.row << "," << m.column;
    }
    EXPECT_EQ(at(8, 7), 1) << "three substitutions shown are one stored";
    // The match limit takes the number shown, 3, and not the stored 1.
    EXPECT_EQ(Auswechslungen_Max, 3);
    // No flag is ever 0x55, so an entry that Einstellungen_Lesen forgets cannot pass by still
    // holding its old value.
    for (const Mapped& m : kMapped) m.list[m.entry] = 0x55;
    Einstellungen_Lesen();
    for (const Mapped& m : kMapped) {
        // Picks the snapshot's copy of the same list by its address; whatever is not one of the
        // first three is Optionen_Werte.
        const uint8_t* before = m.list == Spielfunktionen ? set.funktionen
                                : m.list == Optionen_Modus ? set.modus
                                : m.list == Optionen_Fernsehbericht ? set.bericht
                                                                    : set.werte;
        EXPECT_EQ(m.list[m.entry] & 0x7F, before[m.entry] & 0x7F) << m.row << "," << m.column;
        EXPECT_EQ(m.list[m.entry] & 0x80, at(m.row, m.column) & 0x80) << "the lock is carried";
    }
}

// Follows one value through a lock and back: 1 in the list, 0x81 in the table, 0x81 in the list,
// then 1 in the table once the game mode allows it again.
TEST_F(Settings, ALockedTableEntryMarksItsListEntry) {
    Spiel_Optionen[0] = 1;  // no cancelled matches in the simplest mode
    Spielfunktionen[18] = 1;
    Einstellungen_Uebernehmen();
    EXPECT_EQ(at(15, 4), 0x81);
    Einstellungen_Lesen();
    EXPECT_EQ(Spielfunktionen[18], 0x81);
    Spiel_Optionen[0] = 3;
    // The list still holds 0x81 here, so storing must not take over its old lock bit but has to
    // work out the lock anew for mode 3.
    Einstellungen_Uebernehmen();
    EXPECT_EQ(at(15, 4), 1) << "the value comes back unchanged";
}

// Checks the two switches that storing itself resets: entry 2 with a single manager, and entry 20
// when Spielmodus is 2.
TEST_F(Settings, OneManagerAndTheNationalTeamOnlyClearTheirSwitches) {
    Anzahl_Manager = 1;
    Spielfunktionen[2] = 1;
    Spielfunktionen[20] = 1;
    EXPECT_EQ(Optionen_Werte_Maximum(2), 0) << "no turn time alone";
    Einstellungen_Uebernehmen();
    // The cleared switch is written back to the list as well as to the table, so the two agree
    // after the call.
    EXPECT_EQ(Spielfunktionen[2], 0);
    EXPECT_EQ(at(11, 6), 0);
    EXPECT_EQ(Spielfunktionen[20], 1) << "the club career keeps the European leagues";
    Anzahl_Manager = 2;
    EXPECT_EQ(Optionen_Werte_Maximum(2), 9);
    Spielmodus = 2;
    // The call with one manager cleared this entry, so it has to be set again to show that two
    // managers keep it.
    Spielfunktionen[2] = 1;
    Einstellungen_Uebernehmen();
    EXPECT_EQ(Spielfunktionen[2], 1);
    // Only the value matters here, so a lock on the entry is masked out.
    EXPECT_EQ(Spielfunktionen[20] & 0x7F, 0);
}

// Both ends of the period count: days 90 and 230 refuse a change, days 89 and 231 accept it. A
// refusal puts the table's value back into the list and shows one message.
TEST_F(Settings, TheIndoorSwitchIsFixedFromDay90To230) {
    // The text is in the DOS character set, where 0x94 is the small o with dots. The escape ends
    // at the g, which is not a hexadecimal digit.
    const char* off = "Bis nach den Hallenturnieren ist das Deaktivieren nicht m\x94glich!";
    const char* on = "Bis nach den Hallenturnieren ist ist das Aktivieren nicht m\x94glich!";
    // The table field is the value stored before the call and wanted the one in the list. On day
    // 90 with 0 stored and 1 wanted the result is 0 in both places, with the message about
    // switching off. The last case changes nothing, so even on day 150 no message may appear.
    const struct {
        uint16_t day;
        uint8_t table, wanted, result;
        const char* message;
    } cases[] = {
        {89, 0, 1, 1, nullptr}, {90, 0, 1, 0, off}, {230, 0, 1, 0, off}, {231, 0, 1, 1, nullptr},
        {89, 1, 0, 0, nullptr}, {90, 1, 0, 1, on},  {230, 1, 0, 1, on},  {231, 1, 0, 0, nullptr},
        {150, 1, 1, 1, nullptr},
    };
    for (const auto& c : cases) {
        // Cleared for each case, since a message left from the case before would spoil the count.
        Dialog_Antworten = Dialog_Skript{};
        Saison_Tag = c.day;
        at(16, 4) = c.table;
        Spielfunktionen[19] = c.wanted;
        Einstellungen_Uebernehmen();
        EXPECT_EQ(Spielfunktionen[19], c.result) << c.day << " " << int(c.wanted);
        EXPECT_EQ(at(16, 4), c.result);
        if (c.message) {
            // An assertion that ends the test, because the next line reads the first message and
            // there might be none.
            ASSERT_EQ(Dialog_Antworten.Texte.size(), 1u) << c.day;
            EXPECT_EQ(Dialog_Antworten.Texte[0], c.message);
        } else {
            EXPECT_TRUE(Dialog_Antworten.Texte.empty()) << c.day;
        }
    }
}

// The locks of each game: entries expected locked (1) or free (0) from the shipped table.
TEST_F(Settings, TheLocksFollowTheCareersAndTheGameMode) {
    // Spielmodus gets careers: 3 is club and national team, 2 the national team alone, 1 the club
    // alone. The pairs are row and column. Locks can also cancel each other: mode 3 leaves (1, 4)
    // free and locks (2, 4), while mode 2 locks (1, 4) and frees (2, 4), as a control locked by
    // the mode no longer acts on others.
    const struct {
        int32_t careers;
        uint8_t mode;
        std::vector<std::pair<int, int>> locked, free;
    } cases[] = {
        {3, 3, {{2, 4}, {6, 4}}, {{1, 4}, {16, 4}, {17, 4}, {15, 4}, {0, 0}, {9, 0}, {6, 6}, {3, 5}, {16, 1}}},
        {3, 2, {{1, 4}, {16, 4}, {17, 4}}, {{15, 4}, {2, 4}}},
        {3, 1, {{1, 4}, {16, 4}, {17, 4}, {15, 4}}, {}},
        {2, 3, {{0, 0}, {5, 1}, {8, 3}, {13, 2}, {16, 0}, {6, 6}}, {{9, 0}, {10, 1}, {11, 2}, {12, 3}, {15, 0}}},
        {1, 3, {{9, 0}, {10, 1}, {11, 2}, {12, 3}}, {{0, 0}, {15, 0}, {6, 6}}},
    };
    for (const auto& c : cases) {
        // Each case starts from the shipped table, so no lock of the case before can be taken for
        // one of its own.
        std::memcpy(Einstellungen, Einstellungen_Vorlage, 180);
        Spielmodus = c.careers, Spiel_Optionen[0] = c.mode;
        // Without a picture and with the redraw flag at 0 only the locks are worked out.
        Menue_Buttons_Freischalten(nullptr, 0);
        for (auto [r, col] : c.locked) EXPECT_TRUE(gesperrt(r, col)) << c.careers << "/" << int(c.mode) << " " << r << "," << col;
        for (auto [r, col] : c.free) EXPECT_FALSE(gesperrt(r, col)) << c.careers << "/" << int(c.mode) << " " << r << "," << col;
        for (int i = 0; i < 180; ++i) EXPECT_EQ(Einstellungen[i] & 0x7F, Einstellungen_Vorlage[i] & 0x7F) << "only bit 7 changes";
        // Columns 7 and 8 hold numbers and never get a lock, so here the whole byte must be
        // unchanged.
        for (int row = 0; row < 20; ++row)
            for (int col = 7; col < 9; ++col) EXPECT_EQ(at(row, col), Einstellungen_Vorlage[Einstellung(row, col)]);
    }
}

TEST_F(Settings, TheSevenRulesFireOnlyOnAnOffControl) {
    // The control's cell and the cells it locks while it holds exactly 1.
    struct Rule {
        int row, column;
        std::vector<std::pair<int, int>> dependent;
    };
    const Rule rules[] = {
        {1, 6, {{0, 3}, {19, 3}, {2, 6}, {7, 6}}},
        {1, 4, {{2, 4}, {6, 4}}},
        {16, 4, {{16, 1}, {16, 2}, {16, 3}}},
        {17, 4, {{17, 0}, {19, 3}}},
        {2, 5, {{3, 5}}},
        {4, 4, {{1, 4}, {3, 4}, {5, 4}, {8, 4}, {10, 4}, {13, 4}}},
        {5, 6, {{3, 6}, {4, 6}}},
    };
    // Writing 0 to columns 0 to 6 also wipes the lock bits that the previous rule left behind.
    for (const Rule& r : rules) {
        // Everything shown and on: nothing is locked but the rule's effect.
        for (int row = 0; row < 20; ++row)
            for (int col = 0; col < 7; ++col) at(row, col) = 0;
        at(r.row, r.column) = 1;
        Menue_Buttons_Freischalten(nullptr, 0);
        for (auto [row, col] : r.dependent) EXPECT_TRUE(gesperrt(row, col)) << r.row << "," << r.column << " -> " << row << "," << col;
        EXPECT_FALSE(gesperrt(r.row, r.column));
        if (r.row == 4) {
            EXPECT_FALSE(gesperrt(9, 4)) << "the match display leaves (9, 4)";
        }
        // The dependent cells still carry their locks from the call above. Their being free
        // afterwards shows that the function takes locks off as well as putting them on, and that
        // 2 does not count as off.
        at(r.row, r.column) = 2;
        Menue_Buttons_Freischalten(nullptr, 0);
        for (auto [row, col] : r.dependent) EXPECT_FALSE(gesperrt(row, col)) << "only exactly 1 fires";
    }
    // A control locked by the game mode does not fire.
    for (int row = 0; row < 20; ++row)
        for (int col = 0; col < 7; ++col) at(row, col) = 0;
    // Mode 2 locks (1, 4) and (17, 4). Both hold 1 and would otherwise lock (2, 4) and (17, 0).
    Spiel_Optionen[0] = 2;
    at(1, 4) = 1;
    at(17, 4) = 1;
    Menue_Buttons_Freischalten(nullptr, 0);
    EXPECT_FALSE(gesperrt(2, 4));
    EXPECT_FALSE(gesperrt(17, 0));
}

TEST_F(Settings, TheTelevisionReportSwitchesLockIntroAndParts) {
    // Column 3 is cleared first so that the intro's lock can come only from the five missing
    // parts, and not from the second condition tested below.
    for (int row = 0; row < 20; ++row) at(row, 3) = 0;
    for (int row = 3; row <= 7; ++row) at(row, 6) = 1;
    Menue_Buttons_Freischalten(nullptr, 0);
    EXPECT_TRUE(gesperrt(2, 6)) << "no part of the report: no intro";
    for (int row = 3; row <= 7; ++row) at(row, 6) = 0;
    // Now the other way round: the parts are on and each entry of column 3 is off, which locks the
    // parts together with the intro.
    for (int row = 0; row < 20; ++row) at(row, 3) = 1;
    Menue_Buttons_Freischalten(nullptr, 0);
    for (int row = 2; row <= 7; ++row) EXPECT_TRUE(gesperrt(row, 6)) << "no competition reported";
}

namespace {

// The background that drawing is told apart from. Something drawn in exactly this colour would go
// unnoticed.
constexpr int32_t kGrund = 0x4208;

// A picture of the settings grid's size in one colour.
struct Gitter {
    // The picture belongs to this object and is freed with it, so a Gitter must stay a local and
    // not be copied.
    Gitter() : rp(Open_Lock_RP(320, 240, 16)) { Bar(rp, 0, 0, 320, 240, kGrund); }
    ~Gitter() { Free_RP(rp); }
    // One pixel that differs from the background is enough. The cell's corner is the grid's origin
    // plus whole cell widths and heights.
    bool beruehrt(int row, int column) const {
        const int x = Einstellung_Zelle_X0 + Einstellung_Zelle_Breite * column;
        const int y = Einstellung_Zelle_Y0 + Einstellung_Zelle_Hoehe * row;
        for (int dy = 0; dy < Einstellung_Zelle_Hoehe; ++dy)
            for (int dx = 0; dx < Einstellung_Zelle_Breite; ++dx)
                if (Get_Pixel(rp, x + dx, y + dy) != kGrund) return true;
        return false;
    }
    // The red level (0-31) of the brightest pixel printed from the cell's corner on.
    int hellste(int row, int column) const {
        const int x = Einstellung_Zelle_X0 + Einstellung_Zelle_Breite * column;
        const int y = Einstellung_Zelle_Y0 + Einstellung_Zelle_Hoehe * row;
        // Stays -1 when nothing was printed, which lets the caller check for print and brightness
        // with one number.
        int best = -1;
        // Searches two cell heights, so digits that reach below the cell are seen too.
        for (int dy = 0; dy < 2 * Einstellung_Zelle_Hoehe; ++dy)
            for (int dx = 0; dx < Einstellung_Zelle_Breite; ++dx) {
                // Red is the top five bits of a 16-bit pixel: 0xF800 gives 31.
                const int32_t p = Get_Pixel(rp, x + dx, y + dy);
                if (p != kGrund) best = std::max(best, int(p >> 11 & 31));
            }
        return best;
    }
    // A copy of the whole picture, row by row, for comparing two states with ==.
    std::vector<int32_t> pixel() const {
        std::vector<int32_t> all;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) all.push_back(Get_Pixel(rp, x, y));
        return all;
    }
    RastPort* rp;
};

}  // namespace

TEST_F(Settings, OnlyChangedCellsAreRedrawnAndASecondCallDrawsNothing) {
    // Settles the locks for mode 3 without drawing, so that the next call finds only the changes
    // made by the switch to mode 1.
    Menue_Buttons_Freischalten(nullptr, 0);
    Gitter g;
    Spiel_Optionen[0] = 1;
    Menue_Buttons_Freischalten(g.rp, 1);
    // The mode locks (1, 4) and (15-17, 4): those are shaded; (2, 4) and (6, 4) are freed, and the
    // grid draws no switch symbols.
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 9; ++column)
            EXPECT_EQ(g.beruehrt(row, column), column == 4 && (row == 1 || (row >= 15 && row <= 17)))
                << "row " << row << " column " << column;
    const std::vector<int32_t> before = g.pixel();
    Menue_Buttons_Freischalten(g.rp, 1);
    EXPECT_EQ(g.pixel(), before) << "a second call draws nothing";
    Spiel_Optionen[0] = 3;
    // The return to mode 3 does change locks, yet with the flag at 0 nothing may be drawn although
    // a picture is passed.
    Menue_Buttons_Freischalten(g.rp, 0);
    EXPECT_EQ(g.pixel(), before) << "without the redraw flag";
}

TEST_F(Settings, TheGridShadesLockedSwitchesAndPrintsNumbers) {
    struct Fall {
        int column;
        uint8_t entry;
        bool drawn;
    };
    // A lock shades a switch, and so does bit 0x40, but the locked 2 in column 6 leaves its cell
    // alone. For columns 7 and 8 the loop judges the brightness and does not read the drawn field.
    const Fall faelle[] = {
        {0, 1, false}, {0, Einstellung_Gesperrt, true}, {3, 0x40 | 1, true}, {6, Einstellung_Gesperrt | 2, false},
        {7, 0, true},  {7, 12, true},                {8, 1, true},       {8, 30, true},
    };
    // The font files have to exist before Open_Font looks for one.
    ASSERT_TRUE(datakit::qv57::writeFontsAndPointers(m_root));
    // The text buffers take the screen's depth.
    Gitter screen;
    ScreenRP = screen.rp;
    ASSERT_TRUE(Open_Text_Buffers());
    Helv09 = Open_Font(Make_Path("helv09.fnt", 0), 0, 16);
    ASSERT_NE(Helv09, nullptr);
    for (const Fall& f : faelle) {
        Gitter g;
        at(5, f.column) = f.entry;
        Einstellung_Zelle_Zeichnen(g.rp, f.column, 5);
        if (f.column < 7) {
            EXPECT_EQ(g.beruehrt(5, f.column), f.drawn) << "column " << f.column << " entry " << int(f.entry);
            EXPECT_FALSE(g.beruehrt(4, f.column) || g.beruehrt(6, f.column)) << "only its own cell";
            continue;
        }
        // A number is printed light, a zero (column 8 halves: 1 shows 0) grey.
        const bool zero = f.entry / (f.column == 8 ? 2 : 1) == 0;
        // Column 8 shows half its entry: 1 gives 0 and must be grey, 30 gives 15 and must be
        // light. Column 7 shows 12 as it is.
        const int level = g.hellste(5, f.column);
        EXPECT_GE(level, 0) << "column " << f.column << " entry " << int(f.entry) << " printed";
        // The bounds leave a gap between 20 and 28 on the scale to 31, so grey and light cannot be
        // confused by small differences in the font's shading.
        if (zero) EXPECT_LE(level, 20) << "entry " << int(f.entry);
        else EXPECT_GE(level, 28) << "entry " << int(f.entry);
        EXPECT_FALSE(g.beruehrt(4, f.column)) << "nothing above the cell";
    }
    // Column 9 and row 20 are the first past the grid. The call without a picture only has to
    // return.
    Gitter g;
    Einstellung_Zelle_Zeichnen(g.rp, 9, 5);
    Einstellung_Zelle_Zeichnen(g.rp, 0, 20);
    Einstellung_Zelle_Zeichnen(nullptr, 0, 0);
    EXPECT_EQ(g.pixel(), Gitter().pixel()) << "cells outside the grid draw nothing";
    Helv09 = Free_Font(Helv09);
    Free_Text_Buffers();
    // The picture is freed at the end of this test, so the global must not go on pointing to it.
    ScreenRP = nullptr;
}

class SettingsFiles : public Settings {
protected:
    // The blocks as the game holds them now.
    static datakit::qv57::SettingsBlocks current() {
        // Gathers the live globals into the form from which the test data builder makes a file,
        // giving the expected bytes independently of the game's own writer.
        datakit::qv57::SettingsBlocks b;
        b.functions.assign(Spielfunktionen, Spielfunktionen + 30);
        b.modes.assign(Optionen_Modus, Optionen_Modus + 12);
        b.report.assign(Optionen_Fernsehbericht, Optionen_Fernsehbericht + 12);
        b.sound.assign(Optionen_Sound, Optionen_Sound + 35);
        std::memcpy(b.voices, Test_Stimmen, 16), std::memcpy(b.samples, Test_Samples, 16);
        std::memcpy(b.volumes, Sound_Lautstaerken, 4);
        b.reserve.assign(Einstellungen_Reserve, Einstellungen_Reserve + 400);
        std::memcpy(b.scenes, Szenen_Optionen, 52);
        b.table.assign(Einstellungen, Einstellungen + 180);
        b.values.assign(Optionen_Werte, Optionen_Werte + 13);
        return b;
    }
    std::vector<uint8_t> written() const { return datakit::readFile(file("save", "mein.est")); }
    // Puts the bytes on disk and hands them to the game's reader; the result is whether the reader
    // accepted them.
    bool read(const std::vector<uint8_t>& bytes) {
        EXPECT_TRUE(datakit::writeFile(file("save", "mein.est"), bytes));
        return Einstellungen_Datei_Lesen(dos(6, "mein.est").c_str());
    }
};

// The blocks follow one another without gaps: functions at 0, modes 30, report 42, sound 54,
// voices 89, samples 105, volumes 121, reserve 125, scenes 525, table 585, values 765, and the end
// at 778.
TEST_F(SettingsFiles, AFileHoldsTheElevenBlocksAtTheirPlaces) {
    Spielfunktionen[9] = 1, Optionen_Modus[6] = 1, Optionen_Fernsehbericht[7] = 1, Optionen_Sound[15] = 1;
    Test_Stimmen[1] = 0x01020304, Test_Samples[3] = -2, Sound_Lautstaerken[2] = 33, Einstellungen_Reserve[399] = 7;
    Szenen_Optionen[0] = 0, Szenen_Optionen[2] = 1, Optionen_Werte[12] = 150;
    // Brings the table in line with the lists before saving, because the file holds both.
    Einstellungen_Uebernehmen();
    ASSERT_TRUE(Einstellungen_Datei_Schreiben(dos(6, "mein.est").c_str()));
    const auto bytes = written();
    ASSERT_EQ(bytes.size(), 778u);
    EXPECT_EQ(bytes, datakit::qv57::settingsFile(current()));
    EXPECT_EQ(bytes[9], 1);
    EXPECT_EQ(bytes[30 + 6], 1);
    EXPECT_EQ(bytes[42 + 7], 1);
    EXPECT_EQ(bytes[54 + 15], 1);
    // The second voice starts at 89 + 4 = 93, and its lowest byte comes first.
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 93, bytes.begin() + 97)), (std::vector<uint8_t>{4, 3, 2, 1}));
    // The fourth sample starts at 105 + 12, and the lowest byte of -2 is 0xFE.
    EXPECT_EQ(bytes[105 + 12], 0xFE);
    EXPECT_EQ(bytes[121 + 2], 33);
    EXPECT_EQ(bytes[125 + 399], 7);
    EXPECT_EQ(bytes[525], 0);
    EXPECT_EQ(bytes[525 + 8], 1);
    // The thirteen scene options fill 52 bytes from 525 to 576; the block is 60 bytes long.
    for (int i = 577; i < 585; ++i) EXPECT_EQ(bytes[size_t(i)], 0) << "the 3-D block ends in zeros";
    // The same number is in the file twice, once in its table cell and once in the values block.
    EXPECT_EQ(bytes[585 + Einstellung(14, 8)], 150);
    EXPECT_EQ(bytes[765 + 12], 150);
}

TEST_F(SettingsFiles, ReadingBringsBackAllButTheRunningSoundHandles) {
    // Moving the choice from scene option 8 to 11 keeps one view size chosen; with none the reader
    // would refuse the file.
    Spielfunktionen[10] = 1, Optionen_Sound[3] = 1, Sound_Lautstaerken[0] = 5, Szenen_Optionen[8] = 0;
    Szenen_Optionen[11] = 1, Optionen_Werte[3] = 2, Einstellungen_Reserve[0] = 9, Test_Stimmen[0] = 77;
    Einstellungen_Uebernehmen();
    ASSERT_TRUE(Einstellungen_Datei_Schreiben(dos(6, "mein.est").c_str()));
    Stand saved;
    saved.holen();
    // Puts the globals back to their state before the test, so the values expected below have to
    // come from the file.
    m_kept.setzen();
    std::memcpy(Einstellungen, Einstellungen_Vorlage, 180);
    // Differs from the 77 in the file, which shows that the stored handle is passed over.
    Test_Stimmen[0] = 5;
    ASSERT_TRUE(Einstellungen_Datei_Lesen(dos(6, "mein.est").c_str()));
    EXPECT_EQ(Spielfunktionen[10], 1);
    EXPECT_EQ(Optionen_Sound[3], 1);
    EXPECT_EQ(Sound_Lautstaerken[0], 5);
    EXPECT_EQ(Szenen_Optionen[8], 0);
    EXPECT_EQ(Szenen_Optionen[11], 1);
    EXPECT_EQ(Optionen_Werte[3], 2);
    EXPECT_EQ(Einstellungen_Reserve[0], 9);
    // Two substitutions are stored as 0.
    EXPECT_EQ(at(8, 7), 0);
    EXPECT_EQ(Test_Stimmen[0], 5) << "a playing test sound keeps its handle";
}

TEST_F(SettingsFiles, AnUnsoundFileChangesNothing) {
    Einstellungen_Uebernehmen();
    const auto good = current();
    // Copies the good blocks, applies one change and builds the file, so each case breaks a single
    // rule and the next starts clean.
    auto with = [&](auto change) {
        auto b = good;
        change(b);
        return datakit::qv57::settingsFile(b);
    };
    auto bytes = datakit::qv57::settingsFile(good);
    // The cases mark the limits: a file of exact length, flags of 0 or 1, one table look of
    // entries 6 to 8 at 0, volumes up to 100, two to five substitutions, one choice in each scene
    // group. In the case with scene flag 2, option 7 is cleared so that the value itself is at
    // fault and not a second choice.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"short", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)},
        {"long", [&] { auto v = bytes; v.push_back(0); return v; }()},
        {"flag 2", with([](auto& b) { b.functions[0] = 2; })},
        {"sound flag 3", with([](auto& b) { b.sound[20] = 3; })},
        {"two table modes", with([](auto& b) { b.functions[6] = 0; })},
        {"no table mode", with([](auto& b) { b.functions[8] = 1; })},
        {"volume", with([](auto& b) { b.volumes[3] = 101; })},
        {"autosave over 6", with([](auto& b) { b.values[0] = 7; })},
        {"one substitution", with([](auto& b) { b.values[3] = 1; })},
        {"six substitutions", with([](auto& b) { b.values[3] = 6; })},
        {"two render modes", with([](auto& b) { b.scenes[1] = 1; })},
        {"no view size", with([](auto& b) { b.scenes[8] = 0; })},
        {"scene flag 2", with([](auto& b) { b.scenes[6] = 2, b.scenes[7] = 0; })},
        {"shown 3", with([](auto& b) { b.table[Einstellung(4, 2)] = 3; })},
    };
    // The reader has to check the whole file before it writes anything: after a refusal both a
    // list entry and the table must be as they were.
    for (const auto& [name, file_bytes] : cases) {
        Spielfunktionen[11] = 1;
        EXPECT_FALSE(read(file_bytes)) << name;
        EXPECT_EQ(Spielfunktionen[11], 1) << name;
        EXPECT_EQ(std::vector<uint8_t>(Einstellungen, Einstellungen + 180), good.table) << name;
    }
    // The lock bit is no part of the flag check, so 0x81 passes where 2 does not. Entry 11 turning
    // to 0 proves that this file was really applied.
    EXPECT_TRUE(read(with([](auto& b) { b.functions[11] = 0, b.functions[20] = 0x81; }))) << "a locked off entry is sound";
    EXPECT_EQ(Spielfunktionen[11], 0);
}

TEST_F(SettingsFiles, ACancelledNameWritesNothing) {
    Einstellungen_Speichern();  // no screen: the entry is cancelled
    // This is the preset name, which saving would use if the entry were simply confirmed.
    EXPECT_FALSE(std::filesystem::exists(file("save", "einstell.est")));
}

}  // namespace
