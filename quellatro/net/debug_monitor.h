// The remote debug monitor: a game side that asks a monitor on the other end of a TCP stream to
// show labels, edit fields and buttons, and a monitor side that keeps those controls on a
// scrolled canvas and reports button presses and entered texts back. Nothing in the game starts
// either end; both stay off unless the QUELLATRO_DEBUG_MONITOR setting is 1, and the monitor
// listens on the loopback address only (QUELLATRO_DEBUG_MONITOR_PORT overrides port 5, which
// needs privileges on this system).
//
// The sockets' asynchronous notifications are polled: the owner calls CDebugSocket::Poll (or
// CDebugMonitor::Poll) from its thread, which delivers them as the window messages would.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace host {
class Brush;
class DeviceContext;
class Font;
class StreamConnection;
class StreamListener;
class Window;
}  // namespace host

class CListener;

inline constexpr uint16_t kDebugMarker = 0xF0F0;
inline constexpr uint16_t kDebugPort = 5;
inline constexpr size_t kDebugControlSize = 60;
inline constexpr size_t kDebugEventSize = 20;
inline constexpr size_t kDebugReceiveSize = 1000;
inline constexpr size_t kDebugHostNameSize = 20;
inline constexpr uint32_t kDebugSendTimeOutMs = 10000;
inline constexpr int kDebugCanvasWidth = 1280;
inline constexpr int kDebugCanvasHeight = 3840;

// Window messages of the link.
inline constexpr uint32_t WM_DEBUG_ACCEPT = 0x400 + 100;
inline constexpr uint32_t WM_DEBUG_CLIENT = 0x400 + 101;
inline constexpr uint32_t WM_DEBUG_ACCEPTED = 0x400 + 102;
inline constexpr uint32_t WM_DEBUG_PACKETS = 0x400 + 103;
inline constexpr uint32_t WM_DEBUG_LOST = 0x400 + 104;

// Socket notification events (FD_READ, FD_ACCEPT, FD_CLOSE).
inline constexpr uint32_t kDebugEventRead = 0x01;
inline constexpr uint32_t kDebugEventAccept = 0x08;
inline constexpr uint32_t kDebugEventClose = 0x20;

// Record kinds.
inline constexpr uint16_t kDebugLabel = 1;
inline constexpr uint16_t kDebugEdit = 2;
inline constexpr uint16_t kDebugButton = 3;
inline constexpr uint16_t kDebugRemove = 5;
inline constexpr uint16_t kDebugTextEntered = 2;
inline constexpr uint16_t kDebugButtonPressed = 3;

// Control record flags.
inline constexpr uint16_t kDebugHasPosition = 0x01;
inline constexpr uint16_t kDebugHasTextLimit = 0x02;
inline constexpr uint16_t kDebugHasSize = 0x04;
inline constexpr uint16_t kDebugHasStyle = 0x08;
inline constexpr uint16_t kDebugHasFont = 0x10;
inline constexpr uint16_t kDebugHasTextColour = 0x20;
inline constexpr uint16_t kDebugHasBackColour = 0x40;
inline constexpr uint16_t kDebugHasUserValue = 0x80;
inline constexpr uint16_t kDebugHasText = 0x100;

// The only window style bits a peer may set: visible, child and border.
inline constexpr uint32_t kDebugStyleVisible = 0x10000000;
inline constexpr uint32_t kDebugStyleChild = 0x40000000;
inline constexpr uint32_t kDebugStyleBorder = 0x00800000;
inline constexpr uint32_t kDebugAllowedStyles = kDebugStyleVisible | kDebugStyleChild | kDebugStyleBorder;

/// The 60-byte control record (game to monitor), with its optional text.
struct DebugControlRecord {
    uint16_t kind = 0;
    int16_t x = 0;
    int16_t y = 0;
    uint16_t textLimit = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint32_t style = 0;
    uint16_t id = 0;
    uint32_t font = 0;
    uint32_t textColour = 0;
    uint32_t backColour = 0;
    uint32_t userValue = 0;  ///< an id of the game side's listener table, never a pointer
    uint16_t flags = 0;
    std::string text;  ///< sent only with kDebugHasText
};

/// The 20-byte event record (monitor to game), with the entered text of kind 2.
struct DebugEventRecord {
    uint16_t kind = 0;
    uint16_t id = 0;
    uint16_t textLimit = 0;
    uint32_t userValue = 0;
    std::string text;
};

/// The record's bytes: 60, then the text and its zero with kDebugHasText.
std::vector<uint8_t> EncodeControlRecord(const DebugControlRecord& record);
/// Reads a control record; 0 when the payload is too short or its text is not ended inside it.
int DecodeControlRecord(const uint8_t* data, size_t size, DebugControlRecord& out);
/// The event's bytes: 20; kind 2 adds the text limit plus one bytes holding the text and a zero.
std::vector<uint8_t> EncodeEventRecord(const DebugEventRecord& event);
/// Reads an event record; 0 when the payload is too short.
int DecodeEventRecord(const uint8_t* data, size_t size, DebugEventRecord& out);

/// Set once a send did not finish within 10 seconds; from then on nothing is sent in this run.
extern std::atomic<bool> g_bDebugSendTimedOut;

/// Reads the host name file's content, at most kDebugHostNameSize - 1 characters; 0 when missing.
int ReadHostNameFile(const char* path, char (&name)[kDebugHostNameSize]);
/// True when the setting enables the monitor.
bool DebugMonitorEnabled();
/// The port of the link (setting, else 5).
uint16_t DebugMonitorPort();

/// The link: one TCP stream, framed packets and the queue of received ones.
class CDebugSocket {
public:
    using Notify = std::function<void(uint32_t message)>;
    using Clock = std::function<uint32_t()>;

    CDebugSocket(Notify owner, int start);
    ~CDebugSocket();
    CDebugSocket(const CDebugSocket&) = delete;
    CDebugSocket& operator=(const CDebugSocket&) = delete;

    int ConnectTo(const char* hostName);
    int ListenOn();
    void Accept(uint32_t event);
    void ReadPacket(uint32_t event);
    /// Sends one framed packet; nothing once a send has timed out.
    int Send(const void* payload, size_t length);
    /// The receive buffer holding the oldest packet (its length in *length), or null.
    const uint8_t* TakePacket(size_t* length = nullptr);
    void OnSocketMessage(uint32_t message, uint32_t event);
    /// Delivers the sockets' pending notifications (in place of WSAAsyncSelect).
    void Poll();

    int IsConnected() const { return m_bConnected ? 1 : 0; }
    int GetPacketCount() const { return m_nPackets; }
    const char* GetHostName() const { return m_szHostName; }

    uint16_t m_Port = kDebugPort;
    Clock m_Clock;  ///< the send loop's time; tests drive it

private:
    int ReceiveExactly(uint8_t* buffer, size_t size);

    std::unique_ptr<host::StreamListener> m_pListener;
    std::unique_ptr<host::StreamConnection> m_pStream;
    bool m_bStarted = false;
    bool m_bConnected = false;
    char m_szHostName[kDebugHostNameSize] = {};
    std::vector<uint8_t> m_ReceiveBuffer;
    Notify m_Owner;
    int m_Role = 0;  ///< 1 client, 0 server
    std::deque<std::vector<uint8_t>> m_Queue;
    int m_nPackets = 0;
};

/// One control of the monitor: its stored record and what its window shows.
struct DebugControl {
    DebugControlRecord record;
    bool changed = false;
    uint32_t brush = 0;  ///< the colour of its solid background brush, 0 none
    // The child window (position on screen, size, style, text shown).
    int windowX = 0;
    int windowY = 0;
    int windowWidth = 100;
    int windowHeight = 20;
    uint32_t windowStyle = 0;
    std::string windowText;
    host::Window* window = nullptr;      ///< its child of the owner window, when there is one
    std::shared_ptr<host::Brush> solid;  ///< the brush of `brush` on the screen
};

/// One end of the monitor: the game side (role 1) or the monitor side (role 0).
class CDebugMonitor {
public:
    CDebugMonitor() = default;
    ~CDebugMonitor();
    CDebugMonitor(const CDebugMonitor&) = delete;
    CDebugMonitor& operator=(const CDebugMonitor&) = delete;

    /// Game side: 1 when connected to the monitor (host name null: read from "HOST.NAM").
    int Connect(host::Window* owner, const char* hostName);
    /// Monitor side: 1 when listening.
    int Listen(host::Window* owner, void* instance);
    /// The owner window's procedure calls this for every message of the link.
    void OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
    /// Delivers the link's socket notifications.
    void Poll();
    /// Game side: shows or changes a control on the monitor.
    int SendControl(const DebugControlRecord& record);
    /// Game side: the text entered into field id (at most size - 1 characters and a zero); 0 none.
    int GetEnteredText(uint16_t id, char* buffer, size_t size);
    /// Destroys all controls and the link.
    void Disconnect();

    /// Game side: the id a record's user value names the listener by (never 0).
    uint32_t AddListener(CListener* listener);
    void RemoveListener(uint32_t id);

    // Monitor side.
    void ApplyRecord(DebugControl& stored, const DebugControlRecord& incoming);
    void ApplyToWindow(DebugControl& stored);
    void SendEditText(DebugControl& control);
    /// WM_COMMAND: code 0 button click, 0x100 edit field gets the focus, 0x200 loses it.
    void OnCommand(uint16_t id, uint16_t code);
    /// Control colours: the brush colour answered (0 the null brush, 0xFFFFFF the white one).
    uint32_t OnCtlColor(uint16_t id, uint32_t* textColour, bool* transparent);
    /// The owner window's WM_CTLCOLOR* answer for one of the controls' windows (a Brush*).
    intptr_t OnCtlColorMessage(host::DeviceContext& dc, const host::Window& window);
    /// RemoteEditProc's keys and clicks: Enter sends the text, a left click takes the focus.
    void OnEditEnter(uint16_t id);
    void OnEditClick(uint16_t id);
    /// The user types into a field (the edit window's text).
    void SetWindowText(uint16_t id, const std::string& text);

    void ScrollLineUp();
    void ScrollLineDown();
    void ScrollLineLeft();
    void ScrollLineRight();
    void ScrollPageUp();
    void ScrollPageDown();
    void ScrollPageLeft();
    void ScrollPageRight();
    void ScrollToY(int y);
    void ScrollToX(int x);
    void Reposition();

    /// Monitor side: creates, changes or removes the control of one received record.
    void HandleControl(const DebugControlRecord& record);
    DebugControl* FindControl(uint16_t id);
    const std::vector<std::unique_ptr<DebugControl>>& Controls() const { return m_Controls; }
    const std::string& Caption() const { return m_Caption; }
    CDebugSocket* Link() { return m_pLink.get(); }

    int m_nScrollY = 0;
    int m_nScrollX = 0;
    int m_nFocusId = -1;
    int m_Role = 0;
    int m_bActive = 0;
    int m_ViewWidth = 640;  ///< the owner window's visible extent
    int m_ViewHeight = 480;
    uint16_t m_Port = 0;          ///< 0: the setting's port
    CDebugSocket::Clock m_Clock;  ///< handed to the link

private:
    void CreateLink();
    void HandlePacketsGame();
    void HandlePacketsMonitor();
    void DestroyControls();
    void OnLost();
    void SetCaption(const std::string& caption);
    void CreateWindowOf(DebugControl& control);
    void SyncWindow(DebugControl& control);
    intptr_t RemoteEditProc(host::Window& window, uint32_t message, uintptr_t wParam, intptr_t lParam);

    std::unique_ptr<CDebugSocket> m_pLink;
    host::Window* m_pOwner = nullptr;
    void* m_pInstance = nullptr;
    std::vector<std::unique_ptr<DebugControl>> m_Controls;
    std::deque<DebugEventRecord> m_Pending;
    std::deque<uint32_t> m_Posted;
    std::function<intptr_t(host::Window&, uint32_t, uintptr_t, intptr_t)>
        m_EditProc;  ///< the edit class's  ///< the link's messages when there is no owner window
    std::map<uint32_t, CListener*> m_Listeners;
    uint32_t m_NextListener = 1;
    std::shared_ptr<host::Brush> m_WhiteBrush;
    std::shared_ptr<host::Font> m_Font;  ///< the monitor's own font, for every control
    std::string m_Caption;
    bool m_bCaptionShown = false;
};
