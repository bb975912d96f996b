// The serial service over pseudo-terminals: raw bytes both ways, line settings, time-outs on
// the host clock, hang-up, and the devices that cannot be opened.
#include "host/serial.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/clock.h"
#include "temp_dir.h"

namespace {

// Gathers reads of at most 50 ms each until `want` bytes are in, `timeoutMs` has passed or a read
// answers below zero. A short result therefore means a time-out or a hang-up, and a result can be
// longer than `want`, since a read takes up to 256 bytes. The limit counts on the host clock, so
// under a virtual clock that stands still only data or an error ends the loop.
std::string readAll(host::SerialPort& port, size_t want, uint32_t timeoutMs = 2000) {
    std::string got;
    const uint32_t start = host::tickCount();
    while (got.size() < want && host::tickCount() - start < timeoutMs) {
        uint8_t buf[256];
        const int32_t n = port.read(buf, sizeof buf, 50);
        if (n < 0) break;
        got.append(reinterpret_cast<const char*>(buf), size_t(n));
    }
    return got;
}

// Passes the length explicitly, so NUL bytes in `s` are sent too. The result is the port's own
// answer, which the tests compare with the number of bytes.
int32_t writeText(host::SerialPort& port, const std::string& s) {
    return port.write(reinterpret_cast<const uint8_t*>(s.data()), s.size(), 1000);
}

// Each test gets a fresh pair: m_pty.controller plays the far end of the line, and m_device is the
// program's port, opened by path as a real one would be. A failed ASSERT in SetUp keeps the test
// body from running with a null port.
class SerialTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(host::openPseudoTerminal(m_pty, &why)) << why;
        ASSERT_FALSE(m_pty.devicePath.empty());
        m_device = host::openSerialPort(m_pty.devicePath, &why);
        ASSERT_NE(m_device, nullptr) << why;
    }

    host::PseudoTerminal m_pty;
    // Declared after m_pty, so it is destroyed first and the port closes before its controller.
    std::unique_ptr<host::SerialPort> m_device;
};

}  // namespace

TEST_F(SerialTest, BytesPassBothWaysUnchanged) {
    // Carriage returns, line feeds, NUL and the control characters a cooked terminal would
    // act on (^C, ^D, ^S, ^Q, DEL) all pass as they are, with no echo.
    std::string all;
    for (int i = 0; i < 256; ++i) all += char(i);
    ASSERT_EQ(writeText(*m_pty.controller, all), 256);
    EXPECT_EQ(readAll(*m_device, 256), all);
    ASSERT_EQ(writeText(*m_device, "ATDT0891234\r"), 12);
    // A terminal that echoes would have sent the 256 bytes back to the controller, where they
    // would be read ahead of this text.
    EXPECT_EQ(readAll(*m_pty.controller, 12), "ATDT0891234\r");
    EXPECT_EQ(m_device->available(), 0u) << "nothing came back as an echo";

    ASSERT_EQ(writeText(*m_pty.controller, "\r\nOK\r\n"), 6);
    // The bytes may take a moment to cross, so this polls for up to about 200 ms. Asking for the
    // count takes nothing out: the read below still gets all six.
    for (int i = 0; i < 200 && m_device->available() < 6; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(m_device->available(), 6u);
    EXPECT_EQ(readAll(*m_device, 6), "\r\nOK\r\n");
    EXPECT_EQ(m_device->path(), m_pty.devicePath);
}

TEST_F(SerialTest, LineSettingsAreKeptOrRefused) {
    struct Case {
        host::SerialSettings s;
        bool taken;
    };
    const Case cases[] = {
        {{9600, 8, host::Parity::None, 1}, true},     {{2400, 8, host::Parity::None, 2}, true},
        {{115200, 8, host::Parity::None, 1}, true},   {{300, 8, host::Parity::None, 2}, true},
        // A pseudo-terminal carries 8 bits without parity only.
        {{2400, 7, host::Parity::Even, 1}, false},    {{1200, 8, host::Parity::Odd, 2}, false},
        {{9600, 5, host::Parity::Mark, 1}, false},    {{12345, 8, host::Parity::None, 1}, false},
        {{9600, 9, host::Parity::None, 1}, false},    {{9600, 4, host::Parity::None, 1}, false},
        {{9600, 8, host::Parity::None, 3}, false},    {{0, 8, host::Parity::None, 1}, false},
    };
    // The settings that must be in force. Only an accepted case replaces them, so after 300 baud
    // with 2 stop bits is taken, each of the refused cases must still read back exactly that.
    host::SerialSettings last = m_device->settings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s.baud);
        EXPECT_EQ(m_device->configure(c.s), c.taken);
        if (c.taken) last = c.s;
        const host::SerialSettings now = m_device->settings();
        EXPECT_EQ(now.baud, last.baud);
        EXPECT_EQ(now.dataBits, last.dataBits);
        EXPECT_EQ(now.parity, last.parity);
        EXPECT_EQ(now.stopBits, last.stopBits);
    }
    // Still raw after a change of settings.
    ASSERT_EQ(writeText(*m_pty.controller, "a\rb\n"), 4);
    // With input translation switched on, the carriage return would arrive as a line feed.
    EXPECT_EQ(readAll(*m_device, 4), "a\rb\n");
}

TEST_F(SerialTest, ReadTimeOutsRunOnTheHostClock) {
    uint8_t b = 0;
    EXPECT_EQ(m_device->read(&b, 1, 0), 0) << "time-out 0: only what is there";

    // From here to the end of the test, host time moves only through advance(). The read starts at
    // 1000 and waits 500, so it is due at 1500.
    host::VirtualClock clock(1000);
    // 99 marks a read that has not returned; a one-byte read answers -1, 0 or 1.
    std::atomic<int32_t> result{99};
    std::atomic<uint32_t> endedAt{0};
    std::thread reader([&] {
        result = m_device->read(&b, 1, 500);
        endedAt = host::tickCount();
    });
    // Real time, to let the reader start its wait while the clock still shows 1000. If the clock
    // moved first, the read would end later than 1500.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(result.load(), 99) << "the virtual clock has not moved";
    // 1499, one millisecond short of the deadline.
    clock.advance(499);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(result.load(), 99);
    clock.advance(1);
    for (int i = 0; i < 2000 && result.load() == 99; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // endedAt is stored after result, so seeing the result is not enough: the join makes sure both
    // are written.
    reader.join();
    EXPECT_EQ(result.load(), 0);
    EXPECT_EQ(endedAt.load(), 1500u);

    // Data ends a wait at once.
    std::thread late([&] { result = m_device->read(&b, 1, host::kInfinite); });
    // Lets the reader reach its wait first. The virtual clock stands still and the wait is
    // infinite, so only the byte can end it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    writeText(*m_pty.controller, "X");
    late.join();
    EXPECT_EQ(result.load(), 1);
    EXPECT_EQ(b, 'X');
}

TEST_F(SerialTest, TheControllerClosingIsAHangUp) {
    EXPECT_FALSE(m_device->hungUp());
    writeText(*m_pty.controller, "unread");
    m_pty.controller.reset();
    EXPECT_TRUE(m_device->hungUp());
    uint8_t buf[16];
    // The hang-up wins over the six bytes still unread: the read answers -1 and does not hand them
    // out.
    EXPECT_EQ(m_device->read(buf, sizeof buf, 100), -1);
    EXPECT_EQ(m_device->write(buf, 1, 100), -1);
    EXPECT_TRUE(m_device->hungUp()) << "stays hung up";
}

TEST_F(SerialTest, TheProgramMayReopenItsSide) {
    m_device.reset();
    // Written while the program's side is closed; the bytes must wait for the next open.
    writeText(*m_pty.controller, "kept");
    m_device = host::openSerialPort(m_pty.devicePath);
    ASSERT_NE(m_device, nullptr);
    // The program closing its side is not a hang-up for the controller, unlike the reverse case in
    // the test above.
    EXPECT_FALSE(m_pty.controller->hungUp());
    EXPECT_FALSE(m_device->hungUp());
    EXPECT_EQ(readAll(*m_device, 4), "kept");
}

TEST_F(SerialTest, APseudoTerminalHasNoModemLines) {
    EXPECT_FALSE(m_device->hasModemLines());
    // False says that no line was really switched, yet the requested state is remembered and read
    // back below.
    EXPECT_FALSE(m_device->setDtr(true));
    EXPECT_FALSE(m_device->setRts(true));
    host::ModemLines l = m_device->modemLines();
    EXPECT_TRUE(l.dtr) << "the state asked for is kept";
    EXPECT_TRUE(l.rts);
    EXPECT_FALSE(l.cts || l.dsr || l.dcd || l.ring);
    m_device->setDtr(false);
    EXPECT_FALSE(m_device->modemLines().dtr);
}

TEST(Serial, DevicesThatCannotBeOpened) {
    hosttest::TempDir dir;
    std::string why;
    const std::string missing = dir.str() + "/ttyS9";
    EXPECT_EQ(host::openSerialPort(missing, &why), nullptr);
    EXPECT_NE(why.find(missing), std::string::npos) << why;

    const std::string file = dir.str() + "/plain";
    std::ofstream(file) << "not a terminal";
    // Emptied so that the message checked next can only come from this call.
    why.clear();
    EXPECT_EQ(host::openSerialPort(file, &why), nullptr);
    EXPECT_NE(why.find("not a serial device"), std::string::npos) << why;
    EXPECT_EQ(host::openSerialPort(dir.str()), nullptr) << "a folder";
}

TEST(Serial, ComPortsMapThroughTheEnvironment) {
    // The variables may be set in the environment the tests run in, which would hide the defaults.
    // Port n defaults to ttyS(n-1).
    unsetenv("HOST_SERIAL_COM1");
    unsetenv("HOST_SERIAL_COM2");
    EXPECT_EQ(host::serialDevicePath(1), "/dev/ttyS0");
    EXPECT_EQ(host::serialDevicePath(2), "/dev/ttyS1");
    setenv("HOST_SERIAL_COM2", "/dev/pts/77", 1);
    EXPECT_EQ(host::serialDevicePath(2), "/dev/pts/77");
    EXPECT_EQ(host::serialDevicePath(1), "/dev/ttyS0");
    setenv("HOST_SERIAL_COM2", "", 1);
    EXPECT_EQ(host::serialDevicePath(2), "/dev/ttyS1") << "an empty setting is no setting";
    // The environment belongs to the whole process and would carry over into later tests.
    unsetenv("HOST_SERIAL_COM2");
}
