/*
 * Keeps saved games as files whose extension gives the slot, and drives the save and load page
 * with its volume, music, new-city and briefing panels. ListSlots scans the folder into the used
 * marks, names and dates; selecting a slot sets the one-based selection that Save and Load then
 * consume. Both manual and weekly saves go through a temporary file that is renamed once complete.
 * The CGameScreen methods at the end forward the page's calls to its CSaveSlotPanel, and the panel
 * writes its choices back into the screen's fields. Network games save to a folder of their own
 * and skip the slot list.
 */
#include "persistence/save_slot_panel.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/chunk_file.h"
#include "foundation/random.h"
#include "foundation/registry.h"
#include "frontend/game_setup.h"
#include "host/files.h"
#include "host/log.h"
#include "host/sysinfo.h"
#include "net/net_session.h"
#include "screens/game_screen.h"
#include "screens/screen_layout.h"
#include "shell/app_state.h"
#include "shell/cd_player.h"
#include "shell/construction_sound.h"
#include "shell/display_device.h"
#include "shell/mixer_levels.h"
#include "shell/session.h"
#include "shell/session_trace.h"
#include "shell/shell_globals.h"
#include "shell/text.h"
#include "shell/text_label.h"
#include "ui/message_box.h"
#include "ui/text_field.h"
#include "ui/tooltips.h"
#include "ui/window_manager.h"
#include "weekly/last_week_report.h"

namespace {

constexpr const char* kSavedGames = "Saved Games";
constexpr const char* kNetSavedGames = "Multiplayer Saved Games";

// The default writer. Without a city it returns 0, which callers treat like a failed write, so the
// temporary file is removed and the old save stays.
int SaveCity(const char* path) { return g_pCity ? g_pCity->Save(path) : 0; }

// Text of the latest box, kept apart from the window so that LastMessage can give it even when no
// window could be made or there is no screen.
std::string g_LastMessage;

bool Network() { return g_pNetSession && g_pNetSession->IsNetworkGame(); }

void HoverHelp(int on) {
    if (CTooltips* t = GetTooltips()) t->Enable(on);
}

// Takes the index by reference and leaves it at -1, so a second call does nothing and a stale
// index cannot close a window that has since taken the same place.
void CloseBox(int32_t& index) {
    if (index >= 0) CloseWindowAt(index);
    index = -1;
}

// Returns the window index, which the caller keeps to close the box later, or -1 when no window
// could be made. The 300 by 80 box is centred by taking off half its size: on a screen 800 wide it
// starts at 400 - 150 = 250.
int OpenBox(CGameScreen* screen, const char* text, int buttonSet, bool modal = false) {
    g_LastMessage = text;
    const int index = CreateGameWindow(GetMainWindowHandle(), 14, ScreenWidth / 2 - 150, ScreenHeight / 2 - 40, 300, 80, -1);
    if (index < 0) return -1;
    // The cast is unchecked, so the window kind passed to CreateGameWindow above must stay the one
    // that makes a CMessageBox.
    auto* box = static_cast<CMessageBox*>(GetWindowAt(index));
    if (modal) box->SetModalMessage(text, nullptr, buttonSet, screen);
    else box->SetMessage(text, nullptr, buttonSet, screen);
    return index;
}

// A save folder the player deleted (or an installation without one) is made again rather than
// failing every save with the disk-space message.
void MakeSaveFolder(const char* folder) {
    if (!host::isDirectory(folder)) host::createDirectory(folder);
}

// Compares names without regard to case, as Windows does for files. Save relies on it: when
// "family.03" has been written over "Family.03", both name one file, and deleting the "old" one
// would delete the new save. The casts to unsigned char are needed because tolower is undefined
// for negative values.
bool SameFile(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The file is written under a temporary name first: a failed write leaves every old save as it
// was, and only a finished one takes the real name, in one rename over the old file, so that the
// slot holds the old save or the new one at every moment.
int WriteThroughTemporary(const std::string& path, int (*writer)(const char*)) {
    const std::string temporary = path + ".tmp";
    // A leftover from an interrupted save must not be taken for this one's output.
    host::deleteFile(temporary);
    int ok = 0;
    {
        // The flag is up only while the writer runs; it has to be cleared before the result is
        // looked at, so that a failed write does not leave the session marked as saving.
        if (g_pNetSession) g_pNetSession->m_bSaving = 1;
        ok = writer(temporary.c_str());
        if (g_pNetSession) g_pNetSession->m_bSaving = 0;
    }
    // Success means that the rename worked as well as the write. In either failure the temporary
    // file is deleted next, and the file under the real name has not been touched by the writer.
    if (ok) ok = host::replaceFile(temporary, path) ? 1 : 0;
    if (!ok) host::deleteFile(temporary);
    return ok;
}

// What a save killed before its last rename left beside a folder's saved games: an unplaced
// ".tmp" goes, and a ".old" (where an earlier version kept a replaced save) takes its name back
// when nothing took its place, or goes.
void RecoverInterruptedSavesIn(const char* folder) {
    std::vector<std::string> names;
    host::FileFinder finder;
    host::FindData d;
    // The names are gathered before anything is deleted or renamed, because changing a folder
    // during its own enumeration can make entries be skipped or seen twice.
    for (bool more = finder.findFirst(std::string(folder) + "\\*.*", d, 0); more; more = finder.findNext(d))
        names.push_back(d.name);
    const auto endsWith = [](const std::string& n, const char* ext) {
        // More than four characters are asked for, so a file called just ".tmp" or ".old" does not
        // match and cutting off the ending always leaves a name.
        return n.size() > 4 && SameFile(n.substr(n.size() - 4), ext);
    };
    for (const std::string& n : names) {
        const std::string file = std::string(folder) + "\\" + n;
        if (endsWith(n, ".tmp")) host::deleteFile(file);
        if (!endsWith(n, ".old")) continue;
        // Dropping the last four characters gives the name the save had: "Family.03.old" becomes
        // "Family.03".
        const std::string saved = file.substr(0, file.size() - 4);
        if (host::fileExists(saved) || !host::moveFile(file, saved)) host::deleteFile(file);
    }
}

// The listed file of a slot: the name came from the folder itself, so it needs no checks.
std::string ListedPath(const char* folder, const std::string& name, int slot) {
    // The "0" belongs to the extension and the slot follows it without padding: slot 3 gives ".03"
    // and slot 11 gives ".011". SlotPath and the pattern in ListSlots use the same form, and the
    // three must change together.
    return std::string(folder) + "\\" + name + ".0" + std::to_string(slot);
}

// Takes the label pointer by reference: the label is made on first use and only given new text
// afterwards, so repeated listings do not pile up items. Free deletes these labels and nulls the
// pointers, after which the next call makes them again.
void SetItem(CTextLabel*& label, CGameScreen* screen, const ScreenTextElement& e, const char* text, bool centred) {
    if (!screen) return;
    if (!label) label = screen->CreateTextItem(e, "", 0);
    const host::Rect box{0, 0, e.width, e.height};
    if (centred) label->SetTextCentred(text, e.colour2, e.colour, box);
    else label->SetText(text, e.colour2, e.colour, box);
}

// Builds the key of a layout entry, such as "Slot 3 name"; k counts from 1, and the wording has to
// match the layout's own entry names.
std::string SlotElement(int k, const char* part) { return "Slot " + std::to_string(k) + " " + part; }

void StartMusic() {
    if (g_pCDPlayer) g_pCDPlayer->PlayCurrentTrack();
}
void StopMusic() {
    if (g_pCDPlayer) g_pCDPlayer->Stop();
}

// A new city as the session start builds one, from the front end's set-up; the seed it was
// built from is kept so that a restart builds it again.
int MakeNewCity(city& c) {
    if (g_pNetSession) g_pNetSession->ApplyPlayerSetup(g_GameSetup);
    // The hood records keep their used marks through the city's reset; a city built afresh
    // offers every named hood again, as at the game's start, so the seed draws the same city.
    for (CHoodRecord& h : c.m_Hoods) h.m_Bytes[0] = 0;
    // Read before the build draws random numbers, since only the state from before the first draw
    // can repeat the city. ReplaceCity feeds this value back through GameRandomSeed for a restart,
    // so nothing between that call and this line may draw a number.
    const uint32_t seed = GameRandomState();
    // Street names are read only if the city itself was made. The seeds below are recorded in
    // either case, and the result goes back to the caller.
    const int ok = c.NewCity("Data\\economics.txt") && c.LoadStreetNames("Data\\street.ver", "Data\\street.hor");
    c.m_InitialSeed = seed;
    c.m_FaceSeed = static_cast<int32_t>(seed);
    if (g_pNetSession) g_pNetSession->FormatPlayerNames();
    return ok;
}

}  // namespace

// The function that both kinds of save write through, replaceable from outside. When it is null,
// Save falls back to SaveCity while WeeklySave writes nothing and reports success.
int (*CSaveSlotPanel::s_pWriter)(const char* path) = SaveCity;

const char* CSaveSlotPanel::LastMessage() { return g_LastMessage.c_str(); }

void PlayNextTrackForLayer() {
    if (g_pCDPlayer) g_pCDPlayer->PlayNextTrack(GetWindowLayer());
}

// Names and files ---------------------------------------------------------------------------

int CSaveSlotPanel::IsSafeName(const char* name) {
    if (!name || !*name) return 0;
    const size_t n = std::strlen(name);
    if (name[n - 1] == '.' || name[n - 1] == ' ' || std::strstr(name, "..")) return 0;
    for (const char* p = name; *p; ++p)
        if (!IsSafeNameChar(static_cast<uint8_t>(*p))) return 0;
    return 1;
}

int CSaveSlotPanel::IsSafeNameChar(uint8_t c) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    // The test for zero comes first because strchr also finds the terminating zero of its string
    // and would report it as allowed.
    return alnum || (c != 0 && std::strchr(" -_.,'!()", c)) ? 1 : 0;
}

// Builds the path for a save, with slot counted from 1. On failure it returns 0 and leaves an
// empty string when the buffer has room for one, so a half-built path is not used by mistake.
int CSaveSlotPanel::SlotPath(char* buffer, int size, const char* folder, const char* name, int slot) {
    if (size > 0) buffer[0] = '\0';
    if (!IsSafeName(name) || slot < 1 || slot > kSlots) return 0;
    const int n = std::snprintf(buffer, static_cast<size_t>(size), "%s\\%s.0%i", folder, name, slot);
    // snprintf returns the full length without the terminator, so a length equal to size was
    // already cut. "Saved Games\Family.03" has 21 characters and needs a size of at least 22; a
    // cut path would name a different file.
    if (n < 0 || n >= size) {
        if (size > 0) buffer[0] = '\0';
        return 0;
    }
    return 1;
}

// Weekly saves alternate between two extensions, so the last two weeks are kept. Week 4 is written
// as "Week 5.011" and week 5 as "Week 6.012"; week 6 comes back to ".011". In a network game the
// player's name stands in front, which keeps the files of different players apart.
void CSaveSlotPanel::WeeklySaveName(char* buffer, int size, int week, int network, const char* playerName) {
    // The session's name may come from another machine: only safe characters reach the path.
    std::string player = playerName ? playerName : "";
    for (char& ch : player)
        if (!IsSafeNameChar(static_cast<uint8_t>(ch))) ch = '_';
    // A single point is allowed, but once two stand together each point in the name is replaced:
    // "J..R." becomes "J__R_".
    if (player.find("..") != std::string::npos) std::replace(player.begin(), player.end(), '.', '_');
    // From here on the parameter points at the cleaned copy, which lives until the function
    // returns; the name as it was passed in must not reach the path.
    playerName = player.c_str();
    const int next = week + 1;
    const char* ext = (week % 2 == 0) ? "011" : "012";
    if (network)
        std::snprintf(buffer, static_cast<size_t>(size), "%s\\%s Week %i.%s", kNetSavedGames,
                      playerName ? playerName : "", next, ext);
    else
        std::snprintf(buffer, static_cast<size_t>(size), "%s\\Week %i.%s", kSavedGames, next, ext);
}

void CSaveSlotPanel::RecoverInterruptedSaves() {
    for (const char* folder : {kSavedGames, kNetSavedGames}) {
        host::removeStaleTemporaries(folder);
        RecoverInterruptedSavesIn(folder);
    }
}

// State ---------------------------------------------------------------------------------------

void CSaveSlotPanel::Init(CGameScreen* screen) {
    // Comes before the new screen is stored, because Free closes the question box through the
    // m_pScreen of the previous set-up.
    Free();
    m_pScreen = screen;
    std::memset(m_abUsed, 0, sizeof m_abUsed);
    std::memset(m_abButtons, 0, sizeof m_abButtons);
    std::memset(m_abSlotStates, 0, sizeof m_abSlotStates);
    for (std::string& s : m_asDates) s.clear();
    for (std::string& s : m_asNames) s.clear();
    m_nSelected = 0;
    m_sEnteredName.clear();
    // In the button bytes 0 is off, 1 lit and 2 disabled. This has to follow the memset above, or
    // save and load would be enabled again in a network game.
    if (Network()) m_abButtons[0] = m_abButtons[1] = 2;
    m_bWaveVolume = MixerGetWaveVolume();
    m_bCdVolume = MixerGetCdVolume();
    if (screen) {
        screen->m_bWaveMute = MixerGetWaveMute();
        screen->m_bCdMute = MixerGetCdMute();
    }
}

// Can be called repeatedly: each pointer and index is reset once released. The name field is
// destroyed through its window index, so its pointer is only cleared here and must not be deleted
// as well.
void CSaveSlotPanel::Free() {
    for (CTextLabel*& l : m_apSlotNames) delete l, l = nullptr;
    for (CTextLabel*& l : m_apSlotDates) delete l, l = nullptr;
    for (CTextLabel*& l : m_apOptionLines) delete l, l = nullptr;
    delete m_pSelectedName;
    m_pSelectedName = nullptr;
    m_sEnteredName.clear();
    if (m_pScreen) CloseBox(m_pScreen->m_nSaveQuestionBox);
    if (m_nNameField >= 0) DestroyWindowAt(m_nNameField);
    m_nNameField = -1;
    m_pNameField = nullptr;
}

void CSaveSlotPanel::RestoreSurfaces() {
    for (int k = 0; k < kSlots; ++k) {
        if (m_apSlotNames[k]) m_apSlotNames[k]->Redraw();
        if (m_apSlotDates[k]) m_apSlotDates[k]->Redraw();
    }
    if (m_pSelectedName) m_pSelectedName->Redraw();
}

// Rebuilds the slot arrays from the folder, the first matching file of each extension filling its
// slot. It also works without a screen, when only the arrays and the load button change. In a
// network game it returns at once and leaves the arrays as they were.
void CSaveSlotPanel::ListSlots() {
    if (Network()) return;
    const ScreenLayout* t = m_pScreen ? &m_pScreen->Layout(kLayoutSaveLoad) : nullptr;
    int used = 0;
    for (int k = 1; k <= kSlots; ++k) {
        const std::string pattern = std::string(kSavedGames) + "\\*.0" + std::to_string(k);
        const std::string extension = ".0" + std::to_string(k);
        host::FileFinder finder;
        host::FindData found;
        bool any = finder.findFirst(pattern, found, 0);
        // The whole extension must match: "*.01" never takes a ".010".
        while (any) {
            const size_t dot = found.name.rfind('.');
            // Taking the last point lets names hold points themselves: "St. Louis.03" has the
            // extension ".03" and the name "St. Louis". A file that is nothing but an extension is
            // passed over, since its slot would have no name to show.
            if (dot != std::string::npos && dot > 0 && SameFile(found.name.substr(dot), extension)) break;
            any = finder.findNext(found);
        }
        const int i = k - 1;
        m_abUsed[i] = any ? 1 : 0;
        if (any) {
            m_asNames[i] = found.name.substr(0, found.name.rfind('.'));
            m_asDates[i] = host::shortDate(host::fileTimeToLocal(found.lastWriteTime));
            ++used;
        } else {
            m_asNames[i].clear();
            m_asDates[i].clear();
        }
        if (t) {
            SetItem(m_apSlotNames[i], m_pScreen, t->Text(SlotElement(k, "name")),
                    any ? m_asNames[i].c_str() : "--- Empty ---", true);
            SetItem(m_apSlotDates[i], m_pScreen, t->Text(SlotElement(k, "date")), m_asDates[i].c_str(), false);
        }
    }
    // With no saves the load button is disabled. It is set back to 0 only from the disabled state,
    // so a button that is lit because its panel is open stays lit.
    if (!used) m_abButtons[1] = 2;
    else if (m_abButtons[1] == 2) m_abButtons[1] = 0;
}

// Relies on the used marks of the last ListSlots and does not scan the folder itself.
void CSaveSlotPanel::OnOpen() {
    if (Network()) {
        m_abButtons[0] = m_abButtons[1] = 2;
    } else {
        m_abButtons[0] = 0;
        m_abButtons[1] = std::find(m_abUsed, m_abUsed + kSlots, 1) == m_abUsed + kSlots ? 2 : 0;
    }
    Deselect();
    std::memset(m_abPanels, 0, sizeof m_abPanels);
    m_bListOpen = 0;
    if (m_pScreen) {
        m_pScreen->ResetSaveLoadPanels();
        m_pScreen->m_nOptionsState = 0;
    }
    // The briefing has nothing to tell in the tutorial.
    m_abButtons[40] = g_pCity && g_pCity->m_bTutorial ? 2 : 0;
}

// Index counts from 0 and m_nSelected from 1, with 0 meaning no selection. An empty slot can be
// chosen here; it is Load that refuses it.
void CSaveSlotPanel::SelectLoadSlot(int32_t index) {
    if (index < 0 || index >= kSlots) return;
    m_nSelected = index + 1;
    if (m_pScreen) {
        m_pScreen->m_nChosenSlot = m_nSelected;
        SetItem(m_pSelectedName, m_pScreen, m_pScreen->Layout(kLayoutSaveLoad).Text("Chosen slot"),
                m_asNames[index].c_str(), false);
    }
    m_abButtons[3] = 0;
}

void CSaveSlotPanel::SelectSaveSlot(int32_t index) {
    if (index < 0 || index >= kSlots) return;
    m_nSelected = index + 1;
    m_sEnteredName = m_abUsed[index] ? m_asNames[index] : std::string();
    // An empty slot has no name yet, so the confirm button stays disabled until OnNameEntered
    // receives one. A used slot offers its old name and can be confirmed at once.
    m_abButtons[3] = m_abUsed[index] ? 0 : 2;
    if (!m_pScreen) return;
    m_pScreen->m_nChosenSlot = m_nSelected;
    SetItem(m_pSelectedName, m_pScreen, m_pScreen->Layout(kLayoutSaveLoad).Text("Chosen slot"),
            m_sEnteredName.c_str(), false);
    // The field is made once and reused when another slot is picked, with only its text replaced.
    // Deselect destroys it. The index is kept next to the pointer because windows are destroyed by
    // index.
    if (!m_pNameField) {
        m_pNameField = m_pScreen->CreateTextField(m_pScreen->Layout(kLayoutSaveLoad).Field("Save name"));
        m_nNameField = m_pNameField ? FindWindowIndex(m_pNameField) : -1;
        // The name becomes the file's name: the field takes no character the file name refuses.
        if (m_pNameField) m_pNameField->SetCharTest(&CSaveSlotPanel::IsSafeNameChar);
    }
    if (m_pNameField) {
        m_pNameField->SetText(m_sEnteredName.c_str());
        m_pNameField->TakeFocus();
    }
}

void CSaveSlotPanel::Deselect() {
    // With nothing selected the index would be -1, hence the test.
    if (m_nSelected > 0) m_abSlotStates[m_nSelected - 1] = 0;
    m_nSelected = 0;
    if (m_pScreen) m_pScreen->m_nChosenSlot = 0;
    if (m_nNameField >= 0) DestroyWindowAt(m_nNameField);
    m_nNameField = -1;
    m_pNameField = nullptr;
}

void CSaveSlotPanel::OnNameEntered(const char* text) {
    const std::string s = text ? text : "";
    // A name of spaces alone counts as no name. Other names are kept as typed, and Save strips the
    // spaces at the end.
    if (s.find_first_not_of(' ') == std::string::npos) {
        m_sEnteredName.clear();
        m_abButtons[3] = 2;
        return;
    }
    m_sEnteredName = s;
    m_abButtons[3] = 0;
}

// Save and load ------------------------------------------------------------------------------

int CSaveSlotPanel::Save() {
    const char* folder = Network() ? kNetSavedGames : kSavedGames;
    const int s = m_nSelected;
    std::string name = m_sEnteredName;
    // When nothing but spaces is left, find_last_not_of gives npos, which plus one wraps to 0, so
    // the whole name is erased and then refused as empty.
    name.erase(name.find_last_not_of(' ') + 1);
    char path[260];
    const int named = SlotPath(path, sizeof path, folder, name.c_str(), s);
    // The old file's path must be worked out before Deselect and ListSlots change the selection
    // and the names. It is needed when the slot is saved under a new name: saving "Boss" over
    // "Family" in slot 3 writes "Boss.03" and then removes "Family.03", as two files would
    // otherwise claim one slot.
    const std::string old = s >= 1 && s <= kSlots && m_abUsed[s - 1] ? ListedPath(folder, m_asNames[s - 1], s) : "";
    Deselect();
    int ok = 0;
    if (named) {
        MakeSaveFolder(folder);
        ok = WriteThroughTemporary(path, s_pWriter ? s_pWriter : SaveCity);
        // The slot keeps one file: its old one goes once the new one is there.
        if (ok && !old.empty() && !SameFile(old, path)) host::deleteFile(old);
    }
    // Run after a failure too, so that the list shows what is really in the folder.
    ListSlots();
    HoverHelp(1);
    // A name the file name refuses is no disk trouble: the player is told what to change.
    if (!CSaveSlotPanel::IsSafeName(name.c_str()))
        OpenBox(m_pScreen, "The game was not saved: a saved game's name cannot end with a point or hold two points in a row.",
                9000);
    else if (!ok)
        OpenBox(m_pScreen, "There was a problem saving the game, please make sure you have enough disk space.", 9000);
    return ok;
}

// Returns 0 without touching the game when no used slot is selected, there is no city or the file
// cannot be read as a chunk file. Past that point the running world is given up, and a failed load
// has to put another in its place.
int CSaveSlotPanel::Load() {
    const int s = m_nSelected;
    if (s < 1 || s > kSlots || !m_abUsed[s - 1] || !g_pCity) return 0;
    const std::string path = ListedPath(kSavedGames, m_asNames[s - 1], s);
    Deselect();
    // A file that is not a saved game at all leaves the game in play as it is.
    {
        // The probe lives in its own block, so it is gone before the city opens the same file.
        // Load takes a writable buffer, hence the copy of the path.
        CChunkFile probe;
        std::string name = path;
        if (!probe.Load(name.data(), 0)) {
            ShowLoadResult("The save game file is corrupt. Please quit Quellatro and start again.", 9000);
            return 0;
        }
    }
    CConstructionSound sound;
    sound.Load();
    // The panels let go of their content before the world under them is replaced, and ReopenPanels
    // fills them again once a loaded or restored world stands.
    if (m_pScreen) m_pScreen->FreeContent();
    StopMusic();
    sound.Start();
    SessionTrace("CConstructionSound started");
    const int ok = g_pCity->Load(path.c_str());
    if (ok) {
        ShowLoadResult("Game loaded successfully.", 0);
    } else {
        ShowLoadResult("The save game file is corrupt. Please quit Quellatro and start again.", 9000);
        if (m_pScreen) m_pScreen->FreeContent();
        // A load that fails midway may leave the city half overwritten, so play cannot go on with
        // it; the session's starting world is built instead.
        RestoreStart();
    }
    if (m_pScreen) m_pScreen->ReopenPanels();
    sound.Stop();
    SessionTrace("CConstructionSound stopped");
    StartMusic();
    HoverHelp(1);
    return ok;
}

// The load's box is the screen's refresh box: its answer closes it and lists the slots again.
// A box the screen does not know would stay open for good, and being modal, hold every window.
void CSaveSlotPanel::ShowLoadResult(const char* text, int buttonSet) {
    if (!m_pScreen) {
        OpenBox(nullptr, text, buttonSet, true);
        return;
    }
    // The previous box is closed first, since its index is about to be overwritten and it could
    // not be closed afterwards.
    CloseBox(m_pScreen->m_nRefreshBox);
    m_pScreen->m_nRefreshBox = OpenBox(m_pScreen, text, buttonSet, true);
}

int CSaveSlotPanel::RestoreStart() {
    city* c = g_pCity;
    if (!c) return 0;
    // Where the session began, as its start recorded it: the set-up has been rewritten by
    // every game loaded since. A start that can no longer be read leaves a new city.
    const SessionStartRecord& start = g_SessionStart;
    // Only these starts have a file to go back to. For other starts, an empty file name or a file
    // that fails to build, the world comes from MakeNewCity, whose result is then returned.
    const bool fromFile = start.m_bWorldFile || start.m_Kind == kGameTutorial || start.m_Kind == kGameSaved;
    if (fromFile && !start.m_FileName.empty() && BuildStartWorld(*c)) return 1;
    return MakeNewCity(*c);
}

// Returns 1 when the game may go on, which includes the cases where no save is wanted, and 0 only
// when the write failed. The "Saving game." box is closed on each path that returns 1; on failure
// ShowSaveError puts its own box in that place.
int CSaveSlotPanel::WeeklySave() {
    // The tutorial, and a network game told not to, keep no weekly saves.
    if ((g_pCity && g_pCity->m_bTutorial) || (Network() && g_pNetSession->m_bSuppressWeeklySave)) {
        if (m_pScreen) CloseBox(m_pScreen->m_nSavingBox);
        return 1;
    }
    if (!s_pWriter) {
        if (m_pScreen) CloseBox(m_pScreen->m_nSavingBox);
        return 1;
    }
    const int network = Network();
    const int week = g_pCity ? g_pCity->m_WeekNumber : 0;
    const std::string player = network ? g_pNetSession->GetSessionName() : std::string();
    char name[260];
    WeeklySaveName(name, sizeof name, week, network, player.c_str());
    MakeSaveFolder(network ? kNetSavedGames : kSavedGames);
    const int ok = WriteThroughTemporary(name, s_pWriter);
    HOST_LOG("session", Debug, "weekly save %s %s", name, ok ? "written" : "failed");
    if (ok) {
        // What the new file replaces goes only now that it is written.
        if (network) {
            char stale[260];
            // The network folder is not listed, so the file to drop is found by its name: two
            // weeks back has the same extension. In week 4, "Week 5.011" has just been written and
            // "Week 3.011" goes. Weeks 0 and 1 have no such predecessor.
            WeeklySaveName(stale, sizeof stale, week - 2, network, player.c_str());
            if (week >= 2) host::deleteFile(stale);
        } else {
            const int slot = week % 2 == 0 ? 11 : 12;
            // In a single game the slot list knows the earlier file, whatever its name. It still
            // describes the folder before this save, which is why ListSlots runs only after the
            // deletion.
            if (m_abUsed[slot - 1]) {
                const std::string old = ListedPath(kSavedGames, m_asNames[slot - 1], slot);
                if (!SameFile(old, name)) host::deleteFile(old);
            }
            ListSlots();
        }
        if (m_pScreen) CloseBox(m_pScreen->m_nSavingBox);
        return 1;
    }
    ShowSaveError();
    return 0;
}

void CSaveSlotPanel::ShowSaving() {
    if (!m_pScreen) return;
    CloseBox(m_pScreen->m_nSavingBox);
    m_pScreen->m_nSavingBox = OpenBox(m_pScreen, "Saving game.", 9003);
}

void CSaveSlotPanel::ShowSaveError() {
    if (!m_pScreen) {
        g_LastMessage = "There was an error saving the game. Please check that you have sufficient disk space.";
        return;
    }
    CloseBox(m_pScreen->m_nSavingBox);
    // The error takes over the index of the saving box, so one field serves both and a later
    // ShowSaving or weekly save closes it.
    m_pScreen->m_nSavingBox = OpenBox(
        m_pScreen, "There was an error saving the game. Please check that you have sufficient disk space.", 0);
}

// New city, restart and quit -------------------------------------------------------------------

void CSaveSlotPanel::NewCity() {
    // Only puts up the notice. The city is exchanged in ReplaceCity, which closes the notice box
    // when it is done.
    if (m_pScreen) m_pScreen->ShowWaitNotice("Generating new city. Please wait.....", 9);
}

void CSaveSlotPanel::RestartCity() {
    if (m_pScreen) m_pScreen->ShowWaitNotice("Regenerating city. Please wait.....", 7);
}

// Does the work behind both notices: a restart repeats the city from its recorded seed, or a
// scenario from its starting world, while a new city goes on from the current random state. The
// order matters: seed first, then free the panels, build, and reopen them on the new world.
void CSaveSlotPanel::ReplaceCity(bool restart) {
    city* c = g_pCity;
    if (!c) return;
    CConstructionSound sound;
    sound.Load();
    sound.Start();
    // A scenario has no other city to go to: a new city ends the game instead.
    if (!restart && c->m_pScenarioText) {
        sound.Stop();
        if (g_pDisplayDevice) g_pDisplayDevice->FadeOut(5);
        c->m_GameOver = c->m_bTutorial ? 6 : 1;
        return;
    }
    // The same seed builds the same city again.
    if (restart) GameRandomSeed(c->m_InitialSeed);
    if (m_pScreen) m_pScreen->FreeContent();
    StopMusic();
    if (restart && c->m_pScenarioText) RestoreStart();
    else MakeNewCity(*c);
    if (m_pScreen) m_pScreen->ReopenPanels();
    StartMusic();
    sound.Stop();
    if (m_pScreen) {
        m_pScreen->m_nOptionsState = 0;
        CloseBox(m_pScreen->m_nNoticeBox);
        m_pScreen->SetPanelMode(11, 11);
    }
}

void CSaveSlotPanel::Quit() {
    if (m_pScreen) m_pScreen->QuitConfirmed();
}

// Volumes and music -----------------------------------------------------------------------------

void CSaveSlotPanel::ShowVolumes() {
    const int32_t L = m_pScreen ? m_pScreen->SliderTrackHeight() : 100;
    // The slider counts from the top, so louder means a smaller position: with a track of 100,
    // volume 128 gives 100 - 50 = 50 and volume 0 gives 100, the bottom.
    m_anSliders[0] = L - (m_bWaveVolume * L / 256);
    m_anSliders[1] = L - (m_bCdVolume * L / 256);
}

void CSaveSlotPanel::ApplyVolumes() {
    const int32_t L = m_pScreen ? m_pScreen->SliderTrackHeight() : 100;
    auto volume = [L](int32_t position) {
        // The inverse of ShowVolumes. At the top, (100 - 0) * 256 / 100 is 256, one more than a
        // byte holds; without the clamp the cast would turn full volume into silence. The track
        // height must not be 0, as it is the divisor.
        return static_cast<uint8_t>(std::clamp((L - position) * 256 / L, 0, 255));
    };
    m_bWaveVolume = volume(m_anSliders[0]);
    m_bCdVolume = volume(m_anSliders[1]);
    MixerSetWaveVolume(m_bWaveVolume);
    MixerSetCdVolume(m_bCdVolume);
}

void CSaveSlotPanel::ShowMusicOptions() {
    CCDPlayer* cd = g_pCDPlayer;
    CGameScreen* s = m_pScreen;
    if (!cd || !s) return;
    // When both ambient switches are on the play modes have no effect to choose, so their buttons
    // are disabled. The modes are still copied to the screen, so applying the page unchanged keeps
    // them.
    const bool bothAmbient = cd->m_GameAmbient && cd->m_InterfaceAmbient;
    const uint8_t modes[3] = {cd->m_RandomPlay, cd->m_ContPlay, cd->m_RepeatPlay};
    for (int i = 0; i < 3; ++i) {
        s->m_abMusicChoice[i] = modes[i] ? 1 : 0;
        m_abButtons[28 + i] = bothAmbient ? 2 : (modes[i] ? 1 : 0);
    }
    s->m_abMusicSwitch[0] = cd->m_GameAmbient ? 1 : 0;
    s->m_abMusicSwitch[1] = cd->m_InterfaceAmbient ? 1 : 0;
    m_abButtons[31] = s->m_abMusicSwitch[0];
    m_abButtons[32] = s->m_abMusicSwitch[1];
    const ScreenLayout& t = s->Layout(kLayoutSaveLoad);
    for (int k = 0; k < 4; ++k) {
        delete m_apOptionLines[k];
        m_apOptionLines[k] = nullptr;
        char text[16];
        std::snprintf(text, sizeof text, "Selection %i", k + 1);
        SetItem(m_apOptionLines[k], s, t.Text("Option line " + std::to_string(k + 1)), text, false);
        // The four selections stand for tracks 2 to 5, so line k is lit when the current track is
        // k + 2.
        m_abOptionStates[k] = cd->m_CurrentTrack == k + 2 ? 1 : 0;
    }
    s->m_nMusicTrack = cd->m_CurrentTrack;
}

void CSaveSlotPanel::ApplyMusicOptions() {
    CCDPlayer* cd = g_pCDPlayer;
    CGameScreen* s = m_pScreen;
    if (!cd || !s) return;
    // Held to the end, so that the settings, the track and the restart of play change as one step
    // for other threads that take the player's lock.
    host::CriticalSectionLock hold(cd->GetLock());
    // Read before the settings are overwritten, because the track step below has to know whether
    // the switch changed.
    const uint8_t wasInterfaceAmbient = cd->m_InterfaceAmbient;
    // 1. The settings; one play mode stays on unless both ambient switches are.
    cd->m_RandomPlay = s->m_abMusicChoice[0] == 1;
    cd->m_ContPlay = s->m_abMusicChoice[1] == 1;
    cd->m_RepeatPlay = s->m_abMusicChoice[2] == 1;
    cd->m_GameAmbient = s->m_abMusicSwitch[0] == 1;
    cd->m_InterfaceAmbient = s->m_abMusicSwitch[1] == 1;
    if (!(cd->m_GameAmbient && cd->m_InterfaceAmbient) && !cd->m_RandomPlay && !cd->m_ContPlay && !cd->m_RepeatPlay)
        cd->m_ContPlay = 1;
    // 2. The registry.
    RegistryWriteDword(kQuellatroKey, "RandomPlay", cd->m_RandomPlay);
    RegistryWriteDword(kQuellatroKey, "ContPlay", cd->m_ContPlay);
    RegistryWriteDword(kQuellatroKey, "RepeatPlay", cd->m_RepeatPlay);
    RegistryWriteDword(kQuellatroKey, "GameAmbient", cd->m_GameAmbient);
    RegistryWriteDword(kQuellatroKey, "InterfaceAmbient", cd->m_InterfaceAmbient);
    RegistryWriteDword(kQuellatroKey, "CurrentTrack", static_cast<uint32_t>(cd->m_CurrentTrack));
    RegistryWriteDword(kQuellatroKey, "RepeatTrack", static_cast<uint32_t>(cd->m_RepeatTrack));
    // 3. The track.
    const int32_t chosen = s->m_nMusicTrack;
    // Play restarts only when something audible changed: the interface switch went on or off, or,
    // with it off, another track was chosen. Applying an unchanged page lets the music run on.
    if (!cd->m_InterfaceAmbient) {
        if (wasInterfaceAmbient) {
            PlayNextTrackForLayer();
        } else if (chosen != cd->Track()) {
            // In repeat mode the chosen track is stored as it is. Otherwise the one before it is
            // stored, so that stepping on by one arrives at the choice: for track 4,
            // m_CurrentTrack becomes 3.
            if (cd->m_RepeatPlay) cd->m_RepeatTrack = chosen;
            else cd->m_CurrentTrack = chosen - 1;
            PlayNextTrackForLayer();
        }
    } else if (!wasInterfaceAmbient) {
        PlayNextTrackForLayer();
    }
    // 4. The buttons again; a chosen selection is shown and repeated.
    ShowMusicOptions();
    // ShowMusicOptions has just set the selection from m_CurrentTrack, which may be the track
    // before the chosen one, and has overwritten m_nMusicTrack. The local copy still holds the
    // choice, so the right line is lit again: track 3 lights the second.
    if (chosen >= 2 && chosen <= 5) {
        for (int k = 0; k < 4; ++k) m_abOptionStates[k] = k + 2 == chosen ? 1 : 0;
        cd->m_RepeatTrack = chosen;
    }
}

// The briefing -------------------------------------------------------------------------------------

std::string CSaveSlotPanel::BriefingText() {
    city* c = g_pCity;
    if (!c) return std::string();
    // The pages start from the latest history row, whether or not the report panel was open.
    CWeekReportPanel own_pages;
    CWeekReportPanel& report = m_pScreen ? m_pScreen->m_WeekReport : own_pages;
    const CGangLeader* own = c->m_pPlayerGang;
    if (g_pLastWeekReport) report.FillPages(*g_pLastWeekReport, own ? own->m_GangNumber : 0);
    std::string text;
    char line[256];
    int page = -1;
    bool percent = false;
    switch (c->m_GoalType) {
        case 0:
            text = c->m_pScenarioText ? "Scenarios\n\n" : "You are playing a normal, full length game.\n\n";
            text += "Current power ratings:\n\n";
            page = 0, percent = true;
            break;
        case 1:
            std::snprintf(line, sizeof line, "The first player to control %i blocks is the winner.\n\n",
                          static_cast<int>(c->m_GoalBlocks));
            text = line;
            text += "Current territory:\n\n";
            page = 2;
            break;
        case 2: {
            int32_t size = 0;
            // Called twice: with no buffer it only reports the size needed, and the second call
            // fills a buffer of that size.
            FormatMoney(nullptr, c->m_GoalAssets, &size);
            std::vector<char> money(static_cast<size_t>(size), '\0');
            FormatMoney(money.data(), c->m_GoalAssets, &size);
            std::snprintf(line, sizeof line, "The first player to possess %s in assets is the winner.\n\n", money.data());
            text = line;
            text += "Current wealth:\n\n";
            page = 1;
            break;
        }
        case 3:
            std::snprintf(line, sizeof line, "The most powerful player at the end of %i weeks is the winner.\n\n",
                          static_cast<int>(c->m_GoalWeeks));
            text = line;
            text += "Current power ratings:\n\n";
            page = 0, percent = true;
            break;
        default:
            break;
    }
    if (page >= 0) {
        struct Row {
            int gang;
            int32_t value;
        };
        std::vector<Row> rows;
        // With no week recorded yet this is -1, and the rows below show 0 rather than reading
        // before the first column.
        const int latest = report.m_nWeeks - 1;
        for (int g = 0; g < 4; ++g) {
            CGangLeader* leader = c->GetGangLeader(g);
            if (!leader || leader->GetStatus() == 2) continue;
            rows.push_back({g, latest >= 0 ? report.Value(page, g, latest) : 0});
        }
        // The highest value comes first, and a stable sort keeps gangs with equal values in gang
        // order, so the list does not change between openings.
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.value > b.value; });
        for (const Row& r : rows) {
            // Not null here, since only gangs with a leader were given a row.
            CGangLeader* leader = c->GetGangLeader(r.gang);
            text += '\x02';
            // The mask keeps the colour between 0 and 3, and so the lookup within the palette's
            // first four entries.
            text += static_cast<char>(CWeekReportPanel::kGangPalette[leader->GetColour() & 3]);
            // The 16-byte buffers cut first name and surname to 15 characters each, which bounds
            // the width of a row.
            char first[16], surname[16];
            std::snprintf(first, sizeof first, "%s", leader->GetFirstName());
            std::snprintf(surname, sizeof surname, "%s", leader->GetSurname());
            std::snprintf(line, sizeof line, "%s \"%s\" %s", first, leader->GetNickname(), surname);
            text += line;
            text.append(14, '\x01');
            std::snprintf(line, sizeof line, ": %i%s\n", static_cast<int>(r.value), percent ? "%" : "");
            text += line;
        }
    }
    if (c->m_pScenarioText) {
        text += "\x02\x01\n";
        text += c->m_pScenarioText;
    }
    return text;
}

void CSaveSlotPanel::ShowBriefing(int32_t boxIndex) {
    if (!m_pScreen) return;
    const std::string text = BriefingText();
    g_LastMessage = text;
    // A window of another class gives null from dynamic_cast and is left alone, though LastMessage
    // already has the text.
    if (auto* box = dynamic_cast<CMessageBox*>(GetWindowAt(boxIndex))) box->SetMessage(text.c_str(), nullptr, 0, m_pScreen);
}

// The management screen's names for these operations ---------------------------------------------

int32_t CGameScreen::SlotHoldsGame(int32_t slot) { return slot >= 0 && slot < 12 && m_SaveSlots.m_abUsed[slot]; }
std::string CGameScreen::SlotName(int32_t slot) {
    return SlotHoldsGame(slot) ? m_SaveSlots.m_asNames[slot] : std::string();
}
void CGameScreen::ChooseLoadSlot(int32_t slot) { m_SaveSlots.SelectLoadSlot(slot); }
void CGameScreen::ChooseSaveSlot(int32_t slot) { m_SaveSlots.SelectSaveSlot(slot); }
void CGameScreen::LoadChosenGame() { m_SaveSlots.Load(); }
void CGameScreen::SaveChosenGame() { m_SaveSlots.Save(); }
void CGameScreen::RegenerateCity() { m_SaveSlots.RegenerateCity(); }
void CGameScreen::BuildNewCity() { m_SaveSlots.BuildNewCity(); }
// Closes the panels on the page without leaving it. OnOpen calls it too, so it must not call
// OnOpen in turn.
void CGameScreen::ResetSaveLoadPanels() {
    CSaveSlotPanel& s = m_SaveSlots;
    s.m_abPanels[0] = s.m_abPanels[1] = s.m_abPanels[2] = 0;
    m_bOptionsPanelOpen = 0;
    s.m_bListOpen = 0;
    // The buttons of the panels just closed show off again; a disabled one stays so, and a
    // network game has no save or load.
    for (int command : {100, 101, 105, 124, 127, 140}) {
        uint8_t& b = s.m_abButtons[command - 100];
        if (b != 2) b = 0;
    }
    if (Network()) s.m_abButtons[0] = s.m_abButtons[1] = 2;
    s.Deselect();
}
void CGameScreen::ShowVolumeSliders() { m_SaveSlots.ShowVolumes(); }
void CGameScreen::ShowMusicOptions() { m_SaveSlots.ShowMusicOptions(); }
void CGameScreen::ApplyMusicOptions() { m_SaveSlots.ApplyMusicOptions(); }
void CGameScreen::ApplyVolumeSliders() { m_SaveSlots.ApplyVolumes(); }
void CGameScreen::FillObjectivesBox() { m_SaveSlots.ShowBriefing(m_nObjectivesBox); }
// Only moves the page to state 5; the file itself is written by SaveChosenGame.
void CGameScreen::StartSaving() { m_nOptionsState = 5; }
// State 1 moves on to 2, and other states go through StartSaving to 5. Nothing is loaded or saved
// in this call.
void CGameScreen::ConfirmLoadOrSave() {
    if (m_nOptionsState == 1) m_nOptionsState = 2;
    else StartSaving();
}
void CGameScreen::CloseSaveLoadQuestion() {}
// Deselect drops the chosen slot together with the field, so a save still to be made must have
// read its selection before this is called.
void CGameScreen::CloseSaveNameField() { m_SaveSlots.Deselect(); }
