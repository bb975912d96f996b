// What the front end hands to the session start: the kind of game, its options, the chosen
// file and the four players' set-ups. The records stay plain C++; their byte forms (84 bytes of
// a player set-up, 40 of the options) are written and read field by field, little-endian, for
// the network messages, the launch data and the saved games' options.
#pragma once

#include <cstdint>
#include <string>

#include "map/entity.h"

enum GameKind : int32_t {
    kGameNone = 0,
    kGameQuit = 1,
    kGameNew = 2,
    kGameSaved = 3,
    kGameScenario = 4,
    kGameOnlineService = 5,
    kGameTutorial = 6,
};

/// A game's options.
struct GameOptions {
    uint8_t m_GameType = 0;  // 0 normal, 1 territory, 2 wealth, 3 power goal, 4 multiplayer scenario
    int32_t m_TerritoryGoal = 0;       // blocks, 100..500
    int32_t m_WealthGoal = 0;          // dollars, 100000..500000
    int32_t m_PowerGoal = 0;           // game weeks, 20..100
    int32_t m_ScreenRes = 0;           // 640, 800 or 1024
    uint8_t m_Economy = 0;             // 0 weak, 1 normal, 2 strong
    uint8_t m_Opponents = 0;           // 0 passive, 1 normal, 2 aggressive, 3 random
    int32_t m_StartingMoney = 0;       // dollars, 3000..10000
    int32_t m_StartingHoods = 0;       // 6..10
    int32_t m_StartingBusinesses = 0;  // 1..10
    uint8_t m_ScenarioIndex = 0;       // the multiplayer scenario of game type 4
};

/// One player's gang leader. The front end leaves the details' three text references null, so
/// a copy takes every other field and no texts.
struct PlayerSetup {
    PlayerSetup() = default;
    PlayerSetup(const PlayerSetup& other) { *this = other; }
    PlayerSetup& operator=(const PlayerSetup& other);

    /// Byte 0 bits 0-6 the gender (0 male, 1 female), bit 7 set; byte 1 the ethnic group; the
    /// person kind 30; the face word (head bits 0-5, hair 6-7, eyes 8-10, nose 11, mouth 12-14).
    CPersonDetails m_Details;
    uint8_t m_Colour = 0;  // 0 red, 1 green, 2 blue, 3 orange
    char m_FirstName[14] = {};
    char m_SecondName[14] = {};
    char m_NickName[14] = {};
    int32_t m_LastMaleHead = 0;
    int32_t m_LastFemaleHead = 0;
};

struct GameSetup {
    int32_t m_Kind = kGameNone;
    GameOptions m_Options;
    char* m_pFileName = nullptr;     // heap text (malloc), or null
    char* m_pDescription = nullptr;  // heap text (malloc), or null
    PlayerSetup m_Players[4];

    /// Frees and clears the two heap texts.
    void FreeTexts();
    /// A heap copy of a text (malloc), as the file name and description are held.
    static char* HeapText(const std::string& text);
    /// Frees the texts of the four players' person details.
    static void DestroyPlayers(GameSetup* setup);
};

inline constexpr uint32_t kPlayerSetupSize = 84;
inline constexpr uint32_t kGameOptionsSize = 40;

/// The 84 bytes of a player set-up; the text references are written as 0.
void WritePlayerSetup(uint8_t* p, const PlayerSetup& setup);
/// Reads 84 bytes; each name ends inside its 14 bytes, the text references stay null.
void ReadPlayerSetup(const uint8_t* p, PlayerSetup& setup);
/// The 40 bytes of a game's options, padding 0.
void WriteGameOptions(uint8_t* p, const GameOptions& options);
void ReadGameOptions(const uint8_t* p, GameOptions& options);
/// Keeps each ranged field inside its range (game type 0..4, goals, economy, opponents, money,
/// hoods, businesses); the other fields are left as they are.
void ClampGameOptions(GameOptions& options);
