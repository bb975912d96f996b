/*
 * Checks the debug monitor from the bytes up: record layouts, framed packets on a loopback socket,
 * the canvas of controls, then a monitor and a game talking to each other. The long talk is
 * written as two plain functions that meet through numbered stages, so the same script runs once
 * between two threads and once between two processes. Incoming data is taken in by Poll, so the
 * waiting helpers poll in a loop with a limit and report failure instead of hanging. The
 * environment setting and the send time-out flag belong to the whole process, and the fixture
 * resets both around its cases.
 */
#include "net/debug_monitor.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "datakit/host_fonts.h"
#include "host/controls.h"
#include "host/files.h"
#include "host/gdi.h"
#include "host/headless.h"
#include "host/stream.h"
#include "host/window.h"
#include "map/map_object.h"
#include "../../../host/tests/child_process.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Binds port 0 so that the system picks a port, then lets the listener go on return. The number is
// therefore free but not held: a caller can listen on it, or count on a connection to it being
// refused. Zero means that no listener could be made.
uint16_t FreePort() {
    auto listener = host::listenLoopback(0, 1);
    return listener ? listener->port() : 0;
}

// The condition is tested before the deadline and before the first Poll, so one that already holds
// returns at once, and the result of the last Poll is still looked at before giving up. The steady
// clock keeps changes of the system time out of the limit.
bool PollUntil(CDebugMonitor& monitor, const std::function<bool()>& done, int timeoutMs = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        // Only this one end is polled. The other end must run on its own thread or have sent its
        // data already, or the wait runs out.
        monitor.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Tries up to 2000 times with a pause of a millisecond between, so a missing client costs about
// two seconds or a little more and yields null.
std::unique_ptr<host::StreamConnection> AcceptWithin(host::StreamListener& listener) {
    for (int i = 0; i < 2000; ++i) {
        if (auto accepted = listener.accept()) {
            return accepted;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return nullptr;
}

// A stream may hand over a packet in pieces, so this goes on until the count is reached or a
// receive gives nothing. The result can be shorter than asked.
Bytes ReadBytes(host::StreamConnection& stream, size_t count) {
    Bytes out(count);
    size_t got = 0;
    while (got < count) {
        const int piece = stream.receive(out.data() + got, count - got, 2000);
        if (piece <= 0) {
            break;
        }
        got += static_cast<size_t>(piece);
    }
    // Cut to what really arrived, so that a short read fails a comparison by its size instead of
    // passing zeros off as received bytes.
    out.resize(got);
    return out;
}

// Cases that open a link need the setting, since Connect and Listen return 0 without it. The
// record and canvas cases do without this fixture because they use no link.
class DebugMonitorEnv : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("QUELLATRO_DEBUG_MONITOR", "1", 1);
        // The flag outlives the socket that set it and makes sends on other links fail too, so a
        // time-out in one case must not reach the next.
        g_bDebugSendTimedOut = false;
    }
    void TearDown() override {
        ::unsetenv("QUELLATRO_DEBUG_MONITOR");
        g_bDebugSendTimedOut = false;
    }
};

// Keeps each notification as event, object and value in order of arrival; text entered in control
// 11 with a limit of 16 is kept as {2, 11, 16}.
struct Recorder : CListener {
    int32_t Notify(int32_t event, void* object, int32_t value) override {
        // The object pointer carries a control's id as a plain number here, so it is cast back and
        // must not be dereferenced.
        events.push_back({event, static_cast<int32_t>(reinterpret_cast<intptr_t>(object)), value});
        return 1;
    }
    std::vector<std::array<int32_t, 3>> events;
};

TEST(DebugMonitorRecords, ControlRecordLaysOutSixtyBytesAndItsText) {
    DebugControlRecord r;
    r.kind = kDebugEdit;
    r.x = -2;
    r.y = 300;
    r.textLimit = 12;
    r.width = 0x1234;
    r.height = 0x0056;
    r.style = 0x50800000;
    r.id = 0x0707;
    r.font = 0xAABBCCDD;
    r.textColour = 0x000000FF;
    r.backColour = 0x00FF0000;
    r.userValue = 9;
    r.flags = 0x1FF;
    r.text = "Hi";
    const Bytes bytes = EncodeControlRecord(r);
    // 60 fixed bytes, the two letters and the ending zero.
    ASSERT_EQ(bytes.size(), 63u);
    // Pairs of an offset and the bytes wanted there, low byte first: x = -2 is 0xFFFE and gives FE
    // FF, y = 300 is 0x012C and gives 2C 01. Offsets 18, 36 and 54 begin gaps that are not
    // compared.
    const std::vector<std::pair<size_t, Bytes>> fields = {
        {0, {2, 0}},
        {2, {0xFE, 0xFF}},
        {4, {0x2C, 0x01}},
        {6, {12, 0}},
        {8, {0x34, 0x12}},
        {10, {0x56, 0}},
        {12, {0, 0, 0x80, 0x50}},
        {16, {7, 7}},
        {20, {0xDD, 0xCC, 0xBB, 0xAA}},
        {24, {0xFF, 0, 0, 0}},
        {28, {0, 0, 0xFF, 0}},
        {32, {0, 0, 0, 0}},
        {40, {9, 0, 0, 0}},
        {44, {0, 0, 0, 0, 0, 0, 0, 0}},
        {52, {0xFF, 0x01}},
        {56, {0, 0, 0, 0}},
        {60, {'H', 'i', 0}},
    };
    for (const auto& [at, want] : fields) {
        EXPECT_EQ(Bytes(bytes.begin() + at, bytes.begin() + at + want.size()), want) << "offset " << at;
    }
    DebugControlRecord back;
    ASSERT_EQ(DecodeControlRecord(bytes.data(), bytes.size(), back), 1);
    EXPECT_EQ(back.x, -2);
    EXPECT_EQ(back.style, 0x50800000u);
    EXPECT_EQ(back.userValue, 9u);
    EXPECT_EQ(back.text, "Hi");

    // r.text still holds "Hi", but without the text flag it is not written and the record shrinks
    // to its fixed part.
    r.flags = kDebugHasPosition;
    EXPECT_EQ(EncodeControlRecord(r).size(), kDebugControlSize);
    // Short records and texts that are not ended inside the payload are refused.
    EXPECT_EQ(DecodeControlRecord(bytes.data(), 59, back), 0);
    // 59 is one byte short of the fixed part; 62 has all of it and both letters but lacks the
    // ending zero.
    EXPECT_EQ(DecodeControlRecord(bytes.data(), 62, back), 0);
}

TEST(DebugMonitorRecords, EventRecordIsTwentyBytesAndATextOneLongerThanTheLimit) {
    DebugEventRecord e{kDebugTextEntered, 4, 8, 3, "abc"};
    const Bytes text = EncodeEventRecord(e);
    // 20 fixed bytes plus the limit of 8 and one for the zero. The size follows the limit, not the
    // three letters in use.
    ASSERT_EQ(text.size(), 29u);
    EXPECT_EQ(Bytes(text.begin(), text.begin() + 12), (Bytes{2, 0, 4, 0, 8, 0, 0, 0, 3, 0, 0, 0}));
    EXPECT_EQ(Bytes(text.begin() + 20, text.end()), (Bytes{'a', 'b', 'c', 0, 0, 0, 0, 0, 0}));
    DebugEventRecord back;
    ASSERT_EQ(DecodeEventRecord(text.data(), text.size(), back), 1);
    EXPECT_EQ(back.text, "abc");
    EXPECT_EQ(back.textLimit, 8);

    e.text = "much longer than eight";
    // A text beyond the limit is cut to fit, so the packet keeps its 29 bytes.
    EXPECT_EQ(EncodeEventRecord(e).size(), 29u);
    const Bytes button = EncodeEventRecord({kDebugButtonPressed, 5, 0, 7, {}});
    EXPECT_EQ(button.size(), kDebugEventSize);
    ASSERT_EQ(DecodeEventRecord(button.data(), button.size(), back), 1);
    EXPECT_EQ(back.kind, kDebugButtonPressed);
    EXPECT_EQ(DecodeEventRecord(button.data(), 19, back), 0);
    // A text event whose text has no zero inside the packet is refused.
    EXPECT_EQ(DecodeEventRecord(text.data(), 23, back), 0);
}

TEST_F(DebugMonitorEnv, OffUnlessTheSettingEnablesIt) {
    ::unsetenv("QUELLATRO_DEBUG_MONITOR");
    CDebugMonitor game;
    EXPECT_EQ(game.Connect(nullptr, "127.0.0.1"), 0);
    CDebugMonitor monitor;
    EXPECT_EQ(monitor.Listen(nullptr, nullptr), 0);
    EXPECT_EQ(monitor.Link(), nullptr);
}

TEST_F(DebugMonitorEnv, PacketsAreFramedByTheMarkerAndALengthAndStrayBytesAreDropped) {
    auto listener = host::listenLoopback(0, 1);
    ASSERT_NE(listener, nullptr);
    CDebugSocket client({}, 1);
    client.m_Port = listener->port();
    ASSERT_EQ(client.ConnectTo("127.0.0.1"), 1);
    auto raw = AcceptWithin(*listener);
    ASSERT_NE(raw, nullptr);

    const Bytes payload(1000, 0x5A);
    ASSERT_EQ(client.Send(payload.data(), 3), 1);
    // Four bytes of header come before the payload: the marker F0 F0, then the length with its low
    // byte first. 3 gives 03 00, and the 1000 below is 0x03E8 and gives E8 03.
    EXPECT_EQ(ReadBytes(*raw, 7), (Bytes{0xF0, 0xF0, 3, 0, 0x5A, 0x5A, 0x5A}));
    ASSERT_EQ(client.Send(payload.data(), payload.size()), 1);
    const Bytes big = ReadBytes(*raw, 1004);
    ASSERT_EQ(big.size(), 1004u);
    EXPECT_EQ(Bytes(big.begin(), big.begin() + 4), (Bytes{0xF0, 0xF0, 0xE8, 0x03}));

    // Two stray bytes, then a frame: the stray pair is dropped, the frame queued.
    const Bytes wire = {'A', 'B', 0xF0, 0xF0, 2, 0, 'o', 'k'};
    ASSERT_EQ(raw->send(wire.data(), wire.size()), static_cast<int>(wire.size()));
    size_t length = 0;
    const uint8_t* packet = nullptr;
    // TakePacket gives null until a whole frame has come in, so each round polls first and then
    // asks again.
    for (int i = 0; i < 2000 && !packet; ++i) {
        client.Poll();
        packet = client.TakePacket(&length);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(Bytes(packet, packet + length), (Bytes{'o', 'k'}));
    EXPECT_EQ(client.GetPacketCount(), 2);  // each notification counts, the dropped one too
    EXPECT_EQ(client.TakePacket(), nullptr);

    // A packet longer than the receive buffer is dropped when it is taken.
    Bytes oversized = {0xF0, 0xF0, 0xE9, 0x03};
    // 0x03E9 is 1001, so the header is followed by just as many payload bytes as it announces, and
    // the length itself is honest.
    oversized.resize(4 + 1001, 1);
    ASSERT_EQ(raw->send(oversized.data(), oversized.size()), static_cast<int>(oversized.size()));
    // Waits on the packet count, because a dropped packet never gives a pointer to wait for.
    for (int i = 0; i < 200 && client.GetPacketCount() < 3; ++i) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(client.GetPacketCount(), 3);
    EXPECT_EQ(client.TakePacket(), nullptr);
    // Dropping the oversized packet costs only that packet; the link stays up.
    EXPECT_EQ(client.IsConnected(), 1);
}

TEST_F(DebugMonitorEnv, ASendThatTimesOutStopsEveryLaterSend) {
    auto listener = host::listenLoopback(0, 1);
    ASSERT_NE(listener, nullptr);
    CDebugSocket client({}, 1);
    client.m_Port = listener->port();
    uint32_t now = 0xFFFFF000u;  // the time-out is measured across the tick count's wrap
    // Each reading moves the clock on by 50, so the time-out comes after a number of readings and
    // not after real waiting. The 82nd reading passes the wrap: 82 * 50 = 4100, and only 4096 were
    // left.
    client.m_Clock = [&now] { return now += 50; };
    ASSERT_EQ(client.ConnectTo("127.0.0.1"), 1);
    auto raw = AcceptWithin(*listener);  // never reads
    ASSERT_NE(raw, nullptr);
    const Bytes payload(1000, 1);
    int sends = 0;
    // As the other end never reads, the buffers between fill up until a send can't finish. The cap
    // only keeps the loop finite should that never happen.
    while (client.Send(payload.data(), payload.size()) == 1 && sends < 100000) {
        ++sends;
    }
    EXPECT_TRUE(g_bDebugSendTimedOut);
    EXPECT_GT(sends, 0);

    // From now on nothing is sent, also over a fresh link.
    auto listener2 = host::listenLoopback(0, 1);
    CDebugSocket other({}, 1);
    other.m_Port = listener2->port();
    ASSERT_EQ(other.ConnectTo("127.0.0.1"), 1);
    auto raw2 = AcceptWithin(*listener2);
    ASSERT_NE(raw2, nullptr);
    // This socket has never timed out itself; it is refused because the flag is shared by all of
    // them.
    EXPECT_EQ(other.Send(payload.data(), 4), 0);
    uint8_t byte = 0;
    // 100 ms without a byte shows that the refused send put nothing on the wire, not even a
    // header.
    EXPECT_EQ(raw2->receive(&byte, 1, 100), 0);
}

TEST_F(DebugMonitorEnv, HostNameFileIsReadIntoAtMostNineteenCharacters) {
    const auto dir = std::filesystem::temp_directory_path() / "quellatro-debug-monitor";
    std::filesystem::create_directories(dir);
    const auto path = (dir / "HOST.NAM").string();
    std::ofstream(path) << std::string(40, 'h');
    // The install directory is shared by the whole process, so the old one is kept here and put
    // back once the file cases are done.
    const std::string savedInstall = host::installDir();
    host::setInstallDir(dir.string());
    char name[kDebugHostNameSize];
    // Filled with 'x' so that a missing ending zero would show as extra letters in the comparison.
    std::memset(name, 'x', sizeof name);
    // The file is found although it was written to the temporary directory: the root of C: stands
    // for the install directory.
    ASSERT_EQ(ReadHostNameFile("C:\\HOST.NAM", name), 1);
    EXPECT_EQ(std::string(name), std::string(19, 'h'));
    EXPECT_EQ(ReadHostNameFile("C:\\NONE", name), 0);

    // Without a name the game side connects to the machine HOST.NAM names.
    std::ofstream(path) << "127.0.0.1";
    auto listener = host::listenLoopback(0, 1);
    ASSERT_NE(listener, nullptr);
    CDebugMonitor game;
    game.m_Port = listener->port();
    EXPECT_EQ(game.Connect(nullptr, nullptr), 1);
    // The listener stays up while the file goes, so the failure that follows comes from the
    // missing name and not from a refused connection.
    std::filesystem::remove(path);
    CDebugMonitor missing;
    missing.m_Port = listener->port();
    EXPECT_EQ(missing.Connect(nullptr, nullptr), 0);
    EXPECT_EQ(missing.Link(), nullptr);
    host::setInstallDir(savedInstall);
    std::filesystem::remove_all(dir);
    // A name that does not resolve or a refused connection leave no link.
    CDebugMonitor refused;
    // FreePort has closed its listener again, so nothing answers on this port.
    refused.m_Port = FreePort();
    EXPECT_EQ(refused.Connect(nullptr, "127.0.0.1"), 0);
    EXPECT_EQ(refused.Link(), nullptr);
}

// Builds a record for the cases below. A text, even an empty one, sets the text flag by itself, so
// callers name only the other flags; null leaves both text and flag out. Position, colours and
// limits are filled in by the caller afterwards.
DebugControlRecord Control(uint16_t kind, uint16_t id, uint16_t flags, const char* text = nullptr) {
    DebugControlRecord r;
    r.kind = kind;
    r.id = id;
    r.flags = flags;
    if (text) {
        r.text = text;
        r.flags |= kDebugHasText;
    }
    return r;
}

TEST(DebugMonitorCanvas, RecordsCreateChangeAndRemoveControlsByTheirFlags) {
    CDebugMonitor monitor;
    DebugControlRecord label =
        Control(kDebugLabel, 1, kDebugHasPosition | kDebugHasFont | kDebugHasStyle, "Cash");
    label.x = 30;
    label.y = 40;
    label.font = 0x12345678;
    label.style = 0xFFFFFFFF;
    monitor.HandleControl(label);
    // The pointer is read again after later records for the same id, so changing a control has to
    // keep the object where it is.
    DebugControl* c = monitor.FindControl(1);
    ASSERT_NE(c, nullptr);
    // Without a size the text's extent plus 8 pixels each way; the wire's font is not used and
    // only the visible, child and border style bits pass.
    EXPECT_EQ(c->windowWidth, 4 * 8 + 8);
    EXPECT_EQ(c->windowHeight, 13 + 8);
    EXPECT_EQ(c->record.font, 0u);
    // The record asked for every style bit, so what is left is exactly the mask.
    EXPECT_EQ(c->record.style, kDebugAllowedStyles);
    EXPECT_EQ(c->windowText, "Cash");
    EXPECT_EQ(c->windowX, 30);

    // A second record changes only what its flags name.
    DebugControlRecord colour = Control(kDebugLabel, 1, kDebugHasTextColour);
    colour.x = 999;
    colour.textColour = 0xFF;
    monitor.HandleControl(colour);
    // x was sent as 999, but the record lacks the position flag, so the old 30 stays.
    EXPECT_EQ(c->record.x, 30);
    EXPECT_EQ(c->record.text, "Cash");
    EXPECT_EQ(c->record.textColour, 0xFFu);
    DebugControlRecord sized = Control(kDebugLabel, 1, kDebugHasSize, "Money");
    sized.width = 200;
    sized.height = 30;
    monitor.HandleControl(sized);
    EXPECT_EQ(c->windowText, "Money");
    EXPECT_EQ(c->windowWidth, 200);

    DebugControlRecord edit = Control(kDebugEdit, 2, kDebugHasTextLimit | kDebugHasBackColour, "abcdef");
    edit.textLimit = 4;
    edit.backColour = 0x00FF00;
    monitor.HandleControl(edit);
    DebugControl* e = monitor.FindControl(2);
    ASSERT_NE(e, nullptr);
    // The limit of 4 applies to text sent by the game as well, so "abcdef" loses its last two
    // letters.
    EXPECT_EQ(e->windowText, "abcd");
    EXPECT_EQ(e->brush, 0x00FF00u);
    monitor.HandleControl(Control(kDebugButton, 3, 0, "Go"));
    EXPECT_EQ(monitor.FindControl(3)->windowText, "Go");
    EXPECT_EQ(monitor.Controls().size(), 3u);

    monitor.HandleControl(Control(kDebugRemove, 1, 0));
    EXPECT_EQ(monitor.FindControl(1), nullptr);
    // Kind 9 creates nothing: controls 2 and 3 are left after the removal of 1, and the count
    // stays at two.
    monitor.HandleControl(Control(9, 4, 0, "?"));
    EXPECT_EQ(monitor.Controls().size(), 2u);
}

TEST(DebugMonitorCanvas, ScrollOperationsStayOnTheCanvasAndMoveEveryControl) {
    CDebugMonitor monitor;
    DebugControlRecord label = Control(kDebugLabel, 1, kDebugHasPosition, "x");
    label.x = 700;
    label.y = 1000;
    monitor.HandleControl(label);
    const DebugControl* c = monitor.FindControl(1);
    struct Step {
        std::function<void(CDebugMonitor&)> op;
        int x, y;
    };
    // Each row holds an operation and the scroll position after it. The rows build on one another,
    // so a row can't be moved or dropped alone. A line is 1 and a page 640 by 480: page right from
    // 1 would give 641 and stops at 640, page left from 639 would give -1 and stops at 0.
    const std::vector<Step> steps = {
        {[](CDebugMonitor& m) { m.ScrollLineUp(); }, 0, 0},
        {[](CDebugMonitor& m) { m.ScrollLineLeft(); }, 0, 0},
        {[](CDebugMonitor& m) { m.ScrollLineDown(); }, 0, 1},
        {[](CDebugMonitor& m) { m.ScrollLineRight(); }, 1, 1},
        {[](CDebugMonitor& m) { m.ScrollPageDown(); }, 1, 481},
        {[](CDebugMonitor& m) { m.ScrollPageRight(); }, 640, 481},  // not beyond 1280 - 640
        {[](CDebugMonitor& m) { m.ScrollLineRight(); }, 640, 481},
        {[](CDebugMonitor& m) { m.ScrollLineLeft(); }, 639, 481},
        {[](CDebugMonitor& m) { m.ScrollToY(3350); }, 639, 3350},
        {[](CDebugMonitor& m) { m.ScrollPageDown(); }, 639, 3360},  // not beyond 3840 - 480
        {[](CDebugMonitor& m) { m.ScrollLineDown(); }, 639, 3360},
        {[](CDebugMonitor& m) { m.ScrollPageUp(); }, 639, 2880},
        {[](CDebugMonitor& m) { m.ScrollPageLeft(); }, 0, 2880},
        {[](CDebugMonitor& m) { m.ScrollToX(5); }, 5, 2880},
        {[](CDebugMonitor& m) { m.Reposition(); }, 5, 2880},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].op(monitor);
        EXPECT_EQ(monitor.m_nScrollX, steps[i].x) << "step " << i;
        EXPECT_EQ(monitor.m_nScrollY, steps[i].y) << "step " << i;
        // Controls keep their canvas position and are shown at that position less the scroll, so x
        // = 700 lands at 60 when scrolled to 640. Negative places are allowed: y = 1000 becomes
        // -2360 at the lowest scroll.
        EXPECT_EQ(c->windowX, 700 - steps[i].x) << "step " << i;
        EXPECT_EQ(c->windowY, 1000 - steps[i].y) << "step " << i;
    }
}

// The monitor's side of the loopback talk: listens, takes three controls, answers with a focus,
// a changed text and a button press, sees the game drop the connection and listens again for
// the next game. `reached` tells the game side how far it has come.
void MonitorSide(uint16_t port, const std::function<void(int)>& reached) {
    // A failed ASSERT leaves only this function. The next stage is then never reported, and the
    // game side notices by its own wait running out.
    CDebugMonitor monitor;
    monitor.m_Port = port;
    ASSERT_EQ(monitor.Listen(nullptr, nullptr), 1);
    // Told only after Listen has worked, as the game side tries to connect just once.
    reached(1);
    ASSERT_TRUE(PollUntil(monitor, [&] { return monitor.Controls().size() == 3; }, 20000));
    EXPECT_EQ(monitor.Caption().rfind("Messages ", 0), 0u);
    EXPECT_EQ(monitor.FindControl(10)->windowText, "Cash");
    EXPECT_EQ(monitor.FindControl(11)->windowText, "abc");
    EXPECT_EQ(monitor.FindControl(12)->windowText, "Go");
    // The order counts: focus first, then the new text, then the two commands. The game side
    // expects exactly two events from this, the text before the button.
    monitor.OnCommand(11, 0x100);
    EXPECT_EQ(monitor.m_nFocusId, 11);
    monitor.SetWindowText(11, "typed in");
    monitor.OnCommand(11, 0x200);
    monitor.OnCommand(12, 0);
    uint32_t text = 0;
    bool transparent = false;
    // Control 11 answers with the background colour the game sent for it; the button below was
    // sent none and gets white.
    EXPECT_EQ(monitor.OnCtlColor(11, &text, &transparent), 0x0000FFu);
    EXPECT_TRUE(transparent);
    EXPECT_EQ(monitor.OnCtlColor(12, &text, &transparent), 0xFFFFFFu);
    // The label goes by its own remove record while the link is up. The edit and the button are
    // never removed by the game, so the empty list after this comes from the lost connection.
    ASSERT_TRUE(PollUntil(monitor, [&] { return monitor.FindControl(10) == nullptr; }, 20000));
    ASSERT_TRUE(PollUntil(monitor, [&] { return monitor.Controls().empty(); }, 20000));
    EXPECT_EQ(monitor.Caption(), "Debug Monitor [Disconnected]");
    // The monitor must be listening again before stage 2 is reported, since the second game
    // connects as soon as it hears of it.
    EXPECT_EQ(monitor.m_bActive, 1);
    ASSERT_NE(monitor.Link(), nullptr);
    reached(2);
    ASSERT_TRUE(PollUntil(monitor, [&] { return monitor.Controls().size() == 1; }, 20000));
    reached(3);
}

// The game's side: sends a label, an edit and a button with its listener's id, takes the
// monitor's events and text, removes the label and drops the connection; a second game then
// connects to the monitor listening again. `await` waits until the monitor has come that far.
void GameSide(uint16_t port, const std::function<bool(int)>& await) {
    ASSERT_TRUE(await(1));
    // Declared outside the block so that it outlives the game that notifies it.
    Recorder recorder;
    {
        CDebugMonitor game;
        game.m_Port = port;
        ASSERT_EQ(game.Connect(nullptr, "127.0.0.1"), 1);
        // The id travels to the monitor as the controls' user value and comes back in their
        // events, where it picks the listener to notify. Zero would not be a usable id.
        const uint32_t listener = game.AddListener(&recorder);
        EXPECT_NE(listener, 0u);
        game.SendControl(Control(kDebugLabel, 10, 0, "Cash"));
        DebugControlRecord edit = Control(kDebugEdit, 11, kDebugHasTextLimit | kDebugHasUserValue, "abc");
        edit.flags |= kDebugHasBackColour;
        edit.backColour = 0x0000FF;
        edit.textLimit = 16;
        edit.userValue = listener;
        game.SendControl(edit);
        DebugControlRecord button = Control(kDebugButton, 12, kDebugHasUserValue, "Go");
        button.userValue = listener;
        game.SendControl(button);
        ASSERT_TRUE(PollUntil(game, [&] { return recorder.events.size() == 2; }, 20000));
        // The notification carries the control's id and its text limit of 16, not the text, which
        // is fetched separately. A button has no limit, so its value is 0.
        EXPECT_EQ(recorder.events[0], (std::array<int32_t, 3>{2, 11, 16}));
        EXPECT_EQ(recorder.events[1], (std::array<int32_t, 3>{3, 12, 0}));
        char text[64];
        ASSERT_EQ(game.GetEnteredText(11, text, sizeof text), 1);
        EXPECT_STREQ(text, "typed in");
        // Fetching the text uses it up, so a second call finds none.
        EXPECT_EQ(game.GetEnteredText(11, text, sizeof text), 0);
        game.SendControl(Control(kDebugRemove, 10, 0));
        // The game drops the connection.
    }
    ASSERT_TRUE(await(2));
    CDebugMonitor again;
    again.m_Port = port;
    ASSERT_EQ(again.Connect(nullptr, "127.0.0.1"), 1);
    again.SendControl(Control(kDebugButton, 1, 0, "Again"));
    // Waiting here also keeps the second game alive: its end would drop the link, and the monitor
    // could lose the button before counting it.
    EXPECT_TRUE(await(3));
}

// The game side on this thread and the monitor side on another, over loopback: every record
// kind both ways, a lost connection, and the monitor listening again.
TEST_F(DebugMonitorEnv, BothEndsTalkOverLoopbackAndTheMonitorListensAgainAfterALoss) {
    const uint16_t port = FreePort();
    ASSERT_NE(port, 0);
    std::atomic<int> stage{0};
    std::thread monitorThread([&] { MonitorSide(port, [&](int s) { stage = s; }); });
    GameSide(port, [&](int s) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (stage < s && std::chrono::steady_clock::now() < end) std::this_thread::yield();
        // The monitor may already be past the stage asked for, so a higher number counts as
        // reached.
        return stage >= s;
    });
    // The thread writes to stage by reference, so it has to end before that variable does, and the
    // last check needs its final value.
    monitorThread.join();
    EXPECT_EQ(stage, 3);
}

}  // namespace

// The monitor as a process of its own: it marks each stage with a file beside the port's.
HOST_CHILD_ENTRY(DebugMonitorProcess, Monitor) {
    ::setenv("QUELLATRO_DEBUG_MONITOR", "1", 1);
    // The directory and the port come from the parent test, which names both in the command it
    // starts the child with.
    const std::filesystem::path dir = std::getenv("MONITOR_TEST_DIR");
    MonitorSide(static_cast<uint16_t>(std::atoi(std::getenv("MONITOR_TEST_PORT"))),
                [&](int s) { std::ofstream(dir / ("stage" + std::to_string(s))) << s; });
}

namespace {

// The same talk between two processes: the monitor in a child process, the game here.
TEST_F(DebugMonitorEnv, BothEndsTalkBetweenTwoProcessesAndTheMonitorListensAgainAfterALoss) {
    const uint16_t port = FreePort();
    ASSERT_NE(port, 0);
    // The process id in the name keeps runs at the same time from seeing each other's stage files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("debug-monitor-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // -1 stands for a child that is still running. std::system blocks until the child ends, so it
    // gets a thread of its own and stores the exit status here.
    std::atomic<int> code{-1};
    std::thread child([&] {
        code = std::system(hosttest::childCommand("DebugMonitorProcess.Monitor", "MONITOR_TEST_PORT=" +
                                                                                    std::to_string(port) +
                                                                                    " MONITOR_TEST_DIR=" + dir.string() +
                                                                                    " > /dev/null 2>&1")
                               .c_str());
    });
    GameSide(port, [&](int s) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!std::filesystem::exists(dir / ("stage" + std::to_string(s)))) {
            // Gives up at once when the child has ended without marking the stage, instead of
            // waiting out the minute. A stage already marked still counts, as the file is looked
            // for first.
            if (std::chrono::steady_clock::now() > end || code.load() != -1) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    });
    child.join();
    EXPECT_EQ(code.load(), 0) << "the monitor process's checks";
    // With an error code the removal does not throw, so a failed clean-up can't fail the case.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST_F(DebugMonitorEnv, UnknownUserValuesReachNoListener) {
    auto listener = host::listenLoopback(0, 1);
    ASSERT_NE(listener, nullptr);
    CDebugMonitor game;
    game.m_Port = listener->port();
    ASSERT_EQ(game.Connect(nullptr, "127.0.0.1"), 1);
    Recorder recorder;
    const uint32_t id = game.AddListener(&recorder);
    // The bare stream plays the monitor, so that frames with a user value of the test's choosing
    // can be sent.
    auto raw = AcceptWithin(*listener);
    ASSERT_NE(raw, nullptr);
    // Puts the marker and the length, low byte first, before a payload: a button event of 20 bytes
    // begins F0 F0 14 00.
    auto frame = [](const Bytes& payload) {
        Bytes out = {0xF0, 0xF0, static_cast<uint8_t>(payload.size()),
                     static_cast<uint8_t>(payload.size() >> 8)};
        out.insert(out.end(), payload.begin(), payload.end());
        return out;
    };
    // The unknown value goes first and the known one second. Once the known event has arrived, the
    // other has already been dealt with, so a single recorded event proves that it reached nobody.
    const Bytes wire = [&] {
        Bytes all = frame(EncodeEventRecord({kDebugButtonPressed, 1, 0, 0xDEADBEEF, {}}));
        const Bytes known = frame(EncodeEventRecord({kDebugButtonPressed, 2, 0, id, {}}));
        all.insert(all.end(), known.begin(), known.end());
        return all;
    }();
    ASSERT_EQ(raw->send(wire.data(), wire.size()), static_cast<int>(wire.size()));
    ASSERT_TRUE(PollUntil(game, [&] { return !recorder.events.empty(); }));
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0][1], 2);
    // The recorder is declared after the game and so is destroyed before it; its id is taken out
    // while both still exist.
    game.RemoveListener(id);
    raw.reset();
    // After the loss the game keeps its link object, which now reports itself as not connected.
    ASSERT_TRUE(PollUntil(game, [&] { return !game.Link()->IsConnected(); }));
    // Once the monitor has gone, sending is refused at once and later links still send.
    uint32_t now = 0;
    // Each reading jumps a full second, so a send that waited for the lost monitor would soon time
    // out and set the flag. The flag staying clear shows that the send was refused without
    // waiting.
    game.Link()->m_Clock = [&now] { return now += 1000; };
    EXPECT_EQ(game.SendControl(Control(kDebugLabel, 1, 0, "late")), 0);
    EXPECT_FALSE(g_bDebugSendTimedOut);
}

}  // namespace

namespace {

// The monitor's own window on the headless host: the game's controls become its child windows.
TEST_F(DebugMonitorEnv, MonitorWindowShowsTheControlsAsChildWindows) {
    const auto fonts = std::filesystem::temp_directory_path() / "quellatro-debug-monitor-fonts";
    ASSERT_TRUE(datakit::writeFrontEndFonts(fonts));
    ::setenv("HOST_FONT_DIR", (fonts / "Fonts").c_str(), 1);
    // The font directory is looked up through the setting made just before, so the reload has to
    // follow it and come before any text is measured.
    host::reloadFonts();
    host::headless::Session session;
    CDebugMonitor monitor;
    host::WindowDesc desc;
    desc.title = "Debug Monitor";
    desc.rect = {0, 0, 640, 480};
    // The window passes the monitor its own messages and the commands of its child controls. A
    // command holds the control's id in the low 16 bits and the notification code in the next 16.
    desc.proc = [&monitor](host::Window& w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
        if (m >= WM_DEBUG_ACCEPT && m <= WM_DEBUG_LOST) {
            monitor.OnMessage(m, wp, lp);
            return 0;
        }
        if (m == host::msg::kCommand) {
            monitor.OnCommand(static_cast<uint16_t>(wp & 0xFFFF), static_cast<uint16_t>(wp >> 16));
            return 0;
        }
        return host::defWindowProc(w, m, wp, lp);
    };
    host::Window* window = host::createWindow(desc);
    ASSERT_NE(window, nullptr);
    monitor.m_Port = FreePort();
    ASSERT_EQ(monitor.Listen(window, nullptr), 1);
    // With a window, the monitor's link messages arrive through the window procedure, so each
    // round empties the message queue before the condition is tested. The game has no window and
    // needs only PollUntil.
    auto pump = [&](const std::function<bool()>& done) {
        return PollUntil(monitor, [&] {
            host::Message message;
            while (host::peekMessage(message, host::PeekMode::Remove)) {
                host::dispatchMessage(message);
            }
            return done();
        });
    };

    Recorder recorder;
    CDebugMonitor game;
    game.m_Port = monitor.m_Port;
    ASSERT_EQ(game.Connect(nullptr, "127.0.0.1"), 1);
    const uint32_t listener = game.AddListener(&recorder);
    DebugControlRecord label = Control(kDebugLabel, 1, kDebugHasPosition, "Week 3");
    label.x = 10;
    label.y = 600;
    game.SendControl(label);
    DebugControlRecord edit =
        Control(kDebugEdit, 2, kDebugHasPosition | kDebugHasTextLimit | kDebugHasUserValue, "");
    edit.x = 10;
    edit.y = 30;
    edit.textLimit = 8;
    edit.userValue = listener;
    edit.flags |= kDebugHasTextColour | kDebugHasBackColour;
    edit.textColour = host::rgb(255, 255, 0);
    edit.backColour = host::rgb(0, 0, 128);
    game.SendControl(edit);
    game.SendControl(Control(kDebugButton, 3, kDebugHasUserValue | kDebugHasPosition, "Step"));
    ASSERT_TRUE(pump([&] { return monitor.Controls().size() == 3; }));
    EXPECT_EQ(host::windowTitle(*window).rfind("Messages ", 0), 0u);

    const DebugControl* shown = monitor.FindControl(1);
    ASSERT_NE(shown->window, nullptr);
    EXPECT_EQ(host::controlClass(*shown->window), host::ControlClass::Static);
    EXPECT_EQ(host::windowTitle(*shown->window), "Week 3");
    // Sized to the text's extent in the window plus 8 pixels each way.
    auto labelDc = host::getDC(shown->window);
    host::LogFont logFont;
    logFont.height = 13;
    const auto font = host::createFont(logFont);
    host::selectFont(*labelDc, font.get());
    // The expected size is measured with a font of height 13, not with the fixed 8 pixels a letter
    // that hold without a window.
    const host::Point extent = host::getTextExtent(*labelDc, "Week 3");
    EXPECT_GT(extent.x, 0);
    EXPECT_EQ(host::windowRect(*shown->window), (host::Rect{10, 600, 10 + extent.x + 8, 600 + extent.y + 8}));
    monitor.ScrollPageDown();
    // The child window itself moves with the canvas: 600 less one page of 480 puts its top at 120.
    EXPECT_EQ(host::windowRect(*shown->window).top, 600 - 480);
    DebugControl* field = monitor.FindControl(2);
    ASSERT_NE(field->window, nullptr);
    EXPECT_EQ(host::controlClass(*field->window), host::ControlClass::Edit);
    EXPECT_EQ(host::controlId(*field->window), 2);
    EXPECT_EQ(host::controlClass(*monitor.FindControl(3)->window), host::ControlClass::Button);

    // The colour answers: the field's own brush and text colour, white for the others.
    auto dc = host::getDC(window);
    ASSERT_NE(dc, nullptr);
    // The answer is a brush passed as a number, in the way a window procedure returns it, while
    // the text colour and the transparent mode are set in the device context.
    const auto* own = reinterpret_cast<const host::Brush*>(monitor.OnCtlColorMessage(*dc, *field->window));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->indexAt(0, 0), host::colourIndex(*dc, host::rgb(0, 0, 128)));
    EXPECT_EQ(host::textColor(*dc), host::rgb(255, 255, 0));
    EXPECT_EQ(host::bkMode(*dc), host::BkMode::Transparent);
    const auto* white = reinterpret_cast<const host::Brush*>(monitor.OnCtlColorMessage(*dc, *shown->window));
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->indexAt(3, 3), host::colourIndex(*dc, host::rgb(255, 255, 255)));

    // Typing and Enter in the field send its text to the game.
    host::setWindowTitle(*field->window, "go north");
    host::sendMessage(*field->window, host::msg::kKeyDown, host::vk::kReturn, 0);
    ASSERT_TRUE(PollUntil(game, [&] { return !recorder.events.empty(); }));
    char text[16];
    ASSERT_EQ(game.GetEnteredText(2, text, sizeof text), 1);
    EXPECT_STREQ(text, "go north");

    // The pointer is taken before the removal, because afterwards the control can't be found; it
    // is then used only to ask whether the window still exists.
    host::Window* removed = monitor.FindControl(3)->window;
    game.SendControl(Control(kDebugRemove, 3, 0));
    ASSERT_TRUE(pump([&] { return monitor.FindControl(3) == nullptr; }));
    EXPECT_FALSE(host::isWindow(removed));
    game.Disconnect();
    ASSERT_TRUE(pump([&] { return monitor.Controls().empty(); }));
    EXPECT_EQ(host::windowTitle(*window), "Debug Monitor [Disconnected]");
    EXPECT_TRUE(host::childWindows(*window).empty());
    // The window procedure refers to the monitor, so the link is closed before the window is
    // destroyed.
    monitor.Disconnect();
    host::destroyWindow(window);
    ::unsetenv("HOST_FONT_DIR");
    // Reloaded after the setting is gone and before the files are deleted, so that later cases
    // don't depend on fonts from this directory.
    host::reloadFonts();
    std::filesystem::remove_all(fonts);
}

}  // namespace
