// Page 4, the new game: the leader's portrait, gang flags and name line, the options summary,
// and the way to the leader's details, the game options, the start of the game or back.
#include <cstdio>
#include <cstring>

#include "foundation/registry.h"
#include "frontend/front_end.h"
#include "host/controls.h"
#include "map/entity.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"
#include "shell/text.h"

namespace {

// The texts and the two position tables below share one order, that of the page's control numbers.
// OnNewGameCommand uses the same index to tell which button was pressed.
constexpr const char* kNewGameTexts[CFrontEnd::kNewGameControlCount] = {"Change Details", "Game Options",
                                                                        "Start Game", "Cancel"};
constexpr int32_t kNewGameX[CFrontEnd::kNewGameControlCount] = {256, 256, 64, 448};
constexpr int32_t kNewGameY[CFrontEnd::kNewGameControlCount] = {144, 336, 440, 440};

// Any width other than 640 and 800 reads as 1024x768, which agrees with the button that the
// options page marks.
const char* ResolutionText(int32_t width) {
    if (width == 640) return "640x480";
    if (width == 800) return "800x600";
    return "1024x768";
}

const char* EconomyText(uint8_t economy) { return economy == 0 ? "Weak" : economy == 1 ? "Normal" : "Strong"; }

const char* OpponentsText(uint8_t opponents) {
    switch (opponents) {
        case 0:
            return "Passive";
        case 1:
            return "Normal";
        case 2:
            return "Aggressive";
        default:
            return "Random";
    }
}

}  // namespace

// Drawing the page also loads what the game will start with: the portrait, flags and name line
// fill in m_Leader, and the summary reads m_Options from the registry. Start Game copies both
// records as they stand.
void CFrontEnd::ShowNewGame() {
    BeginPage("Graphics\\Menu\\New Game Menu.bmp");
    m_NewGamePage.fill(nullptr);
    CreateCentredLabel("Gang Leader", 220, 20, 200, 20, kMenuWhite, kNoColour, m_pLargeFont.get());
    for (int i = 0; i < kNewGameControlCount; ++i)
        m_NewGamePage[static_cast<size_t>(i)] =
            CreateButton(kNewGameTexts[i], kNewGameX[i], kNewGameY[i], 128, 24, kMenuButtonText, kMenuButtonHighlight,
                         kMenuButtonShadow, kMenuButtonFrame, m_pLargeFont.get(), 9, 12);
    DrawLeaderPortrait(288, 40);
    DrawGangFlags(240, 40, 1);
    ShowLeaderName(180, 112);
    ShowOptionsSummary(64, 200);
    EndPage(4);
}

// Replaces the portrait shown before, if there is one, so it can be called again after each change
// of the looks. The entity is a temporary that exists just to turn the leader's details into a
// picture.
void CFrontEnd::DrawLeaderPortrait(int32_t x, int32_t y) {
    LoadLeaderLooks();
    if (m_PortraitItem) {
        RemovePortrait(m_PortraitItem);
        m_PortraitItem = 0;
    }
    CEntity person;
    person.ApplyDetails(m_Leader.m_Details, 10, 10);
    m_PortraitItem = AddPortrait(&person, x, y);
    // The head is the low six bits of the face value, 0 to 63: 0x45 gives 5. It is remembered
    // separately for each sex.
    const int32_t head = static_cast<int32_t>(m_Leader.m_Details.m_Face & 0x3F);
    if (m_Leader.m_Details.m_Flags & 1)
        m_Leader.m_LastFemaleHead = head;
    else
        m_Leader.m_LastMaleHead = head;
}

// Takes the leader's colour from the registry and draws its two flags. Only the low byte counts,
// and a value above 3 becomes 0: a stored 5 gives colour 0.
void CFrontEnd::DrawGangFlags(int32_t x, int32_t y, int32_t set) {
    uint32_t colour = 0;
    if (!RegistryReadDword(kQuellatroKey, "DEFAULT_COLOUR", &colour)) RegistryWriteDword(kQuellatroKey, "DEFAULT_COLOUR", 0);
    // Reset before the second read, so that the colour is 0 if the value still cannot be read.
    colour = 0;
    RegistryReadDword(kQuellatroKey, "DEFAULT_COLOUR", &colour);
    // A colour from the registry stays one of the four flags.
    m_Leader.m_Colour = static_cast<uint8_t>((colour & 0xFF) > 3 ? 0 : colour & 0xFF);
    for (int32_t& item : m_FlagItems) {
        if (item) RemoveSprite(item);
        item = 0;
    }
    // A set holds eight sprites, two for each of the four colours. Set 1 with colour 2 gives 8 + 4
    // = 12 for the left flag and 13 for the right one.
    const int32_t sprite = set * 8 + m_Leader.m_Colour * 2;
    m_FlagItems[0] = AddSprite(m_pFlags.get(), sprite, x, y);
    m_FlagItems[1] = AddSprite(m_pFlags.get(), sprite + 1, x + 112, y);
}

// The width leaves the same margin on both sides of a 640 wide page, which keeps the line centred:
// x = 180 gives a label from 180 to 460. A line longer than 63 characters is cut off.
void CFrontEnd::ShowLeaderName(int32_t x, int32_t y) {
    LoadLeaderNames();
    char line[64];
    std::snprintf(line, sizeof line, "%s \"%s\" %s", m_Leader.m_FirstName, m_Leader.m_NickName, m_Leader.m_SecondName);
    CreateCentredLabel(line, x, y, 640 - 2 * x, 20, kMenuWhite, kNoColour, m_pLargeFont.get());
}

std::string MoneyText(int32_t amount) {
    // The amount is written right-aligned, at the end of the buffer.
    char money[32];
    // The spaces fill whatever FormatMoney leaves unused on the left, so the loop below can step
    // over them to the first character of the amount.
    std::memset(money, ' ', sizeof money);
    int32_t size = sizeof money;
    FormatMoney(money, amount, &size);
    const char* m = money;
    while (*m == ' ') ++m;
    return m;
}

namespace {

// The first sentence depends on the game type, and any type above 2 is described as the game over
// a number of weeks. The settings follow after a blank line.
std::string SummaryText(const GameOptions& o, bool multiplayer) {
    char text[512];
    switch (o.m_GameType) {
        case 0:
            std::snprintf(text, sizeof text, "You are about to play a normal length game.");
            break;
        case 1:
            std::snprintf(text, sizeof text,
                          "You are about to play a short game. The winner will be the first Gang Leader to control %i "
                          "blocks.",
                          o.m_TerritoryGoal);
            break;
        case 2:
            std::snprintf(text, sizeof text,
                          "You are about to play a short game. The winner will be the first Gang Leader to possess %s "
                          "of assets.",
                          MoneyText(o.m_WealthGoal).c_str());
            break;
        default:
            std::snprintf(text, sizeof text,
                          "You are about to play a short game. The winner will be the most powerful Gang Leader after "
                          "%i game weeks.",
                          o.m_PowerGoal);
            break;
    }
    // The sentence is saved here because the same buffer is used again for the settings.
    std::string s = text;
    // The multiplayer page has less room: its separators are spaces where these break the line.
    std::snprintf(text, sizeof text,
                  multiplayer ? "\n\nScreen Resolution=%s Economy=%s Opponents=%s"
                              : "\n\nScreen Resolution=%s\nEconomy=%s\nOpponents=%s",
                  ResolutionText(o.m_ScreenRes), EconomyText(o.m_Economy), OpponentsText(o.m_Opponents));
    return s + text;
}

}  // namespace

std::string OptionsSummaryText(const GameOptions& o) { return SummaryText(o, false); }
std::string MultiplayerOptionsSummaryText(const GameOptions& o) { return SummaryText(o, true); }

void CFrontEnd::ShowOptionsSummary(int32_t x, int32_t y) {
    // The options are read again on each call. That is how a change which a page has written to
    // the registry reaches both m_Options and the text.
    LoadOptions();
    const std::string text = OptionsSummaryText(m_Options);
    // The label is replaced, not added, so repeated calls do not pile up texts. The pointer must
    // be null once the page's elements have been cleared some other way.
    if (m_SummaryLabel) DestroyElement(reinterpret_cast<uintptr_t>(m_SummaryLabel));
    m_SummaryLabel = CreateLabel(text.c_str(), x, y, 2 * (320 - x), 128, kMenuWhite, kNoColour, m_pLargeFont.get());
}

// Copies the whole record. It has to be taken before a page starts to change the leader, and there
// is one copy, so a later backup replaces it.
void CFrontEnd::BackupLeader() { m_LeaderBackup = m_Leader; }

host::Window* CFrontEnd::NewGameButton(int index) const {
    if (m_Page != 4 || index < 0 || index >= kNewGameControlCount) return nullptr;
    return m_NewGamePage[static_cast<size_t>(index)];
}

// The button is identified first, since clearing the page removes its window. A control that is
// not one of the four leaves the page untouched.
void CFrontEnd::OnNewGameCommand(host::Window* control) {
    int which = -1;
    for (int i = 0; i < kNewGameControlCount; ++i)
        if (m_NewGamePage[static_cast<size_t>(i)] == control) which = i;
    if (which < 0) return;
    ClearElements();
    // The items went with the page; zero keeps the next page from removing them again.
    m_PortraitItem = 0;
    m_FlagItems = {0, 0};
    switch (which) {
        case kChangeDetails:
            BackupLeader();
            ShowChangeDetails();
            break;
        case kGameOptions:
            // The options page writes each change to the registry at once, so its Cancel depends
            // on this copy.
            BackupOptions();
            ShowGameOptions();
            break;
        case kStartGame:
            if (g_pDisplayDevice) g_pDisplayDevice->FadeOut(10);
            // The game gets its own copies of the options and the leader, who is always player 0
            // here. The kind is set after them, when the setup is complete.
            m_GameSetup.m_Options = m_Options;
            m_GameSetup.m_Players[0] = m_Leader;
            m_GameSetup.m_Kind = kGameNew;
            break;
        default:
            m_SummaryLabel = nullptr;
            ShowMainMenu();
            break;
    }
}
