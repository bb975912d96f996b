// The leader's details (page 5) and the game options pages (6 and 13): layout, the head and
// face steps, names and colours written at once, the backup on "Cancel", the button groups, the
// scroll bars, "Restore Defaults", the network client's and the chosen scenario's locks, and the
// summaries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "datakit/generator.h"
#include "datakit/quellatro/menu_lists.h"
#include "datakit/quellatro/text_tables.h"
#include "front_end_machine.h"
#include "host/headless.h"
#include "screens/face_set.h"
#include "shell/shell_globals.h"
#include "shell/system_startup.h"

namespace {

using fe_test::FrontEndMachine;

// Drives the front end through its windows. A test puts its starting values into the registry,
// opens a page, sends commands from the page's controls, and then compares the registry, the
// windows and the menu elements. Most choices are written to the registry at once, so a test can
// check them while the page is still open, and "Cancel" has to undo them by writing the old values
// back.
class LeaderPages : public FrontEndMachine {
protected:
    void SetUp() override {
        FrontEndMachine::SetUp();
        WriteFaces();
    }
    // Main menu, page 4, then the page-4 button.
    void Open(int newGameButton) {
        // Takes the player's own route, since the page-4 buttons exist only once page 4 is shown.
        // A failed assert here leaves just this helper and not the test, so callers check the page
        // number again where the rest depends on it.
        Enter();
        Click(CFrontEnd::kNewGame);
        ASSERT_EQ(m_frontEnd->Page(), 4);
        Send(m_frontEnd->NewGameButton(newGameButton));
    }
    // Notification 0 is the plain click; edit fields use other codes for their own events, which
    // is why a test can pass one.
    void Details(int control, int notification = 0) { Send(m_frontEnd->DetailsControlWindow(control), notification); }
    void Option(int control) { Send(m_frontEnd->OptionsControlWindow(control)); }
    // A control that has no window counts as disabled.
    bool Enabled(int control) {
        host::Window* w = m_frontEnd->OptionsControlWindow(control);
        return w && host::isWindowEnabled(*w);
    }
    // The flags are recognised by their top edge at 28 alone, and their frames come in element
    // order. Colour c gives the pair 2c and 2c + 1: colour 1 gives 2 and 3, colour 2 gives 4 and
    // 5.
    std::vector<int32_t> FlagSprites() {
        std::vector<int32_t> s;
        for (const auto& e : m_frontEnd->Elements())
            if (e->m_Kind == kMenuSprite && e->m_Rect.top == 28) s.push_back(e->m_NormalFrame);
        return s;
    }
    host::ColorRef SwatchColour(int c) { return m_frontEnd->FindElement(m_frontEnd->ColourButton(c))->m_BackgroundColour; }
    // The idle step fades the page in once everything has painted.
    void FadeIn() {
        // Pump comes first so that the waiting paints are done when Idle looks. Idle needs a setup
        // to fill in case a game starts; here it is thrown away.
        GameSetup out;
        Pump();
        m_frontEnd->Idle(out);
    }
    // Finds the summary by its position, top edge 78, as the label has no control number here. The
    // result is empty if no label stands there, and the last one wins if several do.
    std::string Summary() {
        std::string text;
        for (const auto& e : m_frontEnd->Elements())
            if (e->m_Kind == kMenuLabel && host::windowRect(*e->Window()).top == 78) text = host::windowTitle(*e->Window());
        return text;
    }
};

TEST_F(LeaderPages, ChangeDetailsShowsTheLeadersControlsAndHisColourGrey) {
    // Has to be written before the page opens: the grey swatch and the flag frames checked below
    // both follow from colour 1.
    RegistryWriteDword(kQuellatroKey, "DEFAULT_COLOUR", 1);
    Open(CFrontEnd::kChangeDetails);
    ASSERT_EQ(m_frontEnd->Page(), 5);
    // The frames tell the buttons apart: 3 is the gender button for a male leader, 5 and 6 are the
    // back and forward arrows, and 9 is the wide text button.
    const struct {
        int control;
        host::Rect rect;
        int32_t frame;
    } controls[] = {{CFrontEnd::kGenderButton, {272, 100, 368, 132}, 3}, {CFrontEnd::kHeadBack, {272, 132, 304, 164}, 5},
                    {CFrontEnd::kHeadForward, {336, 132, 368, 164}, 6},  {CFrontEnd::kFaceBack, {272, 164, 304, 196}, 5},
                    {CFrontEnd::kFaceForward, {336, 164, 368, 196}, 6},  {CFrontEnd::kDetailsOk, {64, 416, 192, 440}, 9},
                    {CFrontEnd::kDetailsCancel, {448, 416, 576, 440}, 9}};
    for (const auto& c : controls) {
        host::Window* w = m_frontEnd->DetailsControlWindow(c.control);
        ASSERT_NE(w, nullptr) << c.control;
        EXPECT_EQ(host::windowRect(*w), c.rect) << c.control;
        EXPECT_EQ(m_frontEnd->FindElement(w)->m_NormalFrame, c.frame) << c.control;
    }
    const struct {
        int field;
        const char* text;
        int32_t y;
    } fields[] = {{CFrontEnd::kFirstNameField, "Louie", 228},
                  {CFrontEnd::kNickNameField, "Pembrill", 270},
                  {CFrontEnd::kLastNameField, "Drake", 312}};
    for (const auto& f : fields) {
        host::Window* w = m_frontEnd->DetailsControlWindow(f.field);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(host::windowTitle(*w), f.text);
        EXPECT_EQ(host::windowRect(*w), (host::Rect{272, f.y, 368, f.y + 16}));
        EXPECT_EQ(m_frontEnd->FindElement(w)->m_Kind, kMenuEdit);
    }
    std::vector<std::string> labels;
    for (const auto& e : m_frontEnd->Elements())
        if (e->m_Kind == kMenuLabel) labels.push_back(host::windowTitle(*e->Window()));
    // Compares the whole list, so a label that is added, dropped or created in another order fails
    // here.
    EXPECT_EQ(labels, (std::vector<std::string>{"Gang Leader", "First Name", "Nickname", "Last Name", "Gang Color"}));
    // Place 1 holds grey instead of the colour's own shade, because colour 1 is the present
    // choice.
    const host::ColorRef swatches[4] = {host::rgb(255, 0, 0), host::rgb(200, 200, 200), host::rgb(0, 0, 255),
                                        host::rgb(215, 150, 1)};
    for (int c = 0; c < 4; ++c) {
        host::Window* w = m_frontEnd->ColourButton(c);
        ASSERT_NE(w, nullptr);
        // Squares of 32 pixels side by side: swatch 3 runs from 352 to 384.
        EXPECT_EQ(host::windowRect(*w), (host::Rect{256 + 32 * c, 365, 288 + 32 * c, 397}));
        EXPECT_EQ(SwatchColour(c), swatches[c]) << c;
    }
    EXPECT_EQ(FlagSprites(), (std::vector<int32_t>{2, 3})) << "set 0, green";
    FadeIn();
    Shot("change-details");
}

TEST_F(LeaderPages, HeadsStepOverTheMissingMaleNumbersAndWrapWithinEachGender) {
    struct Case {
        uint32_t gender;
        int32_t head;  // -1: the first female head
        int button;
        std::vector<int32_t> heads;  // -1: the first female head
    };
    // From male head 21 forward comes 24, then the wrap to 0, 1 and 3, so 22, 23 and 2 are stepped
    // over; backwards from 0 come 24, 21 and 19, without 20. A female leader wraps from her first
    // head back to 49, and from 50 a step forward leads to the first female head again and never
    // into the male numbers.
    const Case cases[] = {{0, 21, CFrontEnd::kHeadForward, {24, 0, 1, 3}},
                          {0, 0, CFrontEnd::kHeadBack, {24, 21, 19}},
                          {1, -1, CFrontEnd::kHeadBack, {49, 48}},
                          {1, 50, CFrontEnd::kHeadForward, {-1}}};
    for (const Case& c : cases) {
        RegistryWriteDword(kQuellatroKey, "DEFAULT_GENDER", c.gender);
        Open(CFrontEnd::kChangeDetails);
        const int32_t first = m_frontEnd->FirstFemaleHead();
        // The bounds keep the cases meaningful: the first female head must differ from male head 0
        // and lie below 48, so that 49 and 48 are two real steps back from it.
        ASSERT_GT(first, 0);
        ASSERT_LT(first, 48);
        // The first female head can only be asked for once the front end is running, so the
        // starting head is written after the page has opened. Closing with "OK" and opening again
        // makes the page start from it.
        RegistryWriteDword(kQuellatroKey, "DEFAULT_HEAD", static_cast<uint32_t>(c.head < 0 ? first : c.head));
        Details(CFrontEnd::kDetailsOk);
        Send(m_frontEnd->NewGameButton(CFrontEnd::kChangeDetails));
        for (int32_t expected : c.heads) {
            Details(c.button);
            EXPECT_EQ(Dword("DEFAULT_HEAD"), static_cast<uint32_t>(expected < 0 ? first : expected))
                << "gender " << c.gender << " from " << c.head;
        }
        // Closes the front end, so that Open in the next case can begin at the main menu again.
        m_frontEnd->Leave();
    }
}

TEST_F(LeaderPages, TheFaceIndexStopsAtItsEndsAndItsCombinationSplitsByTheHeadsPartCounts) {
    RegistryWriteDword(kQuellatroKey, "DEFAULT_GENDER", 0);
    RegistryWriteDword(kQuellatroKey, "DEFAULT_HEAD", 1);
    Open(CFrontEnd::kChangeDetails);
    // A step back from index 0 stays at 0 and does not wrap as the heads do.
    Details(CFrontEnd::kFaceBack);
    EXPECT_EQ(m_frontEnd->FaceVariation(0), 0);
    EXPECT_EQ(Dword("DEFAULT_HAIR"), 0u);
    for (int i = 0; i < 37; ++i) Details(CFrontEnd::kFaceForward);
    ASSERT_EQ(m_frontEnd->FaceVariation(0), 37);
    const CHeadEntry* head = m_frontEnd->FaceSet()->GetHead(1);
    ASSERT_NE(head, nullptr);
    uint32_t c = 37;
    // The two arrays go together by position, and their order is the order in which the index is
    // split; changing one alone would compare the wrong parts.
    const char* values[4] = {"DEFAULT_HAIR", "DEFAULT_EYES", "DEFAULT_NOSE", "DEFAULT_MOUTH"};
    const int layers[4] = {kLayerHair, kLayerEyes, kLayerNose, kLayerMouth};
    // The index is read as a number with a different base for each layer, hair being the lowest
    // digit. With 5, 3, 2 and 2 options, 37 gives hair 37 % 5 = 2 with 7 left, eyes 7 % 3 = 1 with
    // 2 left, nose 2 % 2 = 0 with 1 left, and mouth 1. A layer without options gives part 0 and
    // passes the index on undivided.
    for (int i = 0; i < 4; ++i) {
        const uint32_t n = static_cast<uint32_t>(head->OptionCount(layers[i]));
        const uint32_t part = n ? c % n : 0;
        if (n) c /= n;
        EXPECT_EQ(Dword(values[i]), part) << values[i];
    }
    EXPECT_EQ(m_frontEnd->FaceVariation(1), 0) << "each gender keeps its own index";
    // Starts just below the upper end: the first step reaches 999 and the second must leave it
    // there.
    m_frontEnd->SetFaceVariation(0, 998);
    Details(CFrontEnd::kFaceForward);
    Details(CFrontEnd::kFaceForward);
    EXPECT_EQ(m_frontEnd->FaceVariation(0), 999);
}

TEST_F(LeaderPages, TwoGenderChangesReturnToTheEarlierHead) {
    RegistryWriteDword(kQuellatroKey, "DEFAULT_GENDER", 0);
    RegistryWriteDword(kQuellatroKey, "DEFAULT_HEAD", 7);
    Open(CFrontEnd::kChangeDetails);
    host::Window* gender = m_frontEnd->DetailsControlWindow(CFrontEnd::kGenderButton);
    Details(CFrontEnd::kGenderButton);
    EXPECT_EQ(Dword("DEFAULT_GENDER"), 1u);
    EXPECT_EQ(Dword("DEFAULT_HEAD"), static_cast<uint32_t>(m_frontEnd->FirstFemaleHead()));
    EXPECT_EQ(m_frontEnd->FindElement(gender)->m_NormalFrame, 4);
    // Moves the female head off its first place, so that the last gender change can show that she
    // too returns to the head she had, and not just to the first one.
    Details(CFrontEnd::kHeadForward);
    Details(CFrontEnd::kGenderButton);
    EXPECT_EQ(Dword("DEFAULT_GENDER"), 0u);
    EXPECT_EQ(Dword("DEFAULT_HEAD"), 7u);
    EXPECT_EQ(m_frontEnd->FindElement(gender)->m_NormalFrame, 3);
    Details(CFrontEnd::kGenderButton);
    EXPECT_EQ(Dword("DEFAULT_HEAD"), static_cast<uint32_t>(m_frontEnd->FirstFemaleHead() + 1))
        << "the female head stepped to before";
}

TEST_F(LeaderPages, NamesAndColourAreWrittenAtOnceAndCancelRestoresAllButTheColour) {
    RegistryWriteDword(kQuellatroKey, "DEFAULT_GENDER", 0);
    RegistryWriteDword(kQuellatroKey, "DEFAULT_HEAD", 3);
    Open(CFrontEnd::kChangeDetails);
    // The field tells its parent of the change itself.
    host::setWindowTitle(*m_frontEnd->DetailsControlWindow(CFrontEnd::kFirstNameField), "Salvatore");
    EXPECT_EQ(Registry("DEFAULT_FIRSTNAME"), "Salvatore");
    // The cut is checked in the registry, which receives the shortened name at once, without "OK".
    host::setWindowTitle(*m_frontEnd->DetailsControlWindow(CFrontEnd::kNickNameField), "The Long Shadow X");
    EXPECT_EQ(Registry("DEFAULT_NICKNAME"), "The Long Shad") << "13 characters";
    Details(CFrontEnd::kHeadForward);
    EXPECT_EQ(Dword("DEFAULT_HEAD"), 4u);

    Send(m_frontEnd->ColourButton(2));
    EXPECT_EQ(Dword("DEFAULT_COLOUR"), 2u);
    // The flags follow the new colour, as the frames of colour 2 are 2 * 2 and 2 * 2 + 1.
    EXPECT_EQ(FlagSprites(), (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(SwatchColour(2), host::rgb(200, 200, 200));
    EXPECT_EQ(SwatchColour(0), host::rgb(255, 0, 0)) << "the colour held before shows its own again";

    // By now both names, the head and the colour differ from what the page opened with, so each
    // check below shows either a value written back or, for the colour, one left alone.
    Details(CFrontEnd::kDetailsCancel);
    ASSERT_EQ(m_frontEnd->Page(), 4);
    EXPECT_EQ(Registry("DEFAULT_FIRSTNAME"), "Louie");
    EXPECT_EQ(Registry("DEFAULT_NICKNAME"), "Pembrill");
    EXPECT_EQ(Dword("DEFAULT_HEAD"), 3u) << "the head the page opened with";
    EXPECT_EQ(Dword("DEFAULT_COLOUR"), 2u) << "the colour is not part of the restore";
    // The leader held in memory has to go back along with the registry, or the two would disagree.
    EXPECT_STREQ(m_frontEnd->Leader().m_FirstName, "Louie");

    Send(m_frontEnd->NewGameButton(CFrontEnd::kChangeDetails));
    host::setWindowTitle(*m_frontEnd->DetailsControlWindow(CFrontEnd::kLastNameField), "Vitale");
    // Only the field's change event may write; this code must leave the name just stored as it is.
    Details(CFrontEnd::kLastNameField, 1);  // another notification changes nothing
    Details(CFrontEnd::kDetailsOk);
    ASSERT_EQ(m_frontEnd->Page(), 4);
    EXPECT_EQ(Registry("DEFAULT_SECONDNAME"), "Vitale");
}

// ---- pages 6 and 13 ----

TEST_F(LeaderPages, TheOptionsPageDisablesThePresentChoiceOfEachGroupAndWhatTheDisplayLacks) {
    // The display offers 640 and 800 only. This gives the 1024 button a reason of its own to stay
    // disabled, whichever resolution is chosen.
    host::DisplayMode m640, m800;
    m640.width = 640, m640.height = 480, m640.bitsPerPixel = m640.format.bitsPerPixel = 8;
    m800.width = 800, m800.height = 600, m800.bitsPerPixel = m800.format.bitsPerPixel = 8;
    host::headless::setAvailableModes({m640, m800});
    RegistryWriteDword(kQuellatroKey, "DEFAULT_MONEY", 4500);  // fallbacks are written with the game type
    m_frontEnd->LoadOptions();
    // Written a second time because LoadOptions has just stored its fallbacks over the first
    // value; without this line the page would not show 4500.
    RegistryWriteDword(kQuellatroKey, "DEFAULT_MONEY", 4500);
    RegistryWriteDword(kQuellatroKey, "DEFAULT_SCREENRES", 800);
    Open(CFrontEnd::kGameOptions);
    ASSERT_EQ(m_frontEnd->Page(), 6);
    // A button is disabled for one of two reasons: it is the present choice of its group (type
    // normal, 800x600, economy and opponents normal), or the display lacks it (1024x768). The
    // three number fields are disabled as well, since their values are changed through the bars
    // beside them.
    const struct {
        int control;
        const char* text;
        host::Rect rect;
        bool enabled;
    } controls[] = {
        {CFrontEnd::kTypeNormal, "Normal", {64, 46, 192, 70}, false},
        {CFrontEnd::kTypeScenarios, "Scenarios", {256, 46, 384, 70}, true},
        {CFrontEnd::kTypeShortGame, "Short Game", {448, 46, 576, 70}, true},
        {CFrontEnd::kRes640, "640x480", {66, 240, 130, 256}, true},
        {CFrontEnd::kRes800, "800x600", {134, 240, 198, 256}, false},
        {CFrontEnd::kRes1024, "1024x768", {202, 240, 266, 256}, false},
        {CFrontEnd::kEconomyWeak, "Weak", {66, 282, 130, 298}, true},
        {CFrontEnd::kEconomyNormal, "Normal", {134, 282, 198, 298}, false},
        {CFrontEnd::kOpponentsNormal, "Normal", {100, 324, 164, 340}, false},
        {CFrontEnd::kOpponentsRandom, "Random", {236, 324, 300, 340}, true},
        {CFrontEnd::kRestoreDefaults, "Restore Defaults", {256, 356, 384, 380}, true},
        {CFrontEnd::kAdvancedOptions, "Advanced Options", {256, 440, 384, 464}, true},
        {CFrontEnd::kOptionsOk, "OK", {64, 440, 192, 464}, true},
        {CFrontEnd::kOptionsCancel, "Cancel", {448, 440, 576, 464}, true},
        {CFrontEnd::kMoneyBar, "", {390, 240, 518, 256}, true},
        {CFrontEnd::kMoneyField, "4500", {525, 240, 589, 256}, false},
        {CFrontEnd::kHoodsField, "6", {525, 282, 589, 298}, false},
        {CFrontEnd::kBusinessesField, "1", {525, 324, 589, 340}, false},
    };
    for (const auto& c : controls) {
        host::Window* w = m_frontEnd->OptionsControlWindow(c.control);
        ASSERT_NE(w, nullptr) << c.text;
        EXPECT_EQ(host::windowTitle(*w), c.text);
        EXPECT_EQ(host::windowRect(*w), c.rect) << c.text;
        EXPECT_EQ(host::isWindowEnabled(*w), c.enabled) << c.text;
    }
    // The money bar counts in hundreds, so 4500 stands at 45.
    EXPECT_EQ(host::sendMessage(*m_frontEnd->OptionsControlWindow(CFrontEnd::kMoneyBar), host::msg::kSbmGetPos, 0, 0),
              45);
    EXPECT_NE(Summary().find("Screen Resolution=800x600\n"), std::string::npos);
    FadeIn();
    Shot("game-options");

    // A new choice has to do both halves of the exchange: disable its own button and enable the
    // one chosen before. The 1024 button must not be enabled along with the rest of its group.
    Option(CFrontEnd::kRes640);
    EXPECT_EQ(Dword("DEFAULT_SCREENRES"), 640u);
    EXPECT_FALSE(Enabled(CFrontEnd::kRes640));
    EXPECT_TRUE(Enabled(CFrontEnd::kRes800));
    EXPECT_FALSE(Enabled(CFrontEnd::kRes1024)) << "the display lacks it";
    EXPECT_NE(Summary().find("Screen Resolution=640x480\n"), std::string::npos);
    Option(CFrontEnd::kOpponentsAggressive);
    EXPECT_EQ(Dword("DEFAULT_OPPONENTS"), 2u);
    EXPECT_FALSE(Enabled(CFrontEnd::kOpponentsAggressive));
    EXPECT_TRUE(Enabled(CFrontEnd::kOpponentsNormal));
    EXPECT_NE(Summary().find("Opponents=Aggressive"), std::string::npos);

    // The button writes the values at once and also has to refresh the page, so the checks cover
    // the registry, the button states and the money field.
    Option(CFrontEnd::kRestoreDefaults);
    EXPECT_EQ(Dword("DEFAULT_SCREENRES"), 640u);
    EXPECT_EQ(Dword("DEFAULT_ECONOMY"), 1u);
    EXPECT_EQ(Dword("DEFAULT_OPPONENTS"), 3u) << "random, where a fresh registry has normal";
    EXPECT_EQ(Dword("DEFAULT_MONEY"), 6000u);
    EXPECT_EQ(Dword("DEFAULT_HOODS"), 6u);
    EXPECT_EQ(Dword("DEFAULT_TERRITORY"), 1u);
    EXPECT_EQ(Dword("DEFAULT_GAMETYPE"), 0u);
    EXPECT_FALSE(Enabled(CFrontEnd::kOpponentsRandom));
    EXPECT_FALSE(Enabled(CFrontEnd::kRes1024)) << "still lacking after the defaults";
    EXPECT_EQ(host::windowTitle(*m_frontEnd->OptionsControlWindow(CFrontEnd::kMoneyField)), "6000");
    // The list of modes belongs to the headless host and not to this fixture, so it is emptied
    // again for the tests that follow.
    host::headless::setAvailableModes({});
}

TEST_F(LeaderPages, ScrollBarsWriteTheirValuesAndCancelWritesAllTenBack) {
    m_frontEnd->LoadOptions();
    // Type 3 and power 40 are written after LoadOptions, so that its fallbacks cannot replace them
    // and "Cancel" has values to restore that are not defaults.
    RegistryWriteDword(kQuellatroKey, "DEFAULT_GAMETYPE", 3);
    RegistryWriteDword(kQuellatroKey, "DEFAULT_SGPOWER", 40);
    Open(CFrontEnd::kGameOptions);
    ASSERT_EQ(m_frontEnd->Page(), 6);
    EXPECT_TRUE(Enabled(CFrontEnd::kTypeNormal)) << "a short game can go back to normal";
    // Only the money is scaled: position 73 is shown and written as 73 * 100 = 7300, while the
    // other two bars use the position as the value.
    const struct {
        int bar, field;
        int16_t position;
        const char* shown;
        const char* value;
        uint32_t written;
    } bars[] = {{CFrontEnd::kMoneyBar, CFrontEnd::kMoneyField, 73, "7300", "DEFAULT_MONEY", 7300},
                {CFrontEnd::kHoodsBar, CFrontEnd::kHoodsField, 9, "9", "DEFAULT_HOODS", 9},
                {CFrontEnd::kBusinessesBar, CFrontEnd::kBusinessesField, 4, "4", "DEFAULT_TERRITORY", 4}};
    for (const auto& b : bars) {
        host::Window* bar = m_frontEnd->OptionsControlWindow(b.bar);
        // The position is handed straight to the scroll handler, as if the thumb had been dropped
        // there; Pump then lets the field take its new text.
        m_frontEnd->OnScroll(host::msg::kSbThumbPosition, b.position, bar);
        Pump();
        EXPECT_EQ(host::windowTitle(*m_frontEnd->OptionsControlWindow(b.field)), b.shown);
        EXPECT_EQ(Dword(b.value), b.written);
    }
    Option(CFrontEnd::kEconomyStrong);
    Option(CFrontEnd::kTypeNormal);
    EXPECT_EQ(Dword("DEFAULT_GAMETYPE"), 0u);
    EXPECT_FALSE(Enabled(CFrontEnd::kTypeNormal));
    // With 0 as the last argument rfind can match at the very start only, so this tests how the
    // summary begins.
    EXPECT_EQ(Summary().rfind("You are about to play a normal length game.", 0), 0u);

    // Money, hoods, territory, economy and game type have changed by now. The other five of the
    // ten values must come through the restore unchanged.
    Option(CFrontEnd::kOptionsCancel);
    ASSERT_EQ(m_frontEnd->Page(), 4);
    const struct {
        const char* name;
        uint32_t value;
    } back[] = {{"DEFAULT_GAMETYPE", 3}, {"DEFAULT_SGPOWER", 40},   {"DEFAULT_SGWEALTH", 100000}, {"DEFAULT_SGTERRITORY", 100},
                {"DEFAULT_SCREENRES", 640}, {"DEFAULT_ECONOMY", 1}, {"DEFAULT_OPPONENTS", 1},     {"DEFAULT_MONEY", 6000},
                {"DEFAULT_HOODS", 6},       {"DEFAULT_TERRITORY", 1}};
    for (const auto& v : back) EXPECT_EQ(Dword(v.name), v.value) << v.name;

    Send(m_frontEnd->NewGameButton(CFrontEnd::kGameOptions));
    // A plain command from a scroll bar chooses nothing and must leave the page open, so that the
    // "OK" after it still works.
    Option(CFrontEnd::kHoodsBar);
    Option(CFrontEnd::kOptionsOk);
    EXPECT_EQ(m_frontEnd->Page(), 4);
}

TEST_F(LeaderPages, AClientKeepsOnlyItsResolutionAndAChosenScenarioLocksTheHostsEconomy) {
    Enter();
    // A network game without the host flag makes this machine a client. Both are set before the
    // page is shown, because the locks below are checked on the page as it first appears.
    Net().m_bNetworkGame = 1;
    Net().m_bHost = 0;
    m_frontEnd->ShowMultiplayerOptions();
    Pump();
    ASSERT_EQ(m_frontEnd->Page(), 13);
    // 640 x 480 is the present choice, so its button stands disabled.
    const int usable[] = {CFrontEnd::kRes800, CFrontEnd::kRes1024, CFrontEnd::kAdvancedOptions, CFrontEnd::kOptionsOk};
    // The locked controls come from every group except the resolution, the one setting that does
    // not have to agree between the machines. "Cancel" is locked too, so "OK" is the client's way
    // out.
    const int locked[] = {CFrontEnd::kTypeNormal,    CFrontEnd::kTypeScenarios,    CFrontEnd::kTypeShortGame,
                          CFrontEnd::kEconomyWeak,   CFrontEnd::kOpponentsPassive, CFrontEnd::kRestoreDefaults,
                          CFrontEnd::kOptionsCancel, CFrontEnd::kMoneyBar,         CFrontEnd::kBusinessesBar};
    for (int c : usable) EXPECT_TRUE(Enabled(c)) << c;
    for (int c : locked) EXPECT_FALSE(Enabled(c)) << c;
    Option(CFrontEnd::kRes800);
    // Page 13 stores its choices under names of its own with MULTIPLAYER in them, so a network
    // game does not disturb the options of a single game.
    EXPECT_EQ(Dword("DEFAULT_MULTIPLAYER_SCREENRES"), 800u);
    EXPECT_EQ(Dword("DEFAULT_SCREENRES"), 0xDEADu) << "the single-player values stay untouched";
    EXPECT_EQ(Summary(),
              "You are about to play a normal length game.\n\nScreen Resolution=800x600 Economy=Normal Opponents=Random");
    EXPECT_EQ(Net().SendMultiplayerOptions(), 0) << "a client sends nothing";

    Net().m_bNetworkGame = 1;
    Net().m_bHost = 1;
    // The setup owns its texts and lets go of this one when the scenario is given up, so it gets a
    // heap copy and not a literal.
    m_frontEnd->Setup().m_pDescription = strdup("Five families share the docks.");
    m_frontEnd->ShowMultiplayerOptions();
    Pump();
    // All three type buttons are open, "Normal" included, since a chosen scenario means that none
    // of them is the present choice. The 640 button is open because 800 was chosen above.
    for (int c : {CFrontEnd::kTypeNormal, CFrontEnd::kTypeScenarios, CFrontEnd::kTypeShortGame, CFrontEnd::kRes640})
        EXPECT_TRUE(Enabled(c)) << c;
    for (int c : {CFrontEnd::kEconomyStrong, CFrontEnd::kOpponentsRandom, CFrontEnd::kRestoreDefaults,
                  CFrontEnd::kOptionsCancel, CFrontEnd::kHoodsBar})
        EXPECT_FALSE(Enabled(c)) << c;
    EXPECT_EQ(Summary(), "Five families share the docks.");
    // Choosing a type is how the host drops the scenario. The page stays at 13 and has to unlock
    // the economy group and disable "Normal" as the present choice, all in the same step.
    Option(CFrontEnd::kTypeNormal);
    ASSERT_EQ(m_frontEnd->Page(), 13);
    EXPECT_EQ(m_frontEnd->Setup().m_pDescription, nullptr) << "the scenario is given up";
    EXPECT_TRUE(Enabled(CFrontEnd::kEconomyWeak));
    EXPECT_FALSE(Enabled(CFrontEnd::kTypeNormal));
    Net().m_bNetworkGame = 0;
}

// ---- pages 8, 9 and their multiplayer twins ----

TEST_F(LeaderPages, AShortGamePageLocksTheGoalsOfTheOtherTypesAndCancelPutsBackTypeAndGoals) {
    struct Case {
        uint32_t type;
        bool buttons[3], bars[3];
        int32_t textY;  // 0: no goal text
    } cases[] = {{0, {true, true, true}, {false, false, false}, 0},
                 {1, {true, true, false}, {false, false, true}, 332},
                 {2, {true, false, true}, {false, true, false}, 225},
                 {3, {false, true, true}, {true, false, false}, 118}};
    for (const Case& c : cases) {
        m_frontEnd->LoadOptions();
        // Comes after LoadOptions for the same reason as elsewhere: the fallbacks would otherwise
        // replace the type under test.
        RegistryWriteDword(kQuellatroKey, "DEFAULT_GAMETYPE", c.type);
        Open(CFrontEnd::kGameOptions);
        Option(CFrontEnd::kTypeShortGame);
        ASSERT_EQ(m_frontEnd->Page(), 8) << c.type;
        for (int g = 0; g < 3; ++g) {
            // Adding g works only while the three button numbers, and likewise the three bar
            // numbers, follow each other in the order power, wealth, territory.
            host::Window* b = m_frontEnd->ShortGameControlWindow(CFrontEnd::kPowerButton + g);
            host::Window* bar = m_frontEnd->ShortGameControlWindow(CFrontEnd::kPowerBar + g);
            ASSERT_TRUE(b && bar);
            EXPECT_EQ(host::isWindowEnabled(*b), c.buttons[g]) << "type " << c.type << " goal " << g;
            EXPECT_EQ(host::isWindowEnabled(*bar), c.bars[g]) << "type " << c.type << " goal " << g;
        }
        host::Window* label = m_frontEnd->GoalLabel();
        EXPECT_EQ(label != nullptr, c.textY != 0);
        if (label) {
            EXPECT_EQ(host::windowRect(*label), (host::Rect{64, c.textY, 576, c.textY + 30}));
        }
        m_frontEnd->Leave();
    }

    // Several changes, then Cancel: the type and all three goals as the page found them.
    m_frontEnd->LoadOptions();
    RegistryWriteDword(kQuellatroKey, "DEFAULT_GAMETYPE", 3);
    RegistryWriteDword(kQuellatroKey, "DEFAULT_SGPOWER", 30);
    Open(CFrontEnd::kGameOptions);
    Option(CFrontEnd::kTypeShortGame);
    EXPECT_EQ(host::windowTitle(*m_frontEnd->ShortGameControlWindow(CFrontEnd::kWealthField)), "100000");
    Send(m_frontEnd->ShortGameControlWindow(CFrontEnd::kWealthButton));
    EXPECT_EQ(Dword("DEFAULT_GAMETYPE"), 2u);
    EXPECT_EQ(host::windowTitle(*m_frontEnd->GoalLabel()), "Be the first Gang Leader to possess the above value of assets.");
    // The wealth bar counts in hundreds, so 2345 becomes 234500; the territory bar below writes
    // its position unchanged, 420.
    m_frontEnd->OnScroll(host::msg::kSbThumbPosition, 2345, m_frontEnd->ShortGameControlWindow(CFrontEnd::kWealthBar));
    Pump();
    EXPECT_EQ(Dword("DEFAULT_SGWEALTH"), 234500u);
    EXPECT_EQ(host::windowTitle(*m_frontEnd->ShortGameControlWindow(CFrontEnd::kWealthField)), "234500");
    Send(m_frontEnd->ShortGameControlWindow(CFrontEnd::kTerritoryButton));
    m_frontEnd->OnScroll(host::msg::kSbThumbPosition, 420, m_frontEnd->ShortGameControlWindow(CFrontEnd::kTerritoryBar));
    Pump();
    EXPECT_EQ(Dword("DEFAULT_SGTERRITORY"), 420u);
    // The type has changed twice, from 3 to 2 to 1, and two goals have moved. "Cancel" must return
    // to the state at opening and not just undo the latest step.
    Send(m_frontEnd->ShortGameControlWindow(CFrontEnd::kShortGameCancel));
    ASSERT_EQ(m_frontEnd->Page(), 6);
    EXPECT_EQ(Dword("DEFAULT_GAMETYPE"), 3u);
    EXPECT_EQ(Dword("DEFAULT_SGPOWER"), 30u);
    EXPECT_EQ(Dword("DEFAULT_SGWEALTH"), 100000u);
    EXPECT_EQ(Dword("DEFAULT_SGTERRITORY"), 100u);
    EXPECT_NE(Summary().find("after 30 game weeks"), std::string::npos);

    Option(CFrontEnd::kTypeShortGame);
    Send(m_frontEnd->ShortGameControlWindow(CFrontEnd::kTerritoryButton));
    Send(m_frontEnd->ShortGameControlWindow(CFrontEnd::kShortGameOk));
    ASSERT_EQ(m_frontEnd->Page(), 6);
    // 100 is the territory goal that the earlier "Cancel" wrote back, so this shows that the
    // restored value is in use and that "OK" keeps the new type.
    EXPECT_NE(Summary().find("control 100 blocks"), std::string::npos);
}

TEST_F(LeaderPages, SwitchesChangeAtOnceAndCancelAfterTheDefaultsPutsThemBack) {
    LoadStartupSwitches();
    RegistryWriteDword(kQuellatroKey, "SP_VSYNC", 0);
    RegistryWriteDword(kQuellatroKey, "SP_MOUSE", 1);
    // This load takes the two values just written into StartupSwitches; the page shows and changes
    // that array as well as the registry.
    LoadStartupSwitches();
    MouseReversal = 1;
    Open(CFrontEnd::kGameOptions);
    Option(CFrontEnd::kAdvancedOptions);
    ASSERT_EQ(m_frontEnd->Page(), 9);
    // Frame 13 is a switch that is on and 14 one that is off. Only place 2 is off, from the 0
    // written to SP_VSYNC.
    const int32_t frames[5] = {13, 13, 14, 13, 13};
    for (int i = 0; i < 5; ++i) {
        host::Window* b = m_frontEnd->SwitchButton(i);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(m_frontEnd->FindElement(b)->m_NormalFrame, frames[i]) << i;
        EXPECT_EQ(host::windowRect(*b).left, 208);
    }
    Send(m_frontEnd->SwitchButton(4));
    EXPECT_EQ(MouseReversal, 0) << "at once, without a restart";
    EXPECT_EQ(Dword("SP_MOUSE"), 0u);
    EXPECT_EQ(m_frontEnd->FindElement(m_frontEnd->SwitchButton(4))->m_NormalFrame, 14);
    Send(m_frontEnd->SwitchButton(0));
    EXPECT_EQ(StartupSwitches[0], 0);
    EXPECT_EQ(Dword("SP_SOUND"), 0u);

    Send(m_frontEnd->AdvancedControlWindow(CFrontEnd::kAdvancedDefaults));
    // The defaults turn the first four switches on and the mouse reversal off, so sound, just
    // switched off, and place 2 both change here.
    const uint8_t defaults[5] = {1, 1, 1, 1, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(StartupSwitches[i], defaults[i]) << i;
    EXPECT_EQ(m_frontEnd->FindElement(m_frontEnd->SwitchButton(2))->m_NormalFrame, 13);
    Send(m_frontEnd->AdvancedControlWindow(CFrontEnd::kAdvancedCancel));
    ASSERT_EQ(m_frontEnd->Page(), 6);
    // The values at opening, which differ from the defaults in places 2 and 4 and from the clicks
    // before them in places 0 and 4. A backup taken at any later moment would fail in one of
    // these.
    const uint8_t opened[5] = {1, 1, 0, 1, 1};
    const char* values[5] = {"SP_SOUND", "SP_CD", "SP_VSYNC", "SP_MMX", "SP_MOUSE"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(StartupSwitches[i], opened[i]) << i;
        EXPECT_EQ(Dword(values[i]), opened[i]) << values[i];
    }
    EXPECT_EQ(MouseReversal, 1);
    // MouseReversal and the switches are globals that outlast the test, so they are put back for
    // the next one.
    MouseReversal = 0;
    RegistryWriteDword(kQuellatroKey, "SP_MOUSE", 0);
    LoadStartupSwitches();
}

// ---- the scenario and tutorial tables and pages 7 and 14 ----

TEST_F(LeaderPages, ScenarioTablesJoinTheirDescriptionFieldsAndKeepWhatCouldBeRead) {
    namespace dq = datakit::quellatro;
    // The reader takes fields until one closes the bracket, joins them with blanks and turns "~"
    // into a line break. In "Inner" the bracket closes early, so "not.sce" is taken as the file
    // name and "next" is left over; the entry stands last, where no other entry follows the stray
    // field.
    const std::vector<dq::ScenarioListEntry> entries = {
        {"One", {"[Alone]"}, "one.sce"},
        {"Three", {"[First", "second", "third]"}, "three.sce"},
        {"Lines", {"[Top~bottom]"}, "lines.sce"},
        {"Inner", {"[Ends] here", "not.sce"}, "next"}};
    const std::string text = dq::scenarioTableText(entries);
    ASSERT_TRUE(datakit::writeFile(datakit::installPath(m_folder.path(), "Data\\Scenario.txt"), text));
    const std::vector<ScenarioEntry> list = ReadScenarioTable("Data\\Scenario.txt");
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].m_Description, "Alone");
    EXPECT_EQ(list[0].m_FileName, "one.sce");
    EXPECT_EQ(list[1].m_Description, "First second third") << "one blank between fields";
    EXPECT_EQ(list[2].m_Description, "Top\nbottom");
    EXPECT_EQ(list[3].m_Description, "Ends] here ") << "a bracket inside a field ends the description and stays";
    EXPECT_EQ(list[3].m_FileName, "not.sce");

    // Scrambled, missing, short.
    ASSERT_TRUE(dq::writeXtx(datakit::installPath(m_folder.path(), "Data\\Tutorial.xtx"), text));
    EXPECT_EQ(ReadScenarioTable("Data\\Tutorial.txt").size(), 4u);
    EXPECT_TRUE(ReadScenarioTable("Data\\Nothing.txt").empty());
    // The text is cut off just before the second entry's file name. The first entry is complete
    // and is kept; the half-read one is dropped.
    ASSERT_TRUE(datakit::writeFile(datakit::installPath(m_folder.path(), "Data\\Scenario.txt"),
                                   text.substr(0, text.find("three.sce"))));
    EXPECT_EQ(ReadScenarioTable("Data\\Scenario.txt").size(), 1u);
}

TEST_F(LeaderPages, ScenarioPagesStartASingleGameAndChooseTheMultiplayerOne) {
    namespace dq = datakit::quellatro;
    // Both tables have to exist before the front end opens, because the scenario list is already
    // filled when the options page is shown.
    ASSERT_TRUE(dq::writeScenarioTable(datakit::installPath(m_folder.path(), "Data\\Scenario.txt"), dq::defaultScenarios()));
    ASSERT_TRUE(dq::writeScenarioTable(datakit::installPath(m_folder.path(), "Data\\ScenarioMultiplayer.txt"),
                                       dq::defaultMultiplayerScenarios()));
    Open(CFrontEnd::kGameOptions);
    ASSERT_EQ(m_frontEnd->Scenarios().size(), 2u);
    Option(CFrontEnd::kTypeScenarios);
    ASSERT_EQ(m_frontEnd->Page(), 7);
    host::Window* list = m_frontEnd->ScenarioControlWindow(CFrontEnd::kScenarioList);
    host::Window* load = m_frontEnd->ScenarioControlWindow(CFrontEnd::kLoadScenario);
    ASSERT_TRUE(list && load);
    EXPECT_EQ(host::sendMessage(*list, host::msg::kLbGetCount, 0, 0), 2);
    EXPECT_FALSE(host::isWindowEnabled(*load));
    // Setting the selection by message does not tell the parent window, so the test sends the
    // list's notification itself: 1 for a changed selection, 2 for a double click. The load button
    // stays disabled until the first of them arrives.
    host::sendMessage(*list, host::msg::kLbSetCurSel, 1, 0);
    Send(list, 1);
    EXPECT_TRUE(host::isWindowEnabled(*load));
    ASSERT_NE(m_frontEnd->DescriptionLabel(), nullptr);
    EXPECT_EQ(host::windowTitle(*m_frontEnd->DescriptionLabel()), m_frontEnd->Scenarios()[1].m_Description);
    EXPECT_EQ(host::windowRect(*m_frontEnd->DescriptionLabel()), (host::Rect{64, 226, 576, 354}));
    FadeIn();
    Shot("scenarios");
    // A double click starts at once.
    host::sendMessage(*list, host::msg::kLbSetCurSel, 0, 0);
    Send(list, 2);
    GameSetup out;
    // The start is reported by the next Idle, which also hands the file name, the description and
    // the players over to out.
    ASSERT_EQ(m_frontEnd->Idle(out), kGameScenario);
    EXPECT_STREQ(out.m_pFileName, "Scenarios\\Waterfront.sce");
    EXPECT_STREQ(out.m_pDescription, "The docks are split between two families. Take the warehouses before winter.");
    EXPECT_EQ(out.m_Players[0].m_Details.m_Kind, 30);
    out.FreeTexts();  // the texts are the application's once the front end has handed them over
    m_frontEnd->Leave();

    // Page 14 keeps the choice and shows it as page 13's summary.
    m_frontEnd = std::make_unique<CFrontEnd>(nullptr);
    m_frontEnd->MakeCurrent(m_window);
    Enter();
    Net();
    m_frontEnd->ShowMultiplayerOptions();
    Pump();
    Option(CFrontEnd::kTypeScenarios);
    ASSERT_EQ(m_frontEnd->Page(), 14);
    list = m_frontEnd->ScenarioControlWindow(CFrontEnd::kScenarioList);
    host::sendMessage(*list, host::msg::kLbSetCurSel, 1, 0);
    Send(list, 1);
    Send(m_frontEnd->ScenarioControlWindow(CFrontEnd::kLoadScenario));
    ASSERT_EQ(m_frontEnd->Page(), 13);
    // On page 14 the same button only records the choice: the setup keeps file and description,
    // and Idle reports no game.
    EXPECT_EQ(m_frontEnd->Idle(out), kGameNone) << "no game starts";
    EXPECT_STREQ(m_frontEnd->Setup().m_pFileName, "Multiplayer Scenarios\\Downtown Rush.sce");
    EXPECT_EQ(m_frontEnd->MultiplayerOptions().m_ScenarioIndex, 1);
    EXPECT_EQ(Dword("DEFAULT_MULTIPLAYER_GAMETYPE"), 4u) << "every machine chooses the same scenario";
    EXPECT_EQ(Summary(), "Everyone starts downtown with little money and no friends.");

    // The list has two entries, so 2 is out of range and leaves the earlier choice standing. In
    // contrast, -1 means no scenario and clears both texts.
    m_frontEnd->SelectMultiplayerScenario(2);
    EXPECT_STREQ(m_frontEnd->Setup().m_pFileName, "Multiplayer Scenarios\\Downtown Rush.sce") << "past the list";
    m_frontEnd->SelectMultiplayerScenario(0);
    EXPECT_STREQ(m_frontEnd->Setup().m_pFileName, "Multiplayer Scenarios\\Four Corners.sce");
    m_frontEnd->SelectMultiplayerScenario(-1);
    EXPECT_EQ(m_frontEnd->Setup().m_pFileName, nullptr);
    EXPECT_EQ(m_frontEnd->Setup().m_pDescription, nullptr);
}

}  // namespace
