// CD audio on track files, the print layer on a file port, and the modem on a stand-in UART.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>

#include "arch_test_util.h"
#include "datakit/audio.h"
#include "datakit/bytes.h"
#include "host/cd_audio.h"
#include "host/files.h"
#include "platform/cd_audio.h"
#include "platform/modem.h"
#include "platform/printer.h"

namespace {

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
    ASSERT_TRUE(datakit::writeCdTracks(m_root / "CD", std::vector<double>(12, 0.5)));  // tracks 2-13
    EXPECT_EQ(CD_Play_Track(2), CD_Done);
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

class PrinterTest : public archtest::ArchiveTest {
protected:
    void TearDown() override {
        Printer_Attach_File(nullptr);
        ArchiveTest::TearDown();
    }
    std::string printed() {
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
    Printer_Start("Tabelle", "1. Bundesliga");
    Printer_Text("M\x81nchen  %%12", 1);
    Printer_Line(0, 0, nullptr, 0, "Tag 3");
    Printer_Line(0, 0, nullptr, 0, "Ein sehr langer Fusstext");
    Printer_Control(0);
    std::string want = "Tabelle\r\n-------\r\n\r\n1. Bundesliga\r\n-------------\r\n"
                       "M\xCFnchen    12\r\n"
                       "-------------\r\nTag 3    QV57\r\n-------------\r\n"
                       "-------------\r\nEin sehr langer Fusstext\r\n-------------\r\n\x0C";
    EXPECT_EQ(printed(), want);
    Printer_Table = 0;
    ASSERT_EQ(Printer_Attach_File(dosPath(7, "lpt1.txt").c_str()), 1);
    Printer_Text("\xE1\x7F?", 0);
    EXPECT_EQ(printed(), "\x7E\xFE?");
    Printer_Table = 1;
}

namespace {

// A Hayes modem behind a UART: answers each command line with its queued result.
struct FakeModem {
    std::deque<uint8_t> toHost;
    std::string line, lastCommand;
    std::deque<std::string> answers;
    uint8_t mcr = 0;
} fake;

void deliver(const std::string& text) {
    for (char c : text) {
        fake.toHost.push_back(uint8_t(c));
        Modem_Interrupt();
    }
}

uint8_t uart_read(int32_t offset) {
    if (offset == 5) return 0x20;
    if (offset == 4) return fake.mcr;
    if (offset == 0 && !fake.toHost.empty()) {
        uint8_t b = fake.toHost.front();
        fake.toHost.pop_front();
        return b;
    }
    return 0;
}

void uart_write(int32_t offset, uint8_t v) {
    if (offset == 4) fake.mcr = v;
    if (offset != 0) return;
    if (v != 13) {
        fake.line += char(v);
        return;
    }
    fake.lastCommand = fake.line;
    fake.line.clear();
    if (!fake.answers.empty()) {
        std::string a = fake.answers.front();
        fake.answers.pop_front();
        fake.toHost.clear();
        // The reply arrives after the echo of the command, as a modem sends it.
        std::string reply = "\r\n" + a + "\r\n";
        for (char c : reply) {
            fake.toHost.push_back(uint8_t(c));
            Modem_Interrupt();
        }
    }
}

const Modem_Uart fake_uart = {uart_read, uart_write};

class ModemTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake = FakeModem();
        Modem_Port = &fake_uart;
        Modem_Open(0x3F8, 12, 3);
    }
    void TearDown() override {
        Modem_Close();
        Modem_Port = nullptr;
    }
};

}  // namespace

TEST_F(ModemTest, AnEmptyRingAndTheResultLines) {
    EXPECT_EQ(Modem_Get(), 0);
    EXPECT_EQ(Modem_Peek(), -1);
    deliver("\r\nOK\r\n");
    char answer[80];
    EXPECT_EQ(Modem_Result(answer, 0), 0);
    EXPECT_STREQ(answer, "OK");
    deliver("\r\nHELLO\r\n");
    EXPECT_EQ(Modem_Result(nullptr, 0), 4) << "an unknown answer";
    deliver("\r\nRING\r\n");
    EXPECT_EQ(Modem_Ring_Check(), 1);
    EXPECT_EQ(Modem_Ring_Check(), -1);
}

TEST_F(ModemTest, InitDialAndAnswer) {
    fake.answers = {"OK", "OK", "OK", "OK"};
    testing::internal::CaptureStdout();
    EXPECT_EQ(Modem_Init("ATS0=0"), 1);
    EXPECT_EQ(fake.lastCommand, "ATS0=0");
    fake.answers = {"CONNECT 2400"};
    EXPECT_EQ(Modem_Dial(1, "0891234"), 10);
    EXPECT_EQ(fake.lastCommand, "ATDT0891234");
    fake.answers = {"CONNECT 9600"};
    EXPECT_EQ(Modem_Dial(0, "0891234"), -1) << "9600 is not a connection it knows";
    EXPECT_EQ(fake.lastCommand, "ATDP0891234");
    EXPECT_EQ(fake.mcr & 1, 0) << "hung up";
    fake.answers = {"ERROR"};
    EXPECT_EQ(Modem_Init(nullptr), -1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("ATZ: OK"), std::string::npos);
}
