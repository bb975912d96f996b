// The start-up: parameters, data folders, the memory pool, the display rule and the colours.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/archives/tests/arch_test_util.h"
#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/qv57/archives.h"
#include "datakit/qv57/draw.h"
#include "datakit/qv57/gfx_art.h"
#include "host/files.h"
#include "host/headless.h"
#include "platform/display/gfxbin.h"
#include "platform/archives/imag_cache.h"
#include "platform/system/memory.h"
#include "platform/system/program_main.h"
#include "platform/system/input.h"
#include "platform/game_calls.h"
#include "platform/system/shell.h"
#include "platform/tests/support/skript_seams.h"

namespace {

// The start-up works on process-wide state: the working folder, the parameter flags and two
// replaceable functions for the pool and the screen. SetUp gives each test known values, and
// TearDown puts the folder and the functions back.
class StartTest : public archtest::ArchiveTest {
protected:
    void SetUp() override {
        // Must come first, because the lines below already use the base class's root folder.
        ArchiveTest::SetUp();
        m_old = std::filesystem::current_path();
        std::filesystem::current_path(m_root);
        host::setInstallDir(m_root.string());
        // Reading the parameters leaves its flags set for the rest of the process, so a flag from
        // an earlier test would otherwise leak into this one.
        for (uint8_t* f : {&Param_C1, &Param_C2, &Mode_800x600, &Param_NoSound, &Param_486, &Low_Memory_Mode,
                           &All_From_Drive, &Cache_Off})
            *f = 0;
        std::snprintf(Install_Dir, sizeof Install_Dir, "C:");
    }
    void TearDown() override {
        // The process leaves the test's folder before the base class cleans up.
        std::filesystem::current_path(m_old);
        Program_Pool_Init = M_Init_Default;
        Program_Screen_Open = Screen_Open_Default;
        ArchiveTest::TearDown();
    }
    // A failed assertion in here returns from this helper only; the calling test is marked as
    // failed but runs on.
    void write(const std::string& name, const std::string& text) {
        ASSERT_TRUE(datakit::writeFile(m_root / name, std::vector<uint8_t>(text.begin(), text.end())));
    }
    std::filesystem::path m_old;
    static int (*M_Init_Default)(int32_t, int32_t, int32_t);
    static int (*Screen_Open_Default)(int32_t, int32_t, int32_t);
};
// Both defaults are copied when the program starts, before a test can put its fake in place.
int (*StartTest::M_Init_Default)(int32_t, int32_t, int32_t) = Program_Pool_Init;
int (*StartTest::Screen_Open_Default)(int32_t, int32_t, int32_t) = Program_Screen_Open;

// Word 0 is the program name, as in a real argument list. The static copy keeps the characters
// valid after the return, until the next call replaces them.
int run(std::vector<std::string> words) {
    static std::vector<std::string> keep;
    keep = std::move(words);
    std::vector<char*> table;
    for (auto& w : keep) table.push_back(w.data());
    return Read_Start_Parameters(int(table.size()), table.data());
}

}  // namespace

using StartDeathTest = StartTest;

namespace {
// The death test's child: a headless screen that writes its message boxes to standard error,
// and standard output joined to standard error, so that the test reads what a user would.
void run_seen(std::vector<std::string> words) {
    static host::headless::Session session({"qv57", host::CodePage::Dos437});
    // EXPECT_EXIT matches only what the child writes to standard error, so help printed to
    // standard output would otherwise go unnoticed.
    dup2(2, 1);
    // The expected path ends the process inside this call. If it returned, EXPECT_EXIT would
    // report a failure.
    run(std::move(words));
}
void paths_seen(uint8_t drive) {
    static host::headless::Session session({"qv57", host::CodePage::Dos437});
    dup2(2, 1);
    Setup_Paths(drive);
}
}  // namespace

TEST_F(StartDeathTest, QuestionMarkPrintsTheHelpAndEnds) {
    // The help lines reach the terminal in UTF-8.
    const std::string help =
        "\n\n  ---------------------------------------------------------------------------\n"
        "           Kelmatorix 98 Startparameter\n"
        "  ---------------------------------------------------------------------------\n\n"
        "   - C1           Programmstart 16 Bit Grafik\n"
        "   - C2           Programmstart 15 Bit Grafik\n"
        "   - MONO         Schaltet Soundkarte auf Mono Betrieb um\n"
        "   - STEREO       Schaltet Soundkarte auf Stereo Betrieb um\n"
        "   - NOLINEAR     Der lineare Framebuffer der Grafikkarte wird nicht genutzt\n"
        "   - NOVIDEO      Schaltet alle Videosequenzen im Programm ab\n"
        "   - NOSOUND      Schaltet den Sound komplett ab\n"
        "   - NOVIDEOSOUND Schaltet den Sound während der Videosequenzen ab\n"
        "   - NO3D         Schaltet die 3D-Torszenen ab\n"
        "   - LOWMEM       Startet in speichersparendem Modus\n"
        "   - PROTOKOLL    Erstellt eine Protokolldatei \n"
        "   - 486          Grafikaufbau wird für langsamere Rechner vereinfacht\n\n"
        "   - NOGAME       Vermeidet das Starten des Spiels beim Programmaufruf\n\n"
        "die Startparameter können kombiniert werden.\n\n";
    // NOSOUND stands before the question mark, so an ordinary parameter read first does not keep
    // the help from appearing.
    EXPECT_EXIT(run_seen({"QV57", "NOSOUND", "?"}), testing::ExitedWithCode(0), testing::HasSubstr(help));
    // Later parameters are not looked at: no box for the unknown one.
    EXPECT_EXIT(run_seen({"QV57", "?", "BOGUS"}), testing::ExitedWithCode(0),
                testing::AllOf(testing::HasSubstr("die Startparameter können kombiniert werden."),
                               testing::Not(testing::HasSubstr("message box"))));
}

TEST_F(StartDeathTest, UnknownParametersAndNoGameEndTheProgram) {
    EXPECT_EXIT(run_seen({"QV57", "C1", "BOGUS"}), testing::ExitedWithCode(0),
                testing::HasSubstr("message box \"QV57 Meldung\": Unbekannter Startparameter BOGUS [ok]\n"));
    // NOGAME ends the start at once: the unknown XYZ behind it is never reported.
    EXPECT_EXIT(run_seen({"QV57", "NOGAME", "XYZ"}), testing::ExitedWithCode(0),
                testing::AllOf(testing::HasSubstr("Das Spiel wurde nicht gestartet.\n"),
                               testing::Not(testing::HasSubstr("XYZ"))));
}

TEST_F(StartTest, ParametersSetTheirFlagsWithoutRegardToCase) {
    // The result counts all five words, the program name included.
    EXPECT_EQ(run({"QV57", "c1", "NoSound", "486", "lowmem"}), 5);
    EXPECT_EQ(Param_C1, 1);
    EXPECT_EQ(Param_NoSound, 1);
    EXPECT_EQ(Param_486, 1);
    EXPECT_EQ(Low_Memory_Mode, 1);
    EXPECT_EQ(Param_C2, 0);
}

TEST_F(StartDeathTest, TheConfigurationFileIsNeeded) {
    // No file has been written yet, so this is the case of the missing configuration. Unlike the
    // parameter exits, these end with code 1.
    EXPECT_EXIT(paths_seen('D'), testing::ExitedWithCode(1),
                testing::HasSubstr("message box \"QV57 Meldung\": qv57.cfg nicht gefunden [ok]\n"));
    // The level is the number in the file minus one: "3" is reported as 2 and "0" as -1. The files
    // "1" and "2" give the valid levels 0 and 1.
    write("qv57.cfg", "3");
    EXPECT_EXIT(paths_seen('D'), testing::ExitedWithCode(1),
                testing::HasSubstr("message box \"QV57 Meldung\": ungültiger Installlevel 2 [ok]\n"));
    write("qv57.cfg", "0");
    EXPECT_EXIT(paths_seen('D'), testing::ExitedWithCode(1), testing::HasSubstr("ungültiger Installlevel -1"));
}

TEST_F(StartTest, TheInstallLevelChoosesTheFolders) {
    write("qv57.cfg", "1");
    // The drive letter is passed in lower case and comes out as a capital in the folders. At level
    // 0 most of them lie on that drive, while the sounds are on C.
    ASSERT_EQ(Setup_Paths('d'), 1);
    EXPECT_EQ(Install_Level, 0);
    EXPECT_STREQ(Dir_Table[0], "D:\\QV57\\font");
    EXPECT_STREQ(Dir_Table[2], "D:\\QV57\\grafik");
    EXPECT_STREQ(Dir_Table[4], "C:\\sounds");
    EXPECT_STREQ(Dir_Table[11], "D:\\QV57\\wappen");
    EXPECT_STREQ(Dir_Table[12], "D:\\QV57\\movie");
    EXPECT_STREQ(Dir_Table[15], "C:");
    EXPECT_STREQ(Dir_Table[19], "D:\\QV57\\manager");
    EXPECT_STREQ(Dir_Table[20], "D:\\QV57\\spbilder");
    EXPECT_STREQ(Dir_Table[3], "");
    // A file in the installation folder wins at level 0.
    ASSERT_TRUE(datakit::writeFile(m_root / "manager" / "m01.pcx", {10}));
    ASSERT_TRUE(datakit::writeFile(m_root / "wappen" / "wappen.img", {1}));
    // The second call looks at the files again. Entries 19 and 11 move to C because their files
    // now exist there; entry 16 has none and stays on D.
    ASSERT_EQ(Setup_Paths('D'), 1);
    EXPECT_STREQ(Dir_Table[19], "C:\\manager");
    EXPECT_STREQ(Dir_Table[11], "C:\\wappen");
    EXPECT_STREQ(Dir_Table[16], "D:\\QV57\\spbilder");
    write("qv57.cfg", "2");
    ASSERT_EQ(Setup_Paths('D'), 1);
    EXPECT_EQ(Install_Level, 1);
    EXPECT_STREQ(Dir_Table[0], "C:\\font");
    // The configuration is valid at this point, so the 0 comes from the letter alone, and the
    // process is not ended.
    EXPECT_EQ(Setup_Paths('A'), 0) << "no CD-ROM drive letter";
}

TEST_F(StartTest, ThePathFileTakesEveryFolderFromItsDrive) {
    write("qv57.cfg", "2");
    // Level 2 alone would put the fonts in C:\font, and the caller passes D. The E in this file
    // overrules both.
    write("pfad.txt", "E");
    testing::internal::CaptureStdout();
    ASSERT_EQ(Setup_Paths('D'), 1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("ENV: E"), std::string::npos);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix of
    // each folder.
    for (int n : {0, 1, 2, 4, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})
        EXPECT_EQ(std::string(Dir_Table[n]).rfind("E:\\QV57", 0), 0u) << n << " " << Dir_Table[n];
}

namespace {
int32_t pool_available = 0;
// Grants a request if it fits the amount set by the test. Setup_Memory_Pool can so be driven
// through its smaller sizes without taking real memory.
int fake_pool(int32_t size, int32_t, int32_t) { return size <= pool_available ? 1 : 0; }
int mode16 = 1, mode15 = 1;
// Each depth has its own switch; depths other than 16 and 15 are refused.
int fake_screen(int32_t, int32_t, int32_t depth) { return depth == 16 ? mode16 : depth == 15 ? mode15 : 0; }
}  // namespace

TEST_F(StartTest, PoolSizesAndTheirCacheSettings) {
    host::headless::Session session({"qv57", host::CodePage::Dos437});  // records the message box
    Program_Pool_Init = fake_pool;
    struct Case {
        int32_t available;
        int result;
        uint8_t cache, low;
    };
    // With 12000000 available the first request succeeds and no setting changes. With 10000000 a
    // smaller pool is taken and Cache_Off becomes 2. With 4600000 the low-memory mode is added.
    // One byte less fails, and both settings stay as the last attempt left them.
    for (Case c : {Case{12000000, 1, 0, 0}, Case{10000000, 1, 2, 0}, Case{4600000, 1, 2, 1}, Case{4599999, 0, 2, 1}}) {
        pool_available = c.available;
        // The call changes both settings, so each case has to start from zero.
        Cache_Off = Low_Memory_Mode = 0;
        host::headless::clearMessageBoxes();
        EXPECT_EQ(Setup_Memory_Pool(), c.result) << c.available;
        EXPECT_EQ(Cache_Off, c.cache) << c.available;
        EXPECT_EQ(Low_Memory_Mode, c.low) << c.available;
        const auto boxes = host::headless::messageBoxes();
        // The list is tested for being empty first, as a successful case leaves no box to look at.
        const bool shown = !boxes.empty() && boxes[0].text == "Sie haben zu wenig Arbeitsspeicher\n";
        EXPECT_EQ(shown, c.result == 0);
    }
}

TEST_F(StartTest, TheDisplayRuleFallsBackOnlyWithoutAParameter) {
    Program_Screen_Open = fake_screen;
    // 15 bits remain available here. Without a parameter that is enough, but with C1 the same
    // display is refused.
    mode16 = 0;
    EXPECT_EQ(Choose_Display_Mode(), 1) << "16 bits missing: 15 bits";
    Param_C1 = 1;
    EXPECT_EQ(Choose_Display_Mode(), 0) << "C1 asks for 16 bits only";
    Param_C1 = 0;
    mode16 = 1;
    // Now only 16 bits are there. C2 asks for 15 and gets no fallback in the other direction
    // either.
    mode15 = 0;
    Param_C2 = 1;
    EXPECT_EQ(Choose_Display_Mode(), 0) << "C2 on a display without 15 bits";
    Param_C2 = 0;
    mode16 = 0;
    EXPECT_EQ(Choose_Display_Mode(), 0);
    // The fakes' switches are globals that TearDown does not touch, so the test sets them back
    // itself.
    mode16 = mode15 = 1;
}

TEST_F(StartTest, ColoursComeFromTheArchiveOrTheDefaults) {
    Cache_Off = 1;
    // There is no gfx.bin yet, so this first pass has to give the built-in colours.
    Close_Gfx();
    Init_Colours();
    EXPECT_EQ(Colour_Table[27], 0xFEE0u);
    EXPECT_EQ(Colour_Table[17], 0x0673u);
    // The colours are read from pictures 164 to 166, so the archive needs 167 entries. The others
    // are fillers of one pixel.
    std::vector<datakit::qv57::Picture565> pictures(167, datakit::qv57::Picture565(1, 1, 1));
    datakit::qv57::Picture565 table(32, 16), strip(32, 1);
    datakit::qv57::drawGfxPicture(table, 164, 0, 0, 32, 16);
    datakit::qv57::drawGfxPicture(strip, 166, 0, 0, 32, 1);
    pictures[164] = table;
    pictures[165] = table;
    pictures[166] = strip;
    ASSERT_TRUE(datakit::writeFile(folder(2) / "gfx.bin", datakit::qv57::gfxBinFile(pictures)));
    // Closed again so that the next Init_Colours starts from the file just written and not from
    // the state of the first pass.
    Close_Gfx();
    Init_Colours();
    EXPECT_EQ(Colour_Table[3], datakit::qv57::kTextColours[3]);
    EXPECT_EQ(Colour_Table_2[15], datakit::qv57::kTextColours[15]);
    // Entry 27 was 0xFEE0 in the default pass and now follows the strip, which shows that the
    // archive replaced the default.
    EXPECT_EQ(Colour_Table[27], datakit::qv57::kInterfaceStrip[14]);
    EXPECT_EQ(Colour_Table[25], 0xFFFFu);
    Close_Gfx();
}

namespace {
// Runs only in a death test's child: it prepares what the shell would, scripts the menu answers
// and hands over to Program_Main.
void start_game(std::vector<std::string> words) {
    M_Exit();  // the main routine takes the pool itself
    // The shell's part: the headless screen and the game's window.
    static host::headless::Session session({"qv57", host::CodePage::Dos437});
    Open_Main_Window(nullptr, 1, Arg_Table);
    Fast_Forward_Count = 1;  // nobody clicks: the waits for a click (the play time notice) go on
    // A national-team game of one season asks no questions: the season loop runs its days
    // through to the national team's first match day, whose turn ends the game.
    Menue_Antworten = Menue_Skript{};
    Zug_Skript_Aktiv = true;
    // Without this limit the season loop would have no scripted end; one turn is enough to reach
    // the normal exit.
    Menue_Antworten.Ende_Nach_Zuegen = 1;
    Menue_Antworten.Einstellungen[0] = 0;
    Menue_Antworten.Einstellungen[1] = 1;
    Menue_Antworten.Einstellungen[3] = 0;
    std::vector<char*> args;
    for (auto& w : words) args.push_back(w.data());
    Program_Main(int(args.size()), args.data());
    // Code 3 differs from the expected 0, so a Program_Main that returned would fail the test
    // instead of passing as a clean end.
    std::_Exit(3);  // never reached: the main routine ends the process itself
}
}  // namespace

TEST_F(StartDeathTest, AHeadlessStartReachesTheSeasonLoopAndEndsCleanly) {
    write("qv57.cfg", "2");
    std::filesystem::create_directories(m_root / "fastgfx");
    // Every picture the program may ask for exists, mostly as a tiny filler. The first two have
    // the full 640x480 size.
    std::vector<datakit::qv57::Picture565> pictures(Gfx_Picture_Count, datakit::qv57::Picture565(2, 2, 0x1234));
    pictures[0] = datakit::qv57::Picture565(640, 480, 0x0841);
    pictures[1] = datakit::qv57::Picture565(640, 480, 0x07E0);
    ASSERT_TRUE(datakit::writeFile(m_root / "grafik" / "gfx.bin", datakit::qv57::gfxBinFile(pictures)));
    // The base data the start reads, and the save slots' folders as the installation makes
    // them: the game saves (the autosave, the news files) only into folders that are there.
    for (auto& step : datakit::generatorSteps("qv57")) {
        // Only these four generator steps are run; the others are passed over. A step that fails
        // stops the test before the game is started.
        if (step.name == "text_base_data" || step.name == "league_base_data" || step.name == "save_slots" ||
            step.name == "wappen_files") {
            ASSERT_TRUE(step.run(m_root));
        }
    }
    // The empty pattern accepts any output, so only the exit code decides.
    EXPECT_EXIT(start_game({"QV57", "NOVIDEO", "nosound", "LOWMEM"}), testing::ExitedWithCode(0), "");
    // The start loads the crest symbols: in the low-memory mode that writes their cells out.
    bool cells = false;
    // The child process wrote the file, but this process looks for it, so both have to work in the
    // same root folder. The search goes by name through all subfolders.
    for (const auto& e : std::filesystem::recursive_directory_iterator(m_root))
        cells = cells || e.path().filename() == "lomemwap.img";
    EXPECT_TRUE(cells);
    // The 800x600 mode with its trace column: the end closes the column as well.
    EXPECT_EXIT(start_game({"QV57", "NOVIDEO", "nosound", "ruvkal"}), testing::ExitedWithCode(0), "");
    // The normal end writes the cut index back.
    EXPECT_TRUE(std::filesystem::exists(m_root / "fastgfx" / "allfcut.lst"));
}
