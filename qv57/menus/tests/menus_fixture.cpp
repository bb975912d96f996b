#include "menus_fixture.h"

#include <array>
#include <atomic>
#include <cstring>
#include <random>
#include <vector>

#include "datakit/bytes.h"
#include "datakit/qv57/league_data.h"
#include "platform/tests/support/skript_seams.h"
#include "datakit/qv57/texts.h"
#include "datakit/scratch_dirs.h"
#include "league/basisdaten.h"
#include "league/neues_spiel.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/transfer_seite.h"
#include "menus/saison_menue.h"
#include "menus/warnlampen.h"
#include "menus/zugschirm.h"
#include "platform/game_calls.h"
#include "platform/kit/buttons.h"
#include "platform/media/cd_audio.h"

namespace menustest {

namespace {
std::filesystem::path fresh_root() {
    static std::atomic<int> counter{0};
    static const unsigned run = std::random_device{}();
    auto root = datakit::scratchDir("qv57_menus", std::to_string(run) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(root);
    return root;
}

// The game functions as the program starts with them: a test that switched some on leaves them
// on for the next.
const std::array<uint8_t, 30> kStartFunctions = [] {
    std::array<uint8_t, 30> f{};
    std::memcpy(f.data(), Spielfunktionen, f.size());
    return f;
}();

// The menu pages' buttons and the quick-call icons as the program starts with them: a turn sets
// them for its manager's club, and a page shown without a turn would show that club's.
struct Menu_Start {
    std::vector<uint8_t> enabled;
    std::array<uint8_t, 10> quick{};
    uint8_t quick2 = 0;
    std::array<int32_t, 8> entries{};  ///< the page each menu opens on
    static int32_t size(int page) { return page == Menue_Spieler ? Spieler_Seite_Groesse : 9; }
    static Menu_Start take() {
        Menu_Start s;
        for (int page = 0; page < 8; ++page)
            for (int32_t i = 0; i < size(page); ++i) s.enabled.push_back(Menue_Seite[page][i].enabled);
        for (const Button& b : Hauptmenue_Buttons) s.enabled.push_back(b.enabled);
        std::memcpy(s.quick.data(), Quick_Call_Icons, s.quick.size());
        s.quick2 = Quick_Call_Icon2_Allowed;
        std::memcpy(s.entries.data(), Menue_Eintrag, sizeof Menue_Eintrag);
        return s;
    }
    void put() const {
        size_t k = 0;
        for (int page = 0; page < 8; ++page)
            for (int32_t i = 0; i < size(page); ++i) Menue_Seite[page][i].enabled = enabled[k++];
        for (Button& b : Hauptmenue_Buttons) b.enabled = enabled[k++];
        std::memcpy(Quick_Call_Icons, quick.data(), quick.size());
        Quick_Call_Icon2_Allowed = quick2;
        std::memcpy(Menue_Eintrag, entries.data(), sizeof Menue_Eintrag);
    }
};
std::vector<uint8_t> selections(const Button* list, size_t n) {
    std::vector<uint8_t> s;
    for (size_t i = 0; i < n; ++i) s.push_back(list[i].selected);
    return s;
}
void select(Button* list, const std::vector<uint8_t>& s) {
    for (size_t i = 0; i < s.size(); ++i) list[i].selected = s[i];
}

// The switches are constant data of the program: read before any test runs. The range switch's
// label names the range a table page last showed.
struct Season_Start {
    std::vector<uint8_t> table, strength, pairs;
    int32_t page;
    const char* range;
};
const Season_Start kSeasonStart = {selections(Tabellen_Schalter, 9), selections(Staerken_Schalter, 12),
                                   selections(Paarungen_Schalter, 7), Menue_Eintrag[Menue_Saison],
                                   Tabellen_Schalter[8].label};
}  // namespace

void Start_Season_Switches() {
    Tabellen_Schalter[8].label = kSeasonStart.range;
    select(Tabellen_Schalter, kSeasonStart.table);
    select(Staerken_Schalter, kSeasonStart.strength);
    select(Paarungen_Schalter, kSeasonStart.pairs);
    Menue_Eintrag[Menue_Saison] = kSeasonStart.page;
}

void FilesTest::SetUp() {
    m_root = fresh_root();
    m_session = std::make_unique<datakit::qv57::PlatformSession>(m_root);
    ASSERT_TRUE(m_session->ok());
}

void FilesTest::TearDown() {
    m_session.reset();
    std::filesystem::remove_all(m_root);
}

std::filesystem::path FilesTest::file(const std::string& folder, const std::string& name) const {
    return m_root / folder / name;
}

std::string FilesTest::dos(int folder, const std::string& name) const { return m_session->dos(folder, name); }

void GameTest::SetUp() {
    Zug_Skript_Aktiv = false;
    std::memcpy(Spielfunktionen, kStartFunctions.data(), kStartFunctions.size());
    // Taken before the first test of the process has played a turn.
    static const Menu_Start menus = Menu_Start::take();
    menus.put();
    Start_Season_Switches();
    m_root = fresh_root();
    m_session = std::make_unique<datakit::qv57::PlatformSession>(m_root);
    ASSERT_TRUE(m_session->ok());
    Startparameter = 0;
    namespace dq = datakit::qv57;
    ASSERT_TRUE(datakit::writeFile(file("text", "textd.blk"), dq::textdBlk(dq::defaultTexts())));
    ASSERT_TRUE(datakit::writeFile(file("daten", "K7.MEN"), dq::k7Men()));
    ASSERT_TRUE(datakit::writeFile(file("daten", "K7.DAT"), dq::k7Dat()));
    ASSERT_TRUE(dq::writeWorld(m_root, nullptr));
    Basisdaten_Laden();
    Aktueller_Slot = 0;
    Menue_Antworten = Menue_Skript{};
    // What an earlier test's game left: the club its last turn marked, the lamps its turns lit
    // (and the quick-call bar still shows), the CD device opened on its own installation.
    Markierter_Verein = 0xFFFF;
    std::memset(Warnlampen, 0, sizeof Warnlampen);
    std::memset(Schnellzugriff_Zustand, 0, sizeof Schnellzugriff_Zustand);
    CD_Release();
}

void GameTest::TearDown() {
    Spieldaten_Freigeben();
    m_session.reset();
    // A quick call's work picture of the players' pages went with the session's memory.
    Spieler_Arbeitsbild = nullptr;
    std::filesystem::remove_all(m_root);
}

void GameTest::newGame(int club, int seasons) {
    for (int n = 0; n < 3; ++n) std::filesystem::create_directories(m_root / "save" / ("spiel" + std::to_string(n)));
    Menue_Antworten.Verein[0] = int16_t(club);
    Menue_Antworten.Einstellungen[0] = 1;
    Menue_Antworten.Einstellungen[1] = 0;
    Menue_Antworten.Einstellungen[2] = 0;
    Menue_Antworten.Einstellungen[3] = int16_t(seasons - 1);
    Menue_Antworten.Einstellungen[4] = 4;
    // The start menus answer from the script; the turns are the real turn screen's.
    Zug_Skript_Aktiv = true;
    const bool loaded = Neues_Spiel_Fragen();
    Zug_Skript_Aktiv = false;
    ASSERT_FALSE(loaded);
}

std::filesystem::path GameTest::file(const std::string& folder, const std::string& name) const {
    return m_root / folder / name;
}

}  // namespace menustest
