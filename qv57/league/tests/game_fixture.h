// A new game on the default data set, started from the scripted start menu, for the tests of
// standings, line-ups and competitions.
#pragma once

#include <filesystem>
#include <string>

#include "platform/tests/support/skript_seams.h"
#include "league/neues_spiel.h"
#include "league/news.h"
#include "league/spieldaten.h"
#include "league/slots.h"
#include "league/aufrufe.h"
#include "platform/game_calls.h"
#include "platform/kit/dialogs.h"
#include "platform/system/memory.h"
#include "world_fixture.h"

namespace leaguetest {

class GameTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        for (int n = 0; n < 3; ++n) std::filesystem::create_directories(m_root / "save" / ("spiel" + std::to_string(n)));
        Aktueller_Slot = 0;
        Menue_Antworten = Menue_Skript{};
        // Answers an earlier test scripted and did not use would answer this test's questions.
        Dialog_Antworten = Dialog_Skript{};
        Transfer_Entscheidung_Skript.clear();
        Spieltag_Protokoll.clear();
        load();
    }
    /// A new full club game of the given managers (the first at club), seasons and difficulty.
    void newGame(int managers = 1, int seasons = 2, int difficulty = 4, int club = 5) {
        Menue_Antworten.Verein[0] = int16_t(club);
        Menue_Antworten.Einstellungen[0] = 1;
        Menue_Antworten.Einstellungen[1] = 0;
        Menue_Antworten.Einstellungen[2] = int16_t(managers - 1);
        Menue_Antworten.Einstellungen[3] = int16_t(seasons - 1);
        Menue_Antworten.Einstellungen[4] = int16_t(difficulty);
        ASSERT_FALSE(Neues_Spiel_Fragen());
        // The match days play without the scene view, whose scenes belong to the match engine.
        Einstellungen[40] = 1;
    }
    /// The news items of the ring whose text holds the heading.
    static int news_with(const char* heading) {
        int n = 0;
        for (int i = 0; i < News_Anzahl; ++i) {
            if (!News_Empfaenger(i)) continue;
            uint8_t kind;
            int32_t length, value;
            char* text = News_Datei_Lesen(i, &kind, &length, &value);
            if (!text) continue;
            n += std::string(text, size_t(length)).find(heading) != std::string::npos;
            Mem_Free(text, length);
        }
        return n;
    }
};

}  // namespace leaguetest
