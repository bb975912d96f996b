// The developer's text-width report: how wide the business names, the newspaper's headlines and
// its four names come out in the fonts the screens show them in, with "*****" where a text
// does not fit its element. Nothing in the game calls it.
#include <cstdio>
#include <string>

#include "city/city.h"
#include "city/economy.h"
#include "host/files.h"
#include "screens/game_screen.h"
#include "screens/screen_layout.h"
#include "shell/text.h"

namespace {

// Every headline the newspaper can print, as its composition reaches them.
constexpr const char* kHeadlines[] = {
    "GANGLAND BOSS ARRESTED!",
    "CITY BENEFACTOR RELEASED!",
    "MOBSTER CONVICTED!",
    "MOBSTER CASE COLLAPSES!",
    "MAYOR SLAMS THE MOB",
    "MAYOR RE-ELECTED!",
    "NEW MAYOR IN OFFICE!",
    "MOB BOSS RUNS FOR OFFICE",
    "\"I'M GOING STRAIGHT!\"",
    "ONE LESS IN THE RACE!",
    "BLUFF!",
    "IT'S ELECTION TIME!",
    "ELECTION CALLED AS MAYOR DIES!",
    "ROTTEN TO THE CORE!",
    "MOBSTER TAKES CONTROL!",
    "THE GOOD LIFE!",
    "MAKING A MILLION!",
    "ANOTHER MILLION!",
    "CRIME DOES NOT PAY?",
    "MOBSTER'S PRIVATE ARMY!",
    "LUCKY'S IN TOWN!",
    "LOCAL WARLORD DEAD!",
    "VICTIMS OF HATE!",
    "GANG WARFARE COMES TO TOWN!",
    "GANG WARFARE \"SET TO RISE\"!",
    "THE WAVE ACROSS AMERICA!",
    "THE WOMEN OF AMERICA MARCH!",
    "DRY STATES \"MOST AT RISK\"!",
    "VIOLENCE ACROSS THE NATION!",
    "DRY WORKERS WORK BETTER",
    "DEATH FOR SALE!",
    "CRIME IN AMERICA \"HAS DOUBLED\"!",
    "BROKE!",
};
// Ties the count to the table: adding or dropping a headline stops the build until the 33 is
// changed too.
static_assert(sizeof kHeadlines / sizeof kHeadlines[0] == 33);

constexpr const char* kNewspaperNames[] = {"New Temperance Post", "New Temperance Times", "New Temperance Herald",
                                           "New Temperance Tribune"};

// Appends one line with the text, its width and the mark. A text exactly as wide as the room still
// fits: in a room of 120, a width of 120 gets no mark and 121 does. A missing font measures as 0,
// so no mark appears for it in any room of zero or more.
void AddWidth(std::string& report, const CText* font, const char* text, int32_t room) {
    const int32_t width = font ? font->GetStringWidth(text) : 0;
    // snprintf cuts a line at 159 characters, so a very long name shortens its own line instead of
    // overrunning the buffer.
    char line[160];
    std::snprintf(line, sizeof line, "%s %i %s\n", text, width, width > room ? "*****" : "");
    report += line;
}

}  // namespace

// Gathers the whole report in memory and writes it in one go at the end.
void CGameScreen::DumpTextWidths() {
    std::string report;
    const int32_t nameRoom = Layout(kLayoutPicker).Text("Target line 1").width;
    // Business names come from the running city's tables; without a city the report starts at the
    // blank lines before the headlines.
    if (g_pCity) {
        CEconomyTables& e = g_pCity->m_Economy;
        // A category's records lie side by side from its first index: with a first of 12 and a
        // count of 3, records 12, 13 and 14 are asked for. A null record is passed over.
        for (int category = 0; category < 8; ++category)
            for (int i = 0; i < e.m_nCount[category]; ++i)
                if (const CEconomicsRecord* r = e.GetRecord(e.m_nFirst[category] + i))
                    AddWidth(report, m_pSmallFont, r->m_szName.c_str(), nameRoom);
        for (int type = 0; type < 15; ++type)
            if (const CIllegalBusinessRecord* r = g_pCity->m_IllegalEconomy.GetRecord(type))
                AddWidth(report, m_pSmallFont, r->m_szName.c_str(), nameRoom);
    }
    report += "\n\n\n";
    const ScreenLayout& news = Layout(kLayoutNews);
    for (const char* h : kHeadlines) AddWidth(report, m_pHeadlineFont, h, news.Text("Caption 2").width);
    for (const char* n : kNewspaperNames) AddWidth(report, m_pTitleFont, n, news.Text("Caption 1").width);
    // If the file cannot be opened, the report is dropped without a message.
    if (auto f = host::openFile("Tobrin.txt", host::OpenMode::CreateWrite)) f->write(report.data(), report.size());
}
