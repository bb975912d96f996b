// The modem layer over a pseudo-terminal: a thread plays a Hayes modem on the far side,
// echoing each command line and answering it with a result line, then passing data once
// connected. The layer runs on a virtual clock that the test moves, so its waits and
// time-outs pass at once and no test can hang.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/clock.h"
#include "host/serial.h"
#include "platform/media/modem.h"

namespace {

// The far side of the line. The constructor starts a thread that reads the line and feeds every
// byte to `take`, while the test's thread sets answers, sends bytes and reads back what was
// collected. One mutex guards the line and all the collected state, so a test sees a command
// either whole or not yet recorded. The thread sleeps in real time and takes no notice of the
// virtual clock.
class HayesModem {
public:
    explicit HayesModem(std::unique_ptr<host::SerialPort> line) : m_line(std::move(line)), m_thread([this] { run(); }) {}
    ~HayesModem() { closeLine(); }

    /// The result line for commands starting with `prefix` ("" for silence); others get "OK".
    void answer(const std::string& prefix, const std::string& result) {
        // The map is read by `take` on the modem's thread, so it changes only under the lock.
        // Setting the same prefix again replaces its result.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answers[prefix] = result;
    }
    /// Back to command mode with no answers set, as after the line was hung up.
    void reset() {
        // The recorded commands and data are kept. A test that runs several cases therefore notes
        // the number of commands beforehand and compares the difference.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answers.clear();
        m_connected = false;
        m_pending.clear();
    }
    void send(const std::string& bytes) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // After `closeLine` there is no line left and the bytes are dropped. The bytes go out as
        // they are, with no echo and no change of mode, which lets a test play a ring or a bare
        // result line.
        if (m_line) m_line->write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 1000);
    }
    std::vector<std::string> commands() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_commands;
    }
    /// What came after a connection was made.
    std::string data() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_data;
    }
    bool connected() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_connected;
    }
    /// The modem goes away: the far side of the line closes.
    void closeLine() {
        // The join comes before the lock: the thread takes the same mutex in each round, so
        // waiting for it with the mutex held would never end. Only then may the line go, since
        // `run` uses it without a null check. A second call finds nothing to join and does no
        // harm, which matters because the destructor calls this again after a test has.
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_line.reset();
    }

private:
    void run() {
        while (!m_stop) {
            uint8_t buf[256];
            int32_t n;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                // Reading and handling happen under one lock, so echo, recorded command and reply
                // form one step as seen from the test's thread.
                n = m_line->read(buf, sizeof buf, 0);
                for (int32_t i = 0; i < n; ++i) take(buf[i]);
            }
            // The sleep lies outside the lock, giving `send`, `commands` and the others their
            // chance at the mutex while the line is quiet.
            if (n <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Handles one byte; the caller holds the mutex. In command mode the byte is echoed and
    // gathered until a carriage return ends the line. For "ATZ" and its return with no answer set,
    // the far side gets "ATZ\r" back, followed by "\r\nOK\r\n".
    void take(uint8_t b) {
        if (m_connected) {
            m_data += char(b);
            return;
        }
        m_line->write(&b, 1, 1000);  // echo
        if (b != 13) {
            m_pending += char(b);
            return;
        }
        // The command is recorded before the answer is looked up, so one that is met with silence
        // still counts as sent.
        m_commands.push_back(m_pending);
        std::string result = "OK";
        // The longest matching prefix wins: with answers for "AT" and "ATD", a dial gets the
        // second. The comparison with >= lets a prefix of length 0 match as well.
        size_t best = 0;
        for (const auto& [prefix, r] : m_answers)
            if (m_pending.rfind(prefix, 0) == 0 && prefix.size() >= best) {
                best = prefix.size();
                result = r;
            }
        m_pending.clear();
        if (result.empty()) return;  // no answer at all
        const std::string reply = "\r\n" + result + "\r\n";
        m_line->write(reinterpret_cast<const uint8_t*>(reply.data()), reply.size(), 1000);
        // The mode changes after the reply has gone out, and on any result that begins with
        // CONNECT, "CONNECT 9600" included. From then on nothing is echoed or answered until
        // `reset`.
        if (result.rfind("CONNECT", 0) == 0) m_connected = true;
    }

    std::unique_ptr<host::SerialPort> m_line;
    std::mutex m_mutex;
    std::map<std::string, std::string> m_answers;
    std::vector<std::string> m_commands;
    std::string m_pending, m_data;
    bool m_connected = false;
    // Atomic because `run` tests it outside the mutex.
    std::atomic<bool> m_stop{false};
    // Declared last so that it is built last: the thread starts in the constructor's initialiser
    // list and uses the line, the mutex and the strings at once.
    std::thread m_thread;
};

// Fixture with COM1 mapped to a pseudo-terminal, the Hayes modem on its other end and a virtual
// clock. A blocking call of the layer goes through `run` or `result`, which move that clock;
// called directly, it could wait for time that nobody advances.
class ModemTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(host::openPseudoTerminal(m_pty, &why)) << why;
        // The variable has to be set before the port is opened, as it is what leads I/O address
        // 0x3F8, the usual one of COM1, to the pseudo-terminal.
        setenv("HOST_SERIAL_COM1", m_pty.devicePath.c_str(), 1);
        // The second argument is the UART's divisor of 115,200: 115,200 / 12 = 9,600. The third
        // holds the line control bits, where 3 means 8 data bits.
        ASSERT_EQ(Modem_Open(0x3F8, 12, 3), 1);  // 9600 baud, 8 bits, no parity, 1 stop bit
        m_modem = std::make_unique<HayesModem>(std::move(m_pty.controller));
        m_clock = std::make_unique<host::VirtualClock>(1000);
    }
    void TearDown() override {
        // The clock goes first, then the far side, then the port. The variable is removed at the
        // end, so that no later test opens this device.
        m_clock.reset();
        m_modem.reset();
        Modem_Close();
        unsetenv("HOST_SERIAL_COM1");
    }

    /// Runs `call` on a thread of its own and moves the virtual clock until it returns (at
    /// most `limitMs` of virtual time, then the test fails); gives the virtual time it took.
    uint32_t run(const std::function<void()>& call, uint32_t limitMs = Modem_Timeout_Ms + 5000) {
        std::atomic<bool> done{false};
        // Only differences of tick counts are used, and they are unsigned, so a counter that wraps
        // round still gives the right span.
        const uint32_t start = host::tickCount();
        std::thread t([&] {
            call();
            done = true;
        });
        // The clock moves only while the call waits on it, so the time it takes is what the
        // call itself waited, however slowly a loaded machine runs its thread.
        while (!done && host::tickCount() - start < limitMs) {
            // One step is 50 ms, so a measured time can exceed the real wait by up to a step. The
            // bounds in the tests leave room for that.
            if (m_clock->timedWaiters() > 0) m_clock->advance(50);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // Past the limit the call is stuck: a hang-up ends it.
        if (!done) m_modem->closeLine();
        // After the hang-up the clock moves on for up to 1,000 more steps, 50,000 ms of virtual
        // time, so that a call still in a timed wait can see the closed line and return before the
        // join.
        for (int i = 0; i < 1000 && !done; ++i) {
            m_clock->advance(50);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        t.join();
        EXPECT_TRUE(done.load()) << "the call did not end within " << limitMs << " ms";
        return host::tickCount() - start;
    }
    int32_t result(const std::function<int32_t()>& call, uint32_t* took = nullptr) {
        // 99 is a value that no test expects, so a call that never stored its result shows up as a
        // mismatch. Reading `r` after `run` needs no lock, because `run` has joined the thread
        // that wrote it.
        int32_t r = 99;
        const uint32_t t = run([&] { r = call(); });
        if (took) *took = t;
        return r;
    }
    // False also when no port is open.
    bool dtr() { return Modem_Device() && Modem_Device()->modemLines().dtr; }

    // Its controller end moves to the modem in `SetUp`; the device path stays here for later
    // comparison.
    host::PseudoTerminal m_pty;
    std::unique_ptr<HayesModem> m_modem;
    std::unique_ptr<host::VirtualClock> m_clock;
};

}  // namespace

TEST_F(ModemTest, InitSendsItsCommandsAndReadsPastTheEcho) {
    // The layer prints each command with its answer, so the output is captured, here to compare it
    // and further down to keep it out of the test log.
    testing::internal::CaptureStdout();
    EXPECT_EQ(result([] { return Modem_Init("ATS0=0"); }), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "ATZ: OK\nAT&D2: OK\nAT&M0: OK\nATS0=0: OK\n");
    EXPECT_EQ(m_modem->commands(), (std::vector<std::string>{"ATZ", "AT&D2", "AT&M0", "ATS0=0"}));

    // Which answer fails the start, and what it gives.
    struct Case {
        const char* command;
        const char* answer;
        int32_t want;
        size_t commandsSent;
    };
    // A refused ATZ or AT&M0 gives -1 and stops the sequence there, while AT&D2 hands on the
    // result code of its answer, 4 for ERROR and 3 for NO CARRIER. The caller's own command comes
    // last, and its ERROR does not fail the start: all four commands are sent and the result is
    // still 1.
    const Case cases[] = {
        {"ATZ", "ERROR", -1, 1},     {"AT&D2", "ERROR", 4, 2}, {"AT&D2", "NO CARRIER", 3, 2},
        {"AT&M0", "ERROR", -1, 3},   {"ATS0", "ERROR", 1, 4},  {"ATZ", "", -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " answered '" + c.answer + "'");
        m_modem->reset();
        m_modem->answer(c.command, c.answer);
        const size_t before = m_modem->commands().size();
        testing::internal::CaptureStdout();
        uint32_t took = 0;
        EXPECT_EQ(result([] { return Modem_Init("ATS0=0"); }, &took), c.want);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(m_modem->commands().size() - before, c.commandsSent);
        if (!*c.answer) {
            EXPECT_GE(took, Modem_Timeout_Ms) << "silence ends on the time-out";
        }
    }
}

TEST_F(ModemTest, DialCountsOnlyTheConnectionsItKnows) {
    struct Case {
        int32_t mode;
        const char* answer;
        int32_t want;
        const char* command;
    };
    // Mode 1 dials by tone (ATDT), mode 0 by pulse (ATDP). Three connections are known: plain,
    // 1200 and 2400, giving 1, 5 and 10. "CONNECT 9600" counts as a failure although the modem
    // itself has gone over to data, which is why each case begins with `reset`.
    const Case cases[] = {
        {1, "CONNECT 2400", 10, "ATDT0891234"}, {0, "CONNECT 1200", 5, "ATDP0891234"},
        {1, "CONNECT", 1, "ATDT0891234"},       {1, "CONNECT 9600", -1, "ATDT0891234"},
        {1, "BUSY", -1, "ATDT0891234"},         {1, "NO DIALTONE", -1, "ATDT0891234"},
        {1, "NO CARRIER", -1, "ATDT0891234"},   {1, "NO ANSWER", -1, "ATDT0891234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        m_modem->reset();
        m_modem->answer("ATD", c.answer);
        testing::internal::CaptureStdout();
        EXPECT_EQ(result([&] { return Modem_Dial(c.mode, "0891234"); }), c.want);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, std::string(c.command) + "\n" + c.answer + "\n");
        EXPECT_EQ(m_modem->commands().back(), c.command);
        EXPECT_EQ(dtr(), c.want > 0) << "a failed dial hangs up";
    }
}

TEST_F(ModemTest, ADialNobodyAnswersEndsOnTheTimeOut) {
    m_modem->answer("ATD", "");
    testing::internal::CaptureStdout();
    uint32_t took = 0;
    EXPECT_EQ(result([] { return Modem_Dial(1, "0891234"); }, &took), -1);
    testing::internal::GetCapturedStdout();
    EXPECT_GE(took, Modem_Timeout_Ms);
    // The upper bound shows that the time-out is waited out once and not once more for a retry.
    EXPECT_LT(took, Modem_Timeout_Ms + 1000);
    EXPECT_FALSE(dtr());
}

TEST_F(ModemTest, DataPassesBothWaysOnceConnected) {
    m_modem->answer("ATD", "CONNECT 2400");
    testing::internal::CaptureStdout();
    ASSERT_EQ(result([] { return Modem_Dial(1, "0891234"); }), 10);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(m_modem->connected());

    Modem_Send("Hallo", 0);
    // With 1 as second argument a carriage return follows the text, with 0 nothing does: 5 + 5 + 1
    // = 11 bytes, the count the loop below waits for.
    Modem_Send(" Welt", 1);
    // The modem's thread runs in real time, so this wait does too, for about two seconds at most.
    for (int i = 0; i < 2000 && m_modem->data().size() < 11; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(m_modem->data(), "Hallo Welt\r");

    // More than the ring holds: what does not fit waits in the port, nothing is overwritten.
    std::string block;
    // 7 and 256 have no common factor, so the pattern goes through all 256 byte values before it
    // repeats. Zero and carriage return are among them, and a lost or doubled byte shifts
    // everything after it.
    for (int i = 0; i < 3000; ++i) block += char(i * 7 % 256);
    m_modem->send(block);
    std::string got;
    int32_t most = 0;
    run([&] {
        for (size_t i = 0; i < block.size(); ++i) {
            // The fill level is sampled before each take. Its peak of 1,023 shows that the ring
            // was really full and that the rest of the 3,000 bytes had to wait.
            most = std::max(most, Modem_Count());
            got += char(Modem_Get_Wait());
        }
    });
    EXPECT_EQ(got, block);
    EXPECT_EQ(most, 1023);
    EXPECT_EQ(Modem_Count(), 0);
}

TEST_F(ModemTest, AnswerWaitsForARingThenTakesTheCall) {
    struct Case {
        const char* incoming;
        const char* ataAnswer;
        int32_t want;
        bool answered;
    };
    // Unlike a dial, a failed answer hands on the code of its result line: 3 for NO CARRIER, 12
    // for "CONNECT 9600". A line other than RING gives -1 and no ATA is sent.
    const Case cases[] = {
        {"RING", "CONNECT 2400", 10, true},
        {"RING", "CONNECT", 1, true},
        {"RING", "NO CARRIER", 3, true},  // a failed answer hangs up and gives its result
        {"RING", "CONNECT 9600", 12, true},
        {"BUSY", "CONNECT 2400", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.incoming) + " then " + c.ataAnswer);
        m_modem->reset();
        m_modem->answer("ATA", c.ataAnswer);
        const size_t before = m_modem->commands().size();
        std::atomic<int32_t> r{99};
        // `result` does not fit here, since the ring has to arrive in the middle of the call. The
        // call gets its own thread, and 99 in `r` means that it is still running.
        std::thread t([&] { r = Modem_Answer(); });
        // The line rings once the layer has flushed and gone on to hang up first.
        ASSERT_TRUE(m_clock->waitForTimedWaiters(1));
        m_clock->advance(1);
        m_modem->send(std::string("\r\n") + c.incoming + "\r\n");
        for (int i = 0; i < 20000 && r == 99; ++i) {
            m_clock->advance(10);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        t.join();
        EXPECT_EQ(r.load(), c.want);
        const std::vector<std::string> sent = m_modem->commands();
        EXPECT_EQ(sent.size() - before, c.answered ? 1u : 0u);
        if (c.answered) {
            EXPECT_EQ(sent.back(), "ATA");
        }
        // Only a failed answer hangs up; a line that did not ring stays ready.
        EXPECT_EQ(dtr(), c.answered ? c.want == 1 || c.want == 10 : true);
    }
}

TEST_F(ModemTest, ResultLinesAndTheRingCheck) {
    // An empty ring and a zero byte look the same to `Modem_Get`. `Modem_Peek` with its -1 and
    // `Modem_Count` tell them apart.
    EXPECT_EQ(Modem_Get(), 0) << "an empty ring";
    EXPECT_EQ(Modem_Peek(), -1);
    EXPECT_EQ(Modem_Count(), 0);
    EXPECT_EQ(Modem_Ring_Check(), -1) << "nothing waiting";

    struct Case {
        std::string line;
        int32_t want;
        std::string answer;
    };
    // Text that is no known result gives 4, the same code as ERROR. The answer keeps at most 64
    // characters: 64 come back whole and 100 are cut to 64, which with the closing zero fits the
    // 80-byte buffer.
    const Case cases[] = {
        {"\r\nOK\r\n", 0, "OK"},
        {"\r\nCARRIER 2400\r\n", 11, "CARRIER 2400"},
        {"\r\nHELLO\r\n", 4, "HELLO"},
        {"ATZ\r\r\nOK\r\n", 0, "OK"},  // after the echo
        {"\r\n" + std::string(64, 'x') + "\r\n", 4, std::string(64, 'x')},
        {"\r\n" + std::string(100, 'y') + "\r\n", 4, std::string(64, 'y')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        m_modem->send(c.line);
        char answer[80] = "";
        EXPECT_EQ(result([&] { return Modem_Result(answer, 0); }), c.want);
        EXPECT_EQ(answer, c.answer);
    }

    // The ring line arrives in two parts, 4 bytes and then 4 more. Waiting for the count each time
    // makes sure that the check sees the full 8 bytes.
    m_modem->send("\r\nRI");
    for (int i = 0; i < 2000 && Modem_Count() < 4; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(Modem_Peek(), '\r') << "the byte the next take gives";
    m_modem->send("NG\r\n");
    for (int i = 0; i < 2000 && Modem_Count() < 8; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(result([] { return Modem_Ring_Check(); }), 1);
    // 2 + 4 + 2 + 4 = 12 bytes. The check refuses BUSY and also discards the "more" behind it, as
    // the count of 0 shows.
    m_modem->send("\r\nBUSY\r\nmore");
    for (int i = 0; i < 2000 && Modem_Count() < 12; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(result([] { return Modem_Ring_Check(); }), -1);
    EXPECT_EQ(Modem_Count(), 0) << "flushed";
}

TEST_F(ModemTest, TheFarSideClosingIsCarrierLoss) {
    m_modem->answer("ATD", "CONNECT 2400");
    testing::internal::CaptureStdout();
    ASSERT_EQ(result([] { return Modem_Dial(1, "0891234"); }), 10);
    testing::internal::GetCapturedStdout();
    m_modem->closeLine();
    char answer[80] = "";
    uint32_t took = 0;
    // The modem never sent this line: the layer itself makes up "NO CARRIER" and its code 3 when
    // the port reports the far end gone.
    EXPECT_EQ(result([&] { return Modem_Result(answer, 0); }, &took), 3);
    EXPECT_STREQ(answer, "NO CARRIER");
    EXPECT_LT(took, 1000u) << "seen at once, not after the time-out";
    EXPECT_EQ(result([] { return int32_t(Modem_Get_Wait()); }, &took), 0);
    EXPECT_LT(took, 1000u);
    testing::internal::CaptureStdout();
    EXPECT_EQ(result([] { return Modem_Dial(1, "0891234"); }), -1);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(dtr());
}

TEST_F(ModemTest, TheUartSettingsBecomeTheLineSettings) {
    const host::SerialSettings s = Modem_Device()->settings();
    EXPECT_EQ(s.baud, 9600u);
    EXPECT_EQ(s.dataBits, 8);
    EXPECT_EQ(s.parity, host::Parity::None);
    EXPECT_EQ(s.stopBits, 1);
    // Line control bit 2 asks for a second stop bit, and 115,200 / 48 = 2,400. The port is
    // reopened without a close in between.
    ASSERT_EQ(Modem_Open(0x3F8, 48, 3 | 4), 1);
    EXPECT_EQ(Modem_Device()->settings().baud, 2400u);
    EXPECT_EQ(Modem_Device()->settings().stopBits, 2);
    // 115,200 / 7 is about 16,457, which is no standard rate. The failed open also leaves the
    // earlier port closed, as the null device below shows.
    EXPECT_EQ(Modem_Open(0x3F8, 7, 3), 0) << "no such line rate";
    EXPECT_EQ(Modem_Device(), nullptr);
    // 0x1A is binary 11010: the low bits 10 stand for 7 data bits, 8 switches parity on and 16
    // makes it even.
    EXPECT_EQ(Modem_Open(0x3F8, 12, 0x1A), 0) << "7 bits, even parity: a pseudo-terminal cannot";
    ASSERT_EQ(Modem_Open(0x3F8, 1, 3), 1);
    EXPECT_EQ(Modem_Device()->settings().baud, 115200u);
    EXPECT_EQ(Modem_Device()->path(), m_pty.devicePath);
}

// Without the fixture there is neither modem nor virtual clock. With no port open, each call has
// to return its "nothing there" value by itself, even the two that otherwise wait.
TEST(ModemPort, AMissingDeviceIsNotOpened) {
    setenv("HOST_SERIAL_COM2", "/nonexistent/qv57-modem", 1);
    EXPECT_EQ(Modem_Open(0x2F8, 12, 3), 0);
    EXPECT_EQ(Modem_Device(), nullptr);
    EXPECT_EQ(Modem_Get(), 0);
    EXPECT_EQ(Modem_Peek(), -1);
    EXPECT_EQ(Modem_Result(nullptr, 0), -1) << "at once, with no port";
    EXPECT_EQ(Modem_Get_Wait(), 0);
    Modem_Send("ATZ", 1);  // goes nowhere
    // Closing reports success although nothing was open.
    EXPECT_EQ(Modem_Close(), 1);
    unsetenv("HOST_SERIAL_COM2");
}
