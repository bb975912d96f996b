// The lobby probe, refused launches, modeless status dialogs, class cursor and background, and
// the one-shot device failures of the headless backend.
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/headless.h"
#include "host/input.h"
#include "host/launch.h"
#include "host/net.h"
#include "host/modeless_dialog.h"
#include "host/sound.h"
#include "host/window.h"

namespace {

TEST(Launch, LobbyProbeRegistrationAndRefusedLaunches) {
    host::resetLaunchState();
    ::unsetenv("HOST_LOBBY_LAUNCHED");
    EXPECT_FALSE(host::lobbyLaunched());
    ::setenv("HOST_LOBBY_LAUNCHED", "1", 1);
    EXPECT_TRUE(host::lobbyLaunched());
    host::setLobbyLaunched(false);  // a test's word wins over the environment
    EXPECT_FALSE(host::lobbyLaunched());
    ::unsetenv("HOST_LOBBY_LAUNCHED");

    EXPECT_FALSE(host::lobbyRegistration().has_value());
    host::LobbyRegistration r;
    r.applicationName = "Quellatro";
    r.path = "C:\\";
    EXPECT_TRUE(host::registerLobbyApplication(r));
    ASSERT_TRUE(host::lobbyRegistration().has_value());
    EXPECT_EQ(host::lobbyRegistration()->path, "C:\\");

    EXPECT_EQ(host::winExec("OnlineLaunch.exe", 10), 2u);
    EXPECT_EQ(host::launchRequests(), (std::vector<std::string>{"OnlineLaunch.exe"}));
    host::resetLaunchState();
    EXPECT_TRUE(host::launchRequests().empty());
    EXPECT_FALSE(host::lobbyRegistration().has_value());
}

TEST(Launch, LobbyConnectionSettingsComeFromTheEnvironmentOrATest) {
    host::resetLaunchState();
    ::setenv("HOST_LOBBY_LAUNCHED", "1", 1);
    ::setenv("HOST_LOBBY_MODE", "join", 1);
    ::setenv("HOST_LOBBY_SESSION", "Chicago", 1);
    ::setenv("HOST_LOBBY_PLAYER", "Carl", 1);
    ::setenv("HOST_LOBBY_ADDRESS", "127.0.0.1:4711", 1);
    auto c = host::lobbyConnection();
    ASSERT_TRUE(c.has_value());
    EXPECT_TRUE(c->joinSession);
    EXPECT_FALSE(c->createSession);
    EXPECT_EQ(c->sessionName, "Chicago");
    EXPECT_EQ(c->playerShortName, "Carl");
    EXPECT_EQ(c->provider, "Local network");
    EXPECT_EQ(c->address, host::netAddressBlob("127.0.0.1", 4711));
    // Without an address the provider's own; an unknown mode asks for neither.
    ::unsetenv("HOST_LOBBY_ADDRESS");
    ::setenv("HOST_LOBBY_MODE", "watch", 1);
    c = host::lobbyConnection();
    ASSERT_TRUE(c.has_value());
    EXPECT_FALSE(c->joinSession || c->createSession);
    EXPECT_EQ(c->address, host::netConnections()[0].data);
    for (const char* name : {"HOST_LOBBY_LAUNCHED", "HOST_LOBBY_MODE", "HOST_LOBBY_SESSION", "HOST_LOBBY_PLAYER"})
        ::unsetenv(name);
    EXPECT_FALSE(host::lobbyLaunched());

    host::LobbyConnection given;
    given.createSession = true;
    given.playerShortName = "Hanna";
    host::setLobbyConnection(given);
    ASSERT_TRUE(host::lobbyLaunched());
    EXPECT_EQ(host::lobbyConnection()->playerShortName, "Hanna");
    host::resetLaunchState();
    EXPECT_FALSE(host::lobbyLaunched());
}

TEST(Launch, AnAddressForAProviderIsItsOwnConnection) {
    uint32_t size = 0;
    ASSERT_EQ(host::netCreateAddress("Local network", nullptr, size), host::NetResult::BufferTooSmall);
    std::vector<uint8_t> address(size);
    ASSERT_EQ(host::netCreateAddress("Local network", address.data(), size), host::NetResult::Ok);
    EXPECT_EQ(address, host::netConnections()[0].data);
    EXPECT_EQ(host::netCreateAddress("Modem", nullptr, size), host::NetResult::InvalidParams);
}

TEST(ModelessDialog, ItemsChangeAndEveryChangeIsRecorded) {
    host::clearDialogEvents();
    host::DialogDesc desc;
    desc.caption = "Running exit code...";
    desc.items = {{-1, host::DialogItemKind::Static, "Number of processes to kill"},
                  {1007, host::DialogItemKind::Number, ""},
                  {1008, host::DialogItemKind::Text, ""}};
    const host::DialogHandle d = host::createModelessDialog(nullptr, desc);
    ASSERT_NE(d, 0u);
    EXPECT_TRUE(host::dialogExists(d));
    EXPECT_TRUE(host::setDialogItemInt(d, 1007, 12));
    EXPECT_TRUE(host::setDialogItemText(d, 1008, "Killing city"));
    EXPECT_FALSE(host::setDialogItemText(d, 999, "x"));   // no such item
    EXPECT_FALSE(host::setDialogItemText(d + 1, 1008, "x"));  // no such dialog
    EXPECT_EQ(host::dialogItemText(d, 1007), "12");
    EXPECT_EQ(host::dialogItemText(d, 1008), "Killing city");
    EXPECT_TRUE(host::destroyDialog(d));
    EXPECT_FALSE(host::destroyDialog(d));
    EXPECT_FALSE(host::dialogExists(d));
    EXPECT_EQ(host::dialogItemText(d, 1008), "");
    const auto events = host::dialogEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, "create");
    EXPECT_EQ(events[0].text, "Running exit code...");
    EXPECT_EQ(events[1].itemId, 1007);
    EXPECT_EQ(events[1].text, "12");
    EXPECT_EQ(events[2].text, "Killing city");
    EXPECT_EQ(events[3].kind, "destroy");
    host::Message m;
    EXPECT_FALSE(host::isDialogMessage(nullptr, m));
}

TEST(WindowClass, CursorAndBackgroundAreKept) {
    host::headless::Session session;
    host::WindowDesc desc;
    desc.title = "t";
    desc.proc = [](host::Window& w, uint32_t m, uintptr_t wp, intptr_t lp) { return host::defWindowProc(w, m, wp, lp); };
    host::Window* w = host::createWindow(desc);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(host::classCursor(*w), host::CursorShape::Arrow);
    host::setClassCursor(*w, host::CursorShape::None);
    EXPECT_EQ(host::classCursor(*w), host::CursorShape::None);
    EXPECT_EQ(host::classBackground(*w), host::ClassBrush::None);
    host::setClassBackground(*w, host::ClassBrush::Black);
    EXPECT_EQ(host::classBackground(*w), host::ClassBrush::Black);
    host::destroyWindow(w);
}

TEST(DeviceFaults, NextCreationFailsOnce) {
    host::headless::Session session;
    host::headless::failNextDeviceCreation("keyboard");
    EXPECT_EQ(host::createKeyboard(), nullptr);
    EXPECT_NE(host::createKeyboard(), nullptr);
    host::headless::failNextDeviceCreation("mouse");
    EXPECT_EQ(host::createMouse(), nullptr);
    EXPECT_NE(host::createMouse(), nullptr);

    host::SoundDevice device;
    host::SoundBufferDesc primary;
    primary.flags = host::kSoundPrimaryBuffer;
    std::unique_ptr<host::SoundBuffer> buffer;
    host::headless::failNextDeviceCreation("sound");
    EXPECT_EQ(device.createBuffer(primary, buffer), host::SoundResult::InvalidCall);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(device.createBuffer(primary, buffer), host::SoundResult::Ok);
}

}  // namespace
