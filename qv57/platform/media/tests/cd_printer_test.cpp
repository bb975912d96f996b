// CD audio on track files and the print layer on a file port.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "platform/archives/tests/arch_test_util.h"
#include "datakit/audio.h"
#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "host/cd_audio.h"
#include "host/files.h"
#include "platform/media/cd_audio.h"
#include "platform/media/printer.h"

namespace {

// Checks the CD layer against track files written to a temporary installation, and the print layer
// against the bytes it sends to a file. Both layers keep global state, so the fixtures release the
// CD device and detach the printer port around the tests. A print test attaches a file, prints,
// then calls printed(), which detaches the port and reads the file back; printing more needs a new
// attach.
class CdTest : public archtest::ArchiveTest {
protected:
    void SetUp() override {
        setenv("HOST_BACKEND", "headless", 0);
        ArchiveTest::SetUp();
        host::setInstallDir(m_root.string());
        CD_Release();
        CD_Off();
        CD_Music_Off_Flag = 0;
    }
    void TearDown() override {
        CD_Release();
        ArchiveTest::TearDown();
    }
};

}  // namespace

TEST_F(CdTest, MusicTracksCountFromTheBaseTrack) {
    // Twelve files make track 13 the last, so the track 12 played below is not the end of the
    // disc.
    ASSERT_TRUE(datakit::writeCdTracks(m_root / "CD", std::vector<double>(12, 0.5)));  // tracks 2-13
    EXPECT_EQ(CD_Play_Track(2), CD_Done);
    // The argument is added to the base track 1: 2 gives track 3, and 11 below gives 12.
    EXPECT_EQ(CD_Last_Track, 3);
    ASSERT_NE(CD_Device(), nullptr);
    EXPECT_EQ(CD_Device()->mode(), host::CdMode::Playing);
    EXPECT_EQ(CD_Current_Track(), 2);
    EXPECT_EQ(CD_Play_Track(11), CD_Done);
    EXPECT_EQ(CD_Last_Track, 12);
    EXPECT_EQ(CD_Stop(), CD_Done);
    EXPECT_EQ(CD_Device()->mode(), host::CdMode::Stopped);
    CD_Music_Off_Flag = 1;
    EXPECT_EQ(CD_Play_Track(1), CD_Music_Off);
    EXPECT_EQ(CD_Stop(), CD_Music_Off);
    EXPECT_EQ(CD_Stop_Wrap(), 0);
}

TEST_F(CdTest, WithoutTrackFilesThereIsNoDevice) {
    EXPECT_EQ(CD_Play_Track(0), CD_No_Device);
    EXPECT_EQ(CD_Stop(), CD_No_Device);
    EXPECT_EQ(CD_Current_Track(), CD_No_Device);
    EXPECT_EQ(CD_Off(), 1);
    EXPECT_EQ(CD_Base_Track, 1);
}

// The default installation's disc: the data track and music tracks 2 to 12, written by one
// step alone, so that track 12 is the last and plays to the end of the disc.
TEST_F(CdTest, TheInstallationsDiscEndsWithTrack12) {
    std::map<std::string, std::set<std::string>> written;
    for (const auto& step : datakit::generatorSteps("qv57")) {
        if (step.name != "config_and_sounds" && step.name != "media_cd_music") continue;
        // Each step writes to its own folder, so a track file can be traced to the step that made
        // it.
        const auto dir = m_root / "steps" / step.name;
        ASSERT_TRUE(step.run(dir)) << step.name;
        if (std::filesystem::exists(dir / "CD"))
            for (const auto& e : std::filesystem::recursive_directory_iterator(dir / "CD"))
                if (e.is_regular_file()) written[step.name].insert(e.path().filename().string());
    }
    EXPECT_TRUE(written["config_and_sounds"].empty());
    // Tracks 2 to 12 are 11 files; the device's count of 12 below includes the data track.
    ASSERT_EQ(written["media_cd_music"].size(), 11u);
    EXPECT_TRUE(written["media_cd_music"].count("Track02.wav"));
    EXPECT_TRUE(written["media_cd_music"].count("Track12.wav"));

    std::filesystem::rename(m_root / "steps" / "media_cd_music" / "CD", m_root / "CD");
    EXPECT_EQ(CD_Play_Track(11), CD_Done);
    ASSERT_NE(CD_Device(), nullptr);
    EXPECT_EQ(CD_Device()->trackCount(), 12u);
}

class PrinterTest : public archtest::ArchiveTest {
protected:
    void TearDown() override {
        Printer_Attach_File(nullptr);
        ArchiveTest::TearDown();
    }
    std::string printed() {
        // Detaching closes the file before it is read.
        Printer_Attach_File(nullptr);
        auto b = datakit::readFile(folder(7) / "lpt1.txt");
        return std::string(b.begin(), b.end());
    }
};

TEST_F(PrinterTest, NothingIsEverReadyAndNoPortAnswersZero) {
    EXPECT_EQ(Printer_Ready(), 0);
    EXPECT_EQ(Printer_Port_Init(), 0);
    EXPECT_EQ(Printer_Char('A'), 0xFF);
}

TEST_F(PrinterTest, APageOnTheFilePort) {
    ASSERT_EQ(Printer_Attach_File(dosPath(7, "lpt1.txt").c_str()), 1);
    EXPECT_EQ(Printer_Port_Init(), 0x80);
    // The heading's 13 characters set the line width that the rules and footers below keep.
    Printer_Start("Tabelle", "1. Bundesliga");
    // Table 1 sends 0x81 as 0xCF and each % as a space, so two spaces and two % signs come out as
    // four spaces.
    Printer_Text("M\x81nchen  %%12", 1);
    // Padding is 13 - 5 - 4 = 4 spaces, which puts the tag at the right edge.
    Printer_Line(0, 0, nullptr, 0, "Tag 3");
    // These 24 characters exceed the width of 13, so the line is printed whole, without padding or
    // tag.
    Printer_Line(0, 0, nullptr, 0, "Ein sehr langer Fusstext");
    Printer_Control(0);
    std::string want = "Tabelle\r\n-------\r\n\r\n1. Bundesliga\r\n-------------\r\n"
                       "M\xCFnchen    12\r\n"
                       "-------------\r\nTag 3    QV57\r\n-------------\r\n"
                       "-------------\r\nEin sehr langer Fusstext\r\n-------------\r\n\x0C";
    EXPECT_EQ(printed(), want);
    Printer_Table = 0;
    ASSERT_EQ(Printer_Attach_File(dosPath(7, "lpt1.txt").c_str()), 1);
    // Table 0 turns 0xE1 into 0x7E and 0x7F into 0xFE; the question mark has no entry and passes
    // unchanged.
    Printer_Text("\xE1\x7F?", 0);
    EXPECT_EQ(printed(), "\x7E\xFE?");
    // The table choice is global and outlives the test, so the default is put back.
    Printer_Table = 1;
}
