// The saved games the load pages list: twelve single-player slots under "Saved Games" (slot 12
// the weekly auto-save) and every .011 and .012 file under "Multiplayer Saved Games", with
// their names, dates and the description of the options each one was saved with.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#include "foundation/chunk_file.h"
#include "frontend/front_end.h"
#include "host/controls.h"
#include "host/dialog.h"
#include "host/files.h"

namespace {

constexpr const char* kSavedGames = "Saved Games";
constexpr const char* kMultiplayerSavedGames = "Multiplayer Saved Games";
// The chunk a saved game keeps its options in.
constexpr uint8_t kOptionsChunk = 25;
// Date texts and list lines are held in 100-character buffers.
constexpr size_t kTextRoom = 99;

std::string FolderFile(const char* folder, const std::string& file) { return std::string(folder) + "\\" + file; }

// StripExtension works in place by writing a zero over the dot, which does not change the string's
// own length. The resize cuts it there; without it the hidden zero and the extension would stay
// part of the name.
std::string NameOf(const std::string& fileName) {
    std::string name = fileName;
    StripExtension(name.data());
    name.resize(std::strlen(name.c_str()));
    return name;
}

std::string DateOf(const host::SystemTime& t) { return host::shortDate(t).substr(0, kTextRoom); }

// The date comes first and snprintf cuts the line at 99 characters, so a long name loses its end
// and the date is kept.
std::string ListLine(const CFrontEnd::SavedGame& game) {
    char line[kTextRoom + 1];
    std::snprintf(line, sizeof line, "[%s] - %s", game.m_Date.c_str(), game.m_Name.c_str());
    return line;
}

// The searches take every entry of the folder, as FindFirstFile does: a name opening with a
// dot is a saved game like any other.
bool FindFirst(host::FileFinder& finder, const std::string& pattern, host::FindData& found) {
    return finder.findFirst(pattern, found, host::kFindAll);
}

// The message carries a bare pointer to the text, so line has to live until sendMessage returns; a
// temporary from ListLine does.
void AddLine(host::Window* listBox, const std::string& line) {
    host::sendMessage(*listBox, host::msg::kLbAddString, 0, reinterpret_cast<intptr_t>(line.c_str()));
}

// Reads a saved game's 40 option bytes into options; false (options unchanged) when the file
// cannot be read or holds no whole options chunk.
bool ReadSavedOptions(const std::string& path, GameOptions& options) {
    // The wait cursor is set back to the arrow before the result is looked at, so a failed read
    // restores it too.
    host::setCursor(host::CursorShape::Wait);
    CChunkFile file;
    // Load is handed a writable character pointer, so it gets a copy and the caller's path stays
    // const.
    std::string name = path;
    uint8_t bytes[kGameOptionsSize];
    // The steps run left to right and stop at the first failure. The result of Seek is ignored by
    // the comma, and Read alone decides the last step.
    const bool read = file.Load(name.data(), 0) && file.SelectChunk(kOptionsChunk) &&
                      (file.Seek(0), file.Read(bytes, kGameOptionsSize) != 0);
    host::setCursor(host::CursorShape::Arrow);
    // The bytes are decoded only after a full success, which is what leaves options unchanged on
    // failure.
    if (read) ReadGameOptions(bytes, options);
    return read;
}

// Only the goal that belongs to the game type is mentioned. Types outside 0-3, such as the 4 set
// for a multiplayer scenario, leave the sentence empty, so the text opens with a line break:
// economy 1 and opponents 3 then give "\nEconomy=Normal\nOpponents=Random".
std::string DescribeOptions(const GameOptions& o) {
    char sentence[256] = "";
    switch (o.m_GameType) {
        case 0:
            std::snprintf(sentence, sizeof sentence, "Normal length game.");
            break;
        case 1:
            std::snprintf(sentence, sizeof sentence,
                          "Short game. The winner will be the first Gang Leader to control %i blocks.",
                          o.m_TerritoryGoal);
            break;
        case 2:
            std::snprintf(sentence, sizeof sentence,
                          "Short game. The winner will be the first Gang Leader to possess %s of assets.",
                          MoneyText(o.m_WealthGoal).c_str());
            break;
        case 3:
            std::snprintf(sentence, sizeof sentence,
                          "Short game. The winner will be the most powerful Gang Leader after %i game weeks.",
                          o.m_PowerGoal);
            break;
        default:
            break;
    }
    // Every economy above 1 reads as "Strong", and every opponents value above 2 as "Random", so
    // out-of-range bytes still get a word.
    const char* economy = o.m_Economy == 0 ? "Weak" : o.m_Economy == 1 ? "Normal" : "Strong";
    const char* opponents = o.m_Opponents == 0   ? "Passive"
                            : o.m_Opponents == 1 ? "Normal"
                            : o.m_Opponents == 2 ? "Aggressive"
                                                 : "Random";
    return std::string(sentence) + "\nEconomy=" + economy + "\nOpponents=" + opponents;
}

}  // namespace

// The fields are compared from year down to second and the first difference decides: 1 when a is
// later, -1 when b is. Fractions of a second are not looked at, so two saves within one second
// compare equal.
int32_t CompareSaveTimes(const host::SystemTime& a, const host::SystemTime& b) {
    const uint16_t left[] = {a.year, a.month, a.day, a.hour, a.minute, a.second};
    const uint16_t right[] = {b.year, b.month, b.day, b.hour, b.minute, b.second};
    for (size_t i = 0; i < std::size(left); ++i)
        if (left[i] != right[i]) return left[i] > right[i] ? 1 : -1;
    return 0;
}

void StripExtension(char* text) {
    if (!text || !*text) return;
    // The search starts at the second character, so a leading dot is never taken for an extension:
    // ".011" stays whole, "Night.011" becomes "Night" and "a.b.012" becomes "a.b".
    char* dot = std::strrchr(text + 1, '.');
    if (dot) *dot = 0;
}

// m_SlotPresent is indexed by slot, while m_SavedGames is packed without gaps in slot order. With
// files only in slots 3 and 12, they sit at positions 0 and 1, and m_AutoSavePosition is 1. The
// list box rows follow the packed positions, not the slot numbers.
void CFrontEnd::ScanSavedGames() {
    m_SlotPresent.fill(0);
    m_SavedGameCount = 0;
    m_AutoSavePresent = 0;
    for (int slot = 1; slot <= 12; ++slot) {
        char pattern[64];
        // The slot number is not padded: slot 1 searches for "*.01" and slot 12 for "*.012".
        std::snprintf(pattern, sizeof pattern, "%s\\*.0%i", kSavedGames, slot);
        host::FileFinder finder;
        host::FindData found;
        // Only the first file of a slot counts.
        if (!FindFirst(finder, pattern, found)) continue;
        SavedGame& game = m_SavedGames[static_cast<size_t>(m_SavedGameCount)];
        game.m_FileName = found.name;
        game.m_Name = NameOf(found.name);
        game.m_Date = DateOf(host::fileTimeToLocal(found.lastWriteTime));
        m_SlotPresent[static_cast<size_t>(slot - 1)] = 1;
        if (slot == 12) {
            m_AutoSavePresent = 1;
            // This position is not reset by a scan, so it means something only while
            // m_AutoSavePresent is 1.
            m_AutoSavePosition = m_SavedGameCount;
        }
        ++m_SavedGameCount;
    }
}

void CFrontEnd::ScanMultiplayerSavedGames() {
    const char* patterns[] = {"*.011", "*.012"};
    // The first pass only counts. The second stops at that count, so files that appear between the
    // passes cannot make the list longer than it.
    size_t count = 0;
    for (const char* p : patterns) {
        host::FileFinder finder;
        host::FindData found;
        for (bool more = FindFirst(finder, FolderFile(kMultiplayerSavedGames, p), found); more;
             more = finder.findNext(found))
            ++count;
    }
    m_MultiplayerSavedGames.clear();
    for (const char* p : patterns) {
        host::FileFinder finder;
        host::FindData found;
        for (bool more = FindFirst(finder, FolderFile(kMultiplayerSavedGames, p), found);
             more && m_MultiplayerSavedGames.size() < count; more = finder.findNext(found)) {
            SavedGame game;
            game.m_FileName = found.name;
            game.m_Name = NameOf(found.name);
            // The full time is kept beside the date text because the ordering below needs the
            // hours, minutes and seconds.
            game.m_Time = host::fileTimeToLocal(found.lastWriteTime);
            game.m_Date = DateOf(game.m_Time);
            m_MultiplayerSavedGames.push_back(std::move(game));
        }
    }
    // Newest first; equal times keep their order of finding.
    std::vector<SavedGame>& games = m_MultiplayerSavedGames;
    for (size_t k = 0; k < games.size(); ++k)
        for (size_t j = k + 1; j < games.size(); ++j)
            if (CompareSaveTimes(games[k].m_Time, games[j].m_Time) < 0) std::swap(games[k], games[j]);
}

// Adds to whatever the list box already holds, unlike the multiplayer version, which empties it
// first; it therefore expects a fresh list box.
void CFrontEnd::FillSavedGameList(host::Window* listBox) {
    if (!listBox) return;
    for (int32_t p = 0; p < m_SavedGameCount; ++p) AddLine(listBox, ListLine(m_SavedGames[static_cast<size_t>(p)]));
}

void CFrontEnd::FillMultiplayerSavedGameList(host::Window* listBox) {
    if (!listBox) return;
    host::sendMessage(*listBox, host::msg::kLbResetContent, 0, 0);
    for (const SavedGame& game : m_MultiplayerSavedGames) AddLine(listBox, ListLine(game));
}

void CFrontEnd::DescribeSavedGame(int32_t position, std::string& text) {
    text.clear();
    if (position < 0 || position >= m_SavedGameCount) return;
    // The saved options are read straight into m_Options, so describing a game also replaces the
    // current single-player options. If the read fails, the options stay and the text stays empty.
    if (ReadSavedOptions(FolderFile(kSavedGames, m_SavedGames[static_cast<size_t>(position)].m_FileName), m_Options))
        text = DescribeOptions(m_Options);
}

// Here position indexes the sorted list from the last scan, and a successful read replaces
// m_MultiplayerOptions in the same way.
void CFrontEnd::DescribeMultiplayerSavedGame(int32_t position, std::string& text) {
    text.clear();
    if (position < 0 || static_cast<size_t>(position) >= m_MultiplayerSavedGames.size()) return;
    if (ReadSavedOptions(FolderFile(kMultiplayerSavedGames,
                                    m_MultiplayerSavedGames[static_cast<size_t>(position)].m_FileName),
                         m_MultiplayerOptions))
        text = DescribeOptions(m_MultiplayerOptions);
}

void CFrontEnd::DeleteMultiplayerSavedGame(host::Window* listBox) {
    if (!listBox) return;
    const intptr_t position = host::sendMessage(*listBox, host::msg::kLbGetCurSel, 0, 0);
    // An empty file name is refused, because the path would otherwise name the folder itself.
    if (position < 0 || static_cast<size_t>(position) >= m_MultiplayerSavedGames.size() ||
        m_MultiplayerSavedGames[static_cast<size_t>(position)].m_FileName.empty())
        return;
    if (host::messageBox(m_pMainWindow, "Delete?", "", host::MessageBoxButtons::YesNo) != host::MessageBoxAnswer::Yes)
        return;
    // A file that cannot be deleted stays listed.
    host::deleteFile(
        FolderFile(kMultiplayerSavedGames, m_MultiplayerSavedGames[static_cast<size_t>(position)].m_FileName));
    // Removing a file shifts the positions after it, so the list and the rows are rebuilt
    // together; a row number must keep matching its place in m_MultiplayerSavedGames.
    ScanMultiplayerSavedGames();
    FillMultiplayerSavedGameList(listBox);
}
