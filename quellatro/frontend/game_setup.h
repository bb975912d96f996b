// What the front end hands to the session start: the kind of game, its options, the chosen
// file and the four players' set-ups.
#pragma once

#include <cstdint>

enum GameKind : int32_t {
    kGameNone = 0,
    kGameQuit = 1,
    kGameNew = 2,
    kGameSaved = 3,
    kGameScenario = 4,
    kGameOnlineService = 5,
    kGameTutorial = 6,
};

struct GameOptions {
    uint8_t m_GameType = 0;  // 0 normal, 1..3 short game to a goal, 4 multiplayer scenario
    int32_t m_TerritoryGoal = 0;
    int32_t m_WealthGoal = 0;
    int32_t m_PowerGoal = 0;
    int32_t m_ScreenRes = 640;
    uint8_t m_Economy = 1;
    uint8_t m_Opponents = 1;
    int32_t m_StartingMoney = 0;
    int32_t m_StartingHoods = 0;
    int32_t m_StartingBusinesses = 0;
    uint8_t m_ScenarioIndex = 0;
};

/// One player's set-up. The person-details part mirrors the entity's record; the front end
/// leaves its three name pointers null, so the record copies as plain data.
struct PlayerSetup {
    uint8_t m_DetailFlags = 0;  // bits 0-6 gender, bit 7 set
    uint8_t m_EthnicGroup = 0;
    int32_t m_PersonKind = 30;
    uint32_t m_Face = 0;
    int32_t m_Id = 0;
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
    char* m_pFileName = nullptr;     // heap text, or null
    char* m_pDescription = nullptr;  // heap text, or null
    PlayerSetup m_Players[4];

    /// Frees and clears the two heap texts.
    void FreeTexts();
};
