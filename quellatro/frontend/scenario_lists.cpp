// The ready-made games: the single-player and multiplayer scenarios and the tutorials, each
// listed in a text table under Data\, and the scenario pages 7 and 14 that choose one.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/buffer.h"
#include "frontend/front_end.h"
#include "frontend/option_values.h"
#include "host/controls.h"
#include "host/dialog.h"
#include "net/net_session.h"

namespace {

// The reading buffer of one field.
constexpr size_t kFieldSize = 1004;

// The description runs from the field opening with "[" to the first field holding "]": each
// field loses an opening "[", one that then ends with "]" loses it, the others are followed by
// one blank; "~" is a line break.
bool ReadDescription(CBuffer& table, std::string& out) {
    // The fields "[Rule the" and "city~now]" give "Rule the city", a line break and "now". On a
    // false return, out may hold part of a text.
    out.clear();
    char field[kFieldSize];
    for (;;) {
        if (!table.ReadField(field)) return false;
        std::string f = field;
        // Tested before the brackets are removed, since pop_back would take away the sign that
        // ends the loop. A "]" in the middle of a field also ends the description, but then it
        // stays in the text and a blank follows it.
        const bool last = f.find(']') != std::string::npos;
        if (!f.empty() && f[0] == '[') f.erase(0, 1);
        if (!f.empty() && f.back() == ']') {
            f.pop_back();
            out += f;
        } else {
            out += f + " ";
        }
        if (last) break;
    }
    for (char& c : out)
        if (c == '~') c = '\n';
    return true;
}

}  // namespace

// The table opens with a count, followed by a name, a description and a file name for each entry.
// An unreadable or negative count gives an empty list, and entries beyond the count are ignored.
std::vector<ScenarioEntry> ReadScenarioTable(const char* fileName) {
    std::vector<ScenarioEntry> list;
    CBuffer table;
    if (!LoadFileNamed(table, fileName)) return list;
    int32_t count = 0;
    if (!table.ReadInt(&count)) count = 0;
    for (int32_t i = 0; i < count; ++i) {
        ScenarioEntry e;
        char field[kFieldSize];
        // Running out of fields ends the reading but keeps the entries already completed; an entry
        // joins the list only once its file name has been read.
        if (!table.ReadField(field)) break;
        e.m_Name = field;
        if (!ReadDescription(table, e.m_Description)) break;
        if (!table.ReadField(field)) break;
        e.m_FileName = field;
        list.push_back(std::move(e));
    }
    return list;
}

void CFrontEnd::LoadScenarioList() { m_Scenarios = ReadScenarioTable("Data\\Scenario.txt"); }
void CFrontEnd::LoadMultiplayerScenarioList() {
    m_MultiplayerScenarios = ReadScenarioTable("Data\\ScenarioMultiplayer.txt");
}
void CFrontEnd::LoadTutorialList() { m_Tutorials = ReadScenarioTable("Data\\Tutorial.txt"); }

namespace {

// Rows are added in vector order and their numbers are later used as indexes into the same vector,
// so the list box must start empty and keep the order of adding.
void FillList(const std::vector<ScenarioEntry>& list, host::Window* listBox) {
    if (!listBox) return;
    for (const ScenarioEntry& e : list)
        host::sendMessage(*listBox, host::msg::kLbAddString, 0, reinterpret_cast<intptr_t>(e.m_Name.c_str()));
}

}  // namespace

void CFrontEnd::FillScenarioList(host::Window* listBox) { FillList(m_Scenarios, listBox); }
void CFrontEnd::FillMultiplayerScenarioList(host::Window* listBox) { FillList(m_MultiplayerScenarios, listBox); }
void CFrontEnd::FillTutorialList(host::Window* listBox) { FillList(m_Tutorials, listBox); }

void CFrontEnd::ChooseGameFile(const char* folder, const ScenarioEntry& entry) {
    // The old texts are released before their pointers are overwritten; after that nothing here
    // could reach them to free them. The new ones are heap copies, so the setup does not depend on
    // the entry staying in its list.
    m_GameSetup.FreeTexts();
    m_GameSetup.m_pFileName = GameSetup::HeapText(std::string(folder) + "\\" + entry.m_FileName);
    m_GameSetup.m_pDescription = GameSetup::HeapText(entry.m_Description);
}

// An index of -1 means no scenario and clears the chosen texts. Any other index outside the list
// changes nothing, so an earlier choice stays in place.
void CFrontEnd::SelectMultiplayerScenario(int32_t index) {
    if (index == -1) {
        m_GameSetup.FreeTexts();
        return;
    }
    if (index < 0 || static_cast<size_t>(index) >= m_MultiplayerScenarios.size()) return;
    ChooseGameFile("Multiplayer Scenarios", m_MultiplayerScenarios[static_cast<size_t>(index)]);
}

// Uses the file name left by ChooseGameFile, so a scenario has to be chosen first. Without a net
// session the result is 0.
int32_t CFrontEnd::LoadScenarioSession() {
    host::setCursor(host::CursorShape::Wait);
    const int32_t result = g_pNetSession ? g_pNetSession->ResumeSession(m_GameSetup.m_pFileName) : 0;
    host::setCursor(host::CursorShape::Arrow);
    return result;
}

// ---- pages 7 and 14 ----

int32_t CFrontEnd::ListSelection(host::Window* listBox) {
    // A missing list box gives -1, the same answer a list box gives when nothing is selected, so
    // callers need only one test for a negative number.
    return listBox ? static_cast<int32_t>(host::sendMessage(*listBox, host::msg::kLbGetCurSel, 0, 0)) : -1;
}

// Takes the pointer by reference so that the caller's own copy becomes null, and a second call
// cannot destroy the same label again.
void CFrontEnd::DropLabel(host::Window*& label) {
    if (label) DestroyElement(reinterpret_cast<uintptr_t>(label));
    label = nullptr;
}

// Replaces the old label instead of drawing a new one over it. The button is enabled here because
// a description is shown only for a valid row.
void CFrontEnd::ShowDescription(host::Window*& label, const char* text, host::Window* button) {
    DropLabel(label);
    label = CreateLabel(text, 64, 226, 512, 128, kMenuWhite, kNoColour, m_pLargeFont.get());
    if (button) host::enableWindow(*button, true);
}

void CFrontEnd::ShowScenarios() { BuildScenarioPage(7); }
void CFrontEnd::ShowMultiplayerScenarios() { BuildScenarioPage(14); }

void CFrontEnd::BuildScenarioPage(int32_t page) {
    BeginPage("Graphics\\Menu\\Scenarios.bmp");
    // Pages 7 and 14 share this array and the label pointer, so whatever the previous page left in
    // them is forgotten before new controls are made.
    m_ScenarioPage.fill(nullptr);
    m_DescriptionLabel = nullptr;
    host::Font* font = m_pLargeFont.get();
    CreateCentredLabel("Scenarios", 124, 20, 392, 16, kMenuWhite, kNoColour, font);
    m_ScenarioPage[kLoadScenario] = CreateButton("Load Scenario", 64, 440, 128, 24, kMenuButtonText,
                                                 kMenuButtonHighlight, kMenuButtonShadow, kMenuButtonFrame, font, 9, 12);
    // Stays disabled until ShowDescription enables it on the first valid selection.
    if (m_ScenarioPage[kLoadScenario]) host::enableWindow(*m_ScenarioPage[kLoadScenario], false);
    m_ScenarioPage[kScenarioCancel] = CreateButton("Cancel", 448, 440, 128, 24, kMenuButtonText, kMenuButtonHighlight,
                                                   kMenuButtonShadow, kMenuButtonFrame, font, 9, 12);
    m_ScenarioPage[kScenarioList] = CreateListBox(64, 38, 512, 180, kMenuWhite, kMenuBlack, font);
    if (page == 14)
        FillMultiplayerScenarioList(m_ScenarioPage[kScenarioList]);
    else
        FillScenarioList(m_ScenarioPage[kScenarioList]);
    EndPage(page);
}

// Gives null on any other page, whatever pointers the array still holds, and for an index outside
// the controls.
host::Window* CFrontEnd::ScenarioControlWindow(int index) const {
    if ((m_Page != 7 && m_Page != 14) || index < 0 || index >= kScenarioControlCount) return nullptr;
    return m_ScenarioPage[static_cast<size_t>(index)];
}

void CFrontEnd::OnScenarioCommand(host::Window* control, int notification) {
    const bool multiplayer = m_Page == 14;
    const std::vector<ScenarioEntry>& list = multiplayer ? m_MultiplayerScenarios : m_Scenarios;
    host::Window* listBox = m_ScenarioPage[kScenarioList];
    auto selection = [&] { return ListSelection(listBox); };
    auto dropDescription = [&] { DropLabel(m_DescriptionLabel); };
    auto leave = [&] {
        // The elements are destroyed first and the pointers to them cleared right after, so that
        // no later command compares against or uses a dead control.
        ClearElements();
        m_ScenarioPage.fill(nullptr);
        m_DescriptionLabel = nullptr;
    };
    auto load = [&] {
        // The selection is asked for again at the moment of loading, not remembered from the
        // description; with no valid row, nothing changes and the page stays.
        const int32_t s = selection();
        if (s < 0 || static_cast<size_t>(s) >= list.size()) return;
        const ScenarioEntry& e = list[static_cast<size_t>(s)];
        if (multiplayer) {
            // The row number is stored as the scenario's index in m_MultiplayerScenarios, the list
            // SelectMultiplayerScenario looks it up in.
            m_MultiplayerOptions.m_ScenarioIndex = static_cast<uint8_t>(s);
            // The scenario's game type, so that the options the host sends make every client
            // choose the same scenario.
            m_MultiplayerOptions.m_GameType = 4;
            // Stored in the registry as well, so that a later LoadMultiplayerOptions reads back 4
            // and not the earlier game type.
            WriteOptionValue(1, kOptionGameType, 4);
            ChooseGameFile("Multiplayer Scenarios", e);
            leave();
            ShowMultiplayerOptions();
            return;
        }
        // The single-player branch only fills in the setup: file and description, the leader as
        // player 0, and the kind. It neither leaves the page nor opens another.
        ChooseGameFile("Scenarios", e);
        m_GameSetup.m_Players[0] = m_Leader;
        m_GameSetup.m_Kind = kGameScenario;
    };
    // Notification 1 shows the selected row's description and 2 loads that row at once; other list
    // box notifications are ignored. The return keeps them away from the button tests below.
    if (control == listBox) {
        if (notification == 1) {
            const int32_t s = selection();
            if (s < 0 || static_cast<size_t>(s) >= list.size()) return;
            ShowDescription(m_DescriptionLabel, list[static_cast<size_t>(s)].m_Description.c_str(),
                            m_ScenarioPage[kLoadScenario]);
        } else if (notification == 2) {
            dropDescription();
            load();
        }
        return;
    }
    if (notification != 0) return;
    if (control == m_ScenarioPage[kLoadScenario]) {
        load();
    } else if (control == m_ScenarioPage[kScenarioCancel]) {
        // The page is cleared before the options page is built, and multiplayer was read from
        // m_Page at the start, so the way back does not depend on what clearing does to the page
        // number.
        leave();
        if (multiplayer)
            ShowMultiplayerOptions();
        else
            ShowGameOptions();
    }
}
