// The newspaper and the table-place bonus: the bonus and its news, the turn start's one
// opening with its charge, the filler items, marking and throwing away, paging, and the boxes
// and advertisements a page is laid out with.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <filesystem>
#include <memory>
#include <set>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/qv57/archives.h"
#include "datakit/qv57/press_art.h"
#include "league/aufstellung.h"
#include "league/news.h"
#include "league/slots.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "match/spieltag.h"
#include "menus/zeitung.h"
#include "menus_fixture.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/rastport.h"
#include "platform/game_calls.h"
#include "platform/kit/crests.h"
#include "platform/system/memory.h"
#include "buehne_spiel.h"

namespace {

namespace fs = std::filesystem;

// Gives each test an empty news list and a paper that closes by itself, so Platzierungs_Praemie
// and Zeitung_Zeigen return without input. Tests that need the pictures call stage() first;
// without it the paper cannot be shown. Items come in through add(), and their effect is read from
// the balance, the recipient masks or the pixels of a page.
class Zeitung : public zugtest::StageGameTest {
protected:
    void SetUp() override {
        StageGameTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before the game's data is touched.
        if (HasFatalFailure()) return;
        Aktueller_Manager = 0;
        // An entry without recipients is free, so this empties the whole list; the keep marks are
        // cleared with it because marked items cannot be thrown away.
        for (int i = 0; i < News_Anzahl; ++i) News_Empfaenger_Setzen(i, 0), News_Behalten_Setzen(i, 0);
        News_Ungelesen = 0;
        Fast_Forward_Count = 1;  // the paper lays out its page and closes
    }
    void TearDown() override {
        Fast_Forward_Count = 0;
        StageGameTest::TearDown();
    }
    static int32_t balance() { return Manager_I32(0, MD::Kontostand); }
    // Stores an item and returns its entry number. Recipient 0 is manager 0 and sets bit 0 of the
    // mask, while a value with the top bit set is taken as a mask itself. The buffer has the full
    // text size because the heading is put in front of the body in place.
    static uint16_t add(const char* heading, const char* body, int32_t recipient = 0) {
        char text[News_Text_Groesse] = {};
        std::snprintf(text, sizeof text, "%s", body);
        News_Text_Voranstellen(text, heading);
        return News_Hinzufuegen(recipient, text);
    }
};

TEST_F(Zeitung, TheTargetPlaceBonusGrowsWithThePlacesGainedAndIsSettledOnce) {
    ASSERT_NO_FATAL_FAILURE(stage());
    const uint16_t club = Manager_Verein(0);
    if (Liga_Spieltag[Get_Liga(club)] == 0) Liga_Spieltag[Get_Liga(club)] = 1;
    // Get_Tabellenplatz counts from 0, the target place from 1.
    const int32_t p = Get_Tabellenplatz(club) + 1;
    ASSERT_GE(p, 1);
    struct Case {
        // The bonus is (target - place + 1) x (4 - level) x 50,000, with a level of 3 counted as
        // 2. Two places below the own one as target at level 1 gives 3 x 3 x 50,000 = 450,000.
        int32_t target, level, bonus;
    };
    const Case cases[] = {
        {p, 0, 200000},           // reached: (4 - 0) x 50,000
        {p + 2, 1, 450000},       // three places better than the target
        {p, 3, 100000},           // a level above 2 counts one lower
        {p - 1, 0, 0},            // missed: news, no money
    };
    Saisonende_Flag = 1;
    for (const Case& c : cases) {
        // A club in first place has no better target to miss, and 0 in this field means that no
        // target is open.
        if (c.target < 1) continue;
        Manager_Daten[0][MD_Zielplatz] = uint8_t(c.target);
        Manager_Daten[0][MR::Schwierigkeit] = uint8_t(c.level);
        const int32_t before = balance();
        Platzierungs_Praemie();
        // The 3 DM are due even for a missed target, since that also produces news and so opens
        // the paper.
        EXPECT_EQ(balance(), before + c.bonus - 3) << "target " << c.target << ": the bonus, and 3 DM for the paper";
        // Clearing the target is what settles the matter: the second call below finds neither a
        // target nor unread news and leaves the balance alone.
        EXPECT_EQ(Manager_Daten[0][MD_Zielplatz], 0);
        EXPECT_EQ(News_Ungelesen & 1, 0u) << "the paper was read";
        uint16_t items[News_Anzahl];
        const int32_t n = Zeitung_Liste(0, items, nullptr);
        ASSERT_GT(n, 0);
        int32_t length = 0;
        char* text = News_Datei_Lesen(items[n - 1], nullptr, &length, nullptr);
        ASSERT_NE(text, nullptr);
        // The byte 1 ends the heading and separates it from the body; nine letters and signs plus
        // that byte make the 10 compared.
        EXPECT_EQ(std::strncmp(text, "Wahnsinn!\x01", 10), 0);
        // Mem_Free wants the size of the block, which is the text and its closing zero.
        Mem_Free(text, length + 1);
        // Settled once: no second bonus, and no paper without news.
        const int32_t after = balance();
        Platzierungs_Praemie();
        EXPECT_EQ(balance(), after);
    }
    Saisonende_Flag = 0;
}

TEST_F(Zeitung, TheNationalTeamNeverOpensThePaperAndAMissingPageChargesOnce) {
    // No pictures loaded: the paper cannot be shown, costs its 3 DM and does not come back.
    add("Titel", "Text");
    ASSERT_EQ(News_Ungelesen & 1, 1u);
    const int32_t before = balance();
    Platzierungs_Praemie();
    EXPECT_EQ(balance(), before - 3);
    EXPECT_EQ(News_Ungelesen & 1, 0u);
    Platzierungs_Praemie();
    EXPECT_EQ(balance(), before - 3) << "charged once";
    // The unread bit is set again by hand, so that only the club number 357 can be the reason why
    // the paper stays shut.
    News_Ungelesen = 1;
    Manager_U16_Setzen(0, MD::Verein, 357);
    Platzierungs_Praemie();
    EXPECT_EQ(News_Ungelesen & 1, 1u) << "never opened for the national team";
}

TEST_F(Zeitung, AManagerWithoutNewsReadsFillersThatGoWithThePaper) {
    ASSERT_NO_FATAL_FAILURE(stage());
    const int32_t before = balance();
    Zeitung_Zeigen();
    EXPECT_EQ(balance(), before - 3);
    EXPECT_EQ(Zeitung_Feld_Anzahl, 3) << "the three filler items were on the page";
    // The fillers are released when the paper closes, which is why the list below is empty
    // although three boxes were on the page.
    for (uint16_t e : Start_News_Eintraege) EXPECT_EQ(News_Empfaenger(e), 0u);
    uint16_t items[News_Anzahl];
    EXPECT_EQ(Zeitung_Liste(0, items, nullptr), 0);
}

TEST_F(Zeitung, AtMostFiveItemsAreMarkedAndAMarkedOneIsAlwaysReleased) {
    uint16_t idx[6];
    for (int i = 0; i < 6; ++i) idx[i] = add("Titel", "Text");
    int32_t marked = 0;
    uint16_t items[News_Anzahl];
    for (int i = 0; i < 5; ++i) {
        // Zeitung_Markieren trusts the count it is given, so it has to be read afresh before each
        // call; a stale one would let a sixth mark through.
        Zeitung_Liste(0, items, &marked);
        EXPECT_TRUE(Zeitung_Markieren(0, idx[i], marked));
    }
    Zeitung_Liste(0, items, &marked);
    EXPECT_EQ(marked, 5);
    EXPECT_FALSE(Zeitung_Markieren(0, idx[5], marked));
    EXPECT_EQ(News_Behalten(idx[5]) & 1, 0u);
    // The same call releases an item that is already marked, and the limit of five does not apply
    // to that.
    EXPECT_TRUE(Zeitung_Markieren(0, idx[2], marked));
    EXPECT_EQ(News_Behalten(idx[2]) & 1, 0u);
    // A marked item is not thrown away.
    Zeitung_Wegwerfen(0, idx[0]);
    EXPECT_EQ(News_Empfaenger(idx[0]) & 1, 1u);
}

TEST_F(Zeitung, AnItemForAllLeavesTheRingOnlyWhenEveryRecipientThrewItAway) {
    // The mask holds bits 0 and 1 for the two managers and the top bit for an item meant for all.
    // Each throwing away clears one manager's bit; once only the top bit remains, the entry
    // becomes 0 and is free.
    const uint16_t e = add("Alle", "Text", int32_t(0x80000003u));
    ASSERT_EQ(News_Empfaenger(e), 0x80000003u);
    const fs::path still = file("save", "spiel0") / ("tor" + std::to_string(e) + ".all");
    {
        // An empty file is enough, as only its existence is checked.
        std::FILE* f = std::fopen(still.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    Zeitung_Wegwerfen(0, e);
    EXPECT_EQ(News_Empfaenger(e), 0x80000002u);
    // Manager 1 can still open the item, so its picture has to stay.
    EXPECT_TRUE(fs::exists(still));
    Zeitung_Wegwerfen(1, e);
    EXPECT_EQ(News_Empfaenger(e), 0u) << "free";
    EXPECT_FALSE(fs::exists(still)) << "its still is deleted";
}

TEST(ZeitungBlaettern, BackFromTheFirstPageIsTheLastAndForwardFromTheLastIsTheFirst) {
    struct Case {
        // Back goes four items up but not below 0, and from 0 to count - 4. Forward goes to first
        // + printed, to 0 when that reaches the count, and to count - 4 when fewer than four
        // remain: 4 + 3 = 7 of 10 leaves three, so the page starts at 6.
        int32_t first, printed, count, back, forward;
    };
    const Case cases[] = {
        {0, 4, 10, 6, 4},  // back from the first page: the last page
        {2, 4, 10, 0, 6},  // back from 1-3: the first page
        {6, 4, 10, 2, 0},  // forward from the last page: the first
        {4, 3, 10, 0, 6},  // fewer than four left: the last four
        {0, 2, 2, 0, 0},
        {0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Zeitung_Zurueck(c.first, c.count), c.back) << c.first << "/" << c.count;
        EXPECT_EQ(Zeitung_Vor(c.first, c.printed, c.count), c.forward) << c.first << "/" << c.count;
    }
}

TEST_F(Zeitung, EachPictureKindTakesItsPlaceBesideTheText) {
    ASSERT_NO_FATAL_FAILURE(stage());
    RastPort* page = Open_Lock_RP(421, 364, 16);
    ASSERT_TRUE(page);
    const uint16_t a = add("Bild", "Kurz.");
    auto picture = [](int w, int h, uint8_t fill) {
        // Both bytes of a 16-bit pixel get the same fill, so 0x66 reads back as 0x6666.
        return datakit::qv57::allFile(w, h, {{16, std::vector<uint8_t>(size_t(w) * h * 2, fill)}});
    };
    for (const auto& step : datakit::generatorSteps("qv57")) {
        // Only this step is run, since picture kind 4 takes its image from the files it writes.
        if (step.name == "sonder_pictures") {
            ASSERT_TRUE(step.run(m_root));
        }
    }
    const uint16_t red_card = datakit::qv57::sonderPicture(1).at(35, 35);
    char name[32];
    std::snprintf(name, sizeof name, "tor%d.all", int(a));
    // The save slot's folder of the game's save folder.
    const std::filesystem::path still_file = m_session->native(6, "spiel" + std::to_string(Aktueller_Slot) + "/" + name);
    ASSERT_TRUE(datakit::writeFile(still_file, picture(80, 100, 0x66))) << still_file;
    uint8_t kind = 0;
    int32_t length = 0, value = 0;
    char* text = News_Datei_Lesen(a, &kind, &length, &value);
    ASSERT_TRUE(text);
    // The text is copied because the buffer is freed at once, while print() writes the same body
    // back for each kind.
    const std::string body(text, size_t(length));
    Mem_Free(text, length + 1);
    // Rewrites the item with another picture kind and value, clears the page and prints it; the
    // result is the line below the item. As the text stays the same, two results differ only by
    // the picture height.
    auto print = [&](uint8_t k, int32_t v, int32_t bottom = 337) {
        News_Datei_Schreiben(a, body.c_str(), int32_t(body.size()), k, v);
        Bar(page, 0, 0, 421, 364, 0x1111);
        return Drucke_News(page, a, 12, 90, 207, bottom);
    };
    // With a short text the next line is below the picture: kind by kind, its height apart.
    struct {
        uint8_t kind;
        int32_t value, height;
        uint16_t pixel;
        int x, y;  // where in the picture
    } const cases[] = {{2, 0, 64, 0, 0, 0}, {3, 0, 80, 0, 0, 0}, {4, 1, 70, red_card, 35, 35}, {5, 0, 100, 0x6666, 10, 90}};
    const int32_t crest = print(1, Manager_Verein(0));
    ASSERT_GT(crest, 90 + 56);
    for (const auto& c : cases) {
        const int32_t r = print(c.kind, c.value);
        // The crest of 56 lines is the measure: a still of 100 lines must end 44 lower.
        EXPECT_EQ(r - crest, c.height - 56) << int(c.kind);
        if (c.pixel) {
            // The picture ends two lines above the returned one, so its top is r - 2 - height. For
            // the still, the point (10, 90) is page pixel (22, r - 12). Cases with pixel 0 check
            // the height alone.
            EXPECT_EQ(Get_Pixel(page, 12 + c.x, r - 2 - c.height + c.y), c.pixel) << "drawn at the item's left edge";
        }
    }
    // This is where the picture starts, so top + 100 is exactly the end of a still. A bottom limit
    // on that very line already refuses the item.
    const int32_t top = crest - 2 - 56;
    EXPECT_EQ(print(5, 0, top + 100), 0) << "a still must end above the bottom";
    std::filesystem::remove(still_file);
    const int32_t kept = print(5, 0);
    EXPECT_EQ(kept - crest, 100 - 56) << "a missing still keeps its place";
    EXPECT_EQ(Get_Pixel(page, 12 + 10, kept - 2 - 10), 0x1111) << "and draws nothing";
    Free_RP(page);
}

TEST_F(Zeitung, ItemsGoIntoTheBoxesAndAdvertisementsFillTheRest) {
    ASSERT_NO_FATAL_FAILURE(stage());
    RastPort* page = Open_Lock_RP(421, 364, 16);
    RastPort* back = Open_Lock_RP(421, 364, 16);
    ASSERT_TRUE(page && back);
    // The results of a single item.
    EXPECT_EQ(Drucke_News(page, 5, 12, 90, 207, 337), 0) << "a free entry";
    News_Empfaenger_Setzen(7, 1);
    EXPECT_EQ(Drucke_News(page, 7, 12, 90, 207, 337), -1) << "no news file";
    // The entry is freed again, otherwise the list below would hold three items instead of two.
    News_Empfaenger_Setzen(7, 0);
    const uint16_t a = add("Kurz", "Ein kurzer Text.");
    const int32_t below = Drucke_News(page, a, 12, 90, 207, 337);
    EXPECT_GT(below, 90);
    EXPECT_LT(below, 163);
    EXPECT_EQ(Drucke_News(page, a, 12, 90, 207, 100), 0) << "no room";
    // Two items: boxes 0 and 1, then advertisements; the paper shows the newest first.
    add("Zweite", "Noch ein kurzer Text.");
    uint16_t items[News_Anzahl];
    const int32_t n = Zeitung_Liste(0, items, nullptr);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(Zeitung_Seite_Legen(page, back, items, n, 0), 2);
    ASSERT_EQ(Zeitung_Feld_Anzahl, 2);
    EXPECT_EQ(Zeitung_Felder[0].x0, 12);
    EXPECT_EQ(Zeitung_Felder[0].y0, 90);
    EXPECT_EQ(Zeitung_Felder[0].y1, below);
    EXPECT_EQ(Zeitung_Felder[1].x0, 12);
    EXPECT_GE(Zeitung_Felder[1].y0, 170);
    EXPECT_GE(Zeitung_Anzeigen_Anzahl, 2) << "the rest of the left column and the right column";
    for (int i = 0; i < Zeitung_Anzeigen_Anzahl; ++i) EXPECT_LE(Zeitung_Anzeigen[i].y + Zeitung_Anzeigen[i].height, 340);
    Free_RP(page);
    Free_RP(back);
}

TEST_F(Zeitung, AClubsStoryShowsThatClubsCrestAndNoHeadlineIsWhiteOnThePaper) {
    ASSERT_NO_FATAL_FAILURE(stage());
    RastPort* page = Open_Lock_RP(421, 364, 16);
    RastPort* ref = Open_Lock_RP(421, 364, 16);
    ASSERT_TRUE(page && ref);
    // A club whose crest number is not its own number plus one: the story stores the crest
    // number, and the paper draws that crest, not the crest of the club so numbered.
    int32_t club = -1;
    for (int32_t c = 0; c < 90 && club < 0; ++c) {
        int32_t flag = 0;
        const int32_t n = Get_Wappen_Nr(c, &flag);
        int32_t other = 0;
        // The last condition makes a mix-up visible: if club n had crest n, drawing the crest of
        // club n would give the same picture as drawing crest number n.
        if (!flag && n != c && Get_Wappen_Nr(n, &other) != n) club = c;
    }
    ASSERT_GE(club, 0);
    // The story's club is passed through this global, so it has to be set before the item is
    // added.
    News_Bezug_Verein = club;
    const uint16_t a = add("Wappen", "Kurz.");
    Bar(page, 0, 0, 421, 364, 0x1111);
    const int32_t below = Drucke_News(page, a, 12, 90, 207, 337);
    ASSERT_GT(below, 90 + 56);
    const int32_t top = below - 2 - 56;
    Bar(ref, 0, 0, 421, 364, 0x1111);
    Draw_Wappen(club, ref, 12, top);
    // `drawn` guards the comparison: if no crest were drawn on either page, `differ` would be 0 as
    // well.
    int32_t differ = 0, drawn = 0;
    for (int32_t y = top; y < top + 56; ++y)
        for (int32_t x = 12; x < 12 + 56; ++x) {
            differ += Get_Pixel(page, x, y) != Get_Pixel(ref, x, y);
            drawn += Get_Pixel(ref, x, y) != 0x1111;
        }
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(differ, 0) << "club " << club;

    // Headings of every colour kind (their characters' sum mod 5): white letters only on a
    // dark bar, never on a bar in the page colour.
    const char* const headings[] = {"Aufstieg!", "Abstieg!", "Sieg!",  "Pokal!",  "Trainer!",
                                    "Neu!",      "Tor!",     "Krise!", "Rekord!", "Wechsel!"};
    std::set<int32_t> kinds;
    for (const char* h : headings) {
        int32_t sum = 0;
        // The cast fixes the sign of the characters, so the sum is the same whatever the
        // platform's char is. "Neu!" gives 78 + 101 + 117 + 33 = 329, which is kind 4; "Tor!"
        // gives 342, kind 2.
        for (const char* c = h; *c; ++c) sum += int8_t(*c);
        kinds.insert(sum % 5);
        const uint16_t n = add(h, "Kurz.");
        Bar(page, 0, 0, 421, 364, 0x1111);
        Drucke_News(page, n, 12, 90, 207, 337);
        // One pixel near the left end of the heading gives the colour of the bar behind it; 0x0821
        // is the dark one.
        const int32_t band = Get_Pixel(page, 14, 91);
        int32_t white = 0;
        for (int32_t y = 89; y < 104; ++y)
            for (int32_t x = 13; x < 205; ++x) white += Get_Pixel(page, x, y) == 0xFFFF;
        if (band == 0x0821)
            EXPECT_GT(white, 0) << h;
        else
            EXPECT_EQ(white, 0) << h;
    }
    // Without a heading of kind 4 in the list, the loop could pass without having tried the case
    // it is meant for.
    EXPECT_TRUE(kinds.count(4)) << "a heading on a bar in the page colour";
    Free_RP(page);
    Free_RP(ref);
}

}  // namespace
