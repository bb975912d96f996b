/*
 * Converts player set-ups and game options between their structs and fixed byte records, and looks
 * after the heap texts a set-up holds. The write functions zero the whole record and then place
 * each field at a fixed offset; the read functions take the fields from the same offsets, so each
 * pair must change together. Numbers and names go through the four small helpers below. Range
 * limits are a separate step, ClampGameOptions, which neither reader calls.
 */
#include "frontend/game_setup.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Builds the value byte by byte, so p needs no alignment and the host's byte order does not
// matter. The top byte is widened to unsigned first, because shifting it as an int could reach the
// sign bit. Bytes 128, 2, 0, 0 give 640.
uint32_t Get32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

void Put32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

void PutName(uint8_t* p, const char (&name)[14]) {
    std::memcpy(p, name, 14);
    // The last byte is forced to zero, so at most 13 characters of a name are kept.
    p[13] = 0;
}

void GetName(const uint8_t* p, char (&name)[14]) {
    std::memcpy(name, p, 14);
    name[13] = 0;  // a name from outside ends inside its field
}

}  // namespace

// The copy constructor also runs through here, so a new field must be added to this list to be
// copied at all.
PlayerSetup& PlayerSetup::operator=(const PlayerSetup& other) {
    // Must come before FreeStrings, or a self-assignment would lose the object's own texts.
    if (this == &other) return *this;
    m_Details.FreeStrings();
    m_Details.m_Flags = other.m_Details.m_Flags;
    m_Details.m_EthnicGroup = other.m_Details.m_EthnicGroup;
    std::memcpy(m_Details.m_Spare, other.m_Details.m_Spare, sizeof m_Details.m_Spare);
    m_Details.m_Kind = other.m_Details.m_Kind;
    m_Details.m_Face = other.m_Details.m_Face;
    m_Details.m_Id = other.m_Details.m_Id;
    m_Colour = other.m_Colour;
    std::memcpy(m_FirstName, other.m_FirstName, sizeof m_FirstName);
    std::memcpy(m_SecondName, other.m_SecondName, sizeof m_SecondName);
    std::memcpy(m_NickName, other.m_NickName, sizeof m_NickName);
    m_LastMaleHead = other.m_LastMaleHead;
    m_LastFemaleHead = other.m_LastFemaleHead;
    return *this;
}

// Clearing the pointers makes a second call harmless, since free accepts null.
void GameSetup::FreeTexts() {
    std::free(m_pFileName);
    std::free(m_pDescription);
    m_pFileName = nullptr;
    m_pDescription = nullptr;
}

// The caller owns the result and must release it with free, as FreeTexts does. Returns null if the
// allocation fails.
char* GameSetup::HeapText(const std::string& text) {
    char* p = static_cast<char*>(std::malloc(text.size() + 1));
    if (p) std::memcpy(p, text.c_str(), text.size() + 1);
    return p;
}

// Releases only the texts inside the players' details; the set-up itself, its file name and its
// description stay with the caller. Null is accepted.
void GameSetup::DestroyPlayers(GameSetup* setup) {
    if (!setup) return;
    for (PlayerSetup& player : setup->m_Players) player.m_Details.FreeStrings();
}

void WritePlayerSetup(uint8_t* p, const PlayerSetup& s) {
    // Clears the bytes no field covers: 6 and 7, the text references at 20 to 31, and 75, which
    // lies between the last name (61 to 74) and the number at 76.
    std::memset(p, 0, kPlayerSetupSize);
    p[0] = s.m_Details.m_Flags;
    p[1] = s.m_Details.m_EthnicGroup;
    std::memcpy(p + 2, s.m_Details.m_Spare, 4);
    Put32(p + 8, static_cast<uint32_t>(s.m_Details.m_Kind));
    Put32(p + 12, s.m_Details.m_Face);
    Put32(p + 16, static_cast<uint32_t>(s.m_Details.m_Id));
    // 20, 24, 28: the text references, always 0 outside this machine.
    p[32] = s.m_Colour;
    PutName(p + 33, s.m_FirstName);
    PutName(p + 47, s.m_SecondName);
    PutName(p + 61, s.m_NickName);
    Put32(p + 76, static_cast<uint32_t>(s.m_LastMaleHead));
    Put32(p + 80, static_cast<uint32_t>(s.m_LastFemaleHead));
}

void ReadPlayerSetup(const uint8_t* p, PlayerSetup& s) {
    // The old texts are released first because the record brings none to replace them.
    s.m_Details.FreeStrings();
    s.m_Details.m_Flags = p[0];
    s.m_Details.m_EthnicGroup = p[1];
    std::memcpy(s.m_Details.m_Spare, p + 2, 4);
    s.m_Details.m_Kind = static_cast<int32_t>(Get32(p + 8));
    s.m_Details.m_Face = Get32(p + 12);
    s.m_Details.m_Id = static_cast<int32_t>(Get32(p + 16));
    s.m_Colour = p[32];
    GetName(p + 33, s.m_FirstName);
    GetName(p + 47, s.m_SecondName);
    GetName(p + 61, s.m_NickName);
    s.m_LastMaleHead = static_cast<int32_t>(Get32(p + 76));
    s.m_LastFemaleHead = static_cast<int32_t>(Get32(p + 80));
}

void WriteGameOptions(uint8_t* p, const GameOptions& o) {
    // Zeroes the gaps at 1 to 3, 22 to 23 and 37 to 39, so equal options always give equal bytes.
    std::memset(p, 0, kGameOptionsSize);
    p[0] = o.m_GameType;
    Put32(p + 4, static_cast<uint32_t>(o.m_TerritoryGoal));
    Put32(p + 8, static_cast<uint32_t>(o.m_WealthGoal));
    Put32(p + 12, static_cast<uint32_t>(o.m_PowerGoal));
    Put32(p + 16, static_cast<uint32_t>(o.m_ScreenRes));
    p[20] = o.m_Economy;
    p[21] = o.m_Opponents;
    Put32(p + 24, static_cast<uint32_t>(o.m_StartingMoney));
    Put32(p + 28, static_cast<uint32_t>(o.m_StartingHoods));
    Put32(p + 32, static_cast<uint32_t>(o.m_StartingBusinesses));
    p[36] = o.m_ScenarioIndex;
}

void ReadGameOptions(const uint8_t* p, GameOptions& o) {
    o.m_GameType = p[0];
    o.m_TerritoryGoal = static_cast<int32_t>(Get32(p + 4));
    o.m_WealthGoal = static_cast<int32_t>(Get32(p + 8));
    o.m_PowerGoal = static_cast<int32_t>(Get32(p + 12));
    o.m_ScreenRes = static_cast<int32_t>(Get32(p + 16));
    o.m_Economy = p[20];
    o.m_Opponents = p[21];
    o.m_StartingMoney = static_cast<int32_t>(Get32(p + 24));
    o.m_StartingHoods = static_cast<int32_t>(Get32(p + 28));
    o.m_StartingBusinesses = static_cast<int32_t>(Get32(p + 32));
    o.m_ScenarioIndex = p[36];
}

// A value outside its range moves to the nearest limit: a territory goal of 0 becomes 100 and an
// economy of 7 becomes 2. The byte fields are unsigned, so they need only an upper limit.
void ClampGameOptions(GameOptions& o) {
    o.m_GameType = std::min<uint8_t>(o.m_GameType, 4);
    o.m_TerritoryGoal = std::clamp(o.m_TerritoryGoal, 100, 500);
    o.m_WealthGoal = std::clamp(o.m_WealthGoal, 100000, 500000);
    o.m_PowerGoal = std::clamp(o.m_PowerGoal, 20, 100);
    o.m_Economy = std::min<uint8_t>(o.m_Economy, 2);
    o.m_Opponents = std::min<uint8_t>(o.m_Opponents, 3);
    o.m_StartingMoney = std::clamp(o.m_StartingMoney, 3000, 10000);
    o.m_StartingHoods = std::clamp(o.m_StartingHoods, 6, 10);
    o.m_StartingBusinesses = std::clamp(o.m_StartingBusinesses, 1, 10);
}
