#include "host/stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

namespace {

using host::StreamConnection;

std::unique_ptr<StreamConnection> acceptWithin(host::StreamListener& listener) {
    for (int i = 0; i < 500; ++i) {
        if (listener.poll() & host::kStreamAccept) {
            return listener.accept();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return nullptr;
}

TEST(Stream, LoopbackConnectionCarriesBytesBothWaysAndReportsTheEnd) {
    auto listener = host::listenLoopback(0, 4);
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(listener->poll(), host::kStreamNone);
    EXPECT_EQ(listener->accept(), nullptr);

    auto client = host::connectStream("127.0.0.1", listener->port());
    ASSERT_NE(client, nullptr);
    auto server = acceptWithin(*listener);
    ASSERT_NE(server, nullptr);
    client->setBufferSizes(128000, 128000);

    EXPECT_EQ(server->poll(), host::kStreamNone);
    char none[4];
    EXPECT_EQ(server->receive(none, sizeof none, 0), 0);

    ASSERT_EQ(client->send("hello", 5), 5);
    char got[16] = {};
    EXPECT_EQ(server->receive(got, sizeof got, 2000), 5);
    EXPECT_STREQ(got, "hello");
    ASSERT_EQ(server->send("back", 4), 4);
    std::memset(got, 0, sizeof got);
    EXPECT_EQ(client->receive(got, 2, 2000), 2);
    EXPECT_EQ(client->receive(got + 2, sizeof got - 2, 2000), 2);
    EXPECT_STREQ(got, "back");

    // Bytes sent before the close still arrive; then the stream ends.
    ASSERT_EQ(client->send("x", 1), 1);
    client.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(server->poll(), host::kStreamRead);
    EXPECT_EQ(server->receive(got, sizeof got, 2000), 1);
    EXPECT_EQ(server->receive(got, sizeof got, 2000), -1);
    EXPECT_EQ(server->poll(), host::kStreamClose);
}

TEST(Stream, FailuresGiveNull) {
    EXPECT_EQ(host::connectStream("", 5), nullptr);
    EXPECT_EQ(host::connectStream("no-such-host.invalid", 5), nullptr);
    // A port nobody listens on refuses the connection.
    uint16_t freePort = 0;
    {
        auto listener = host::listenLoopback(0, 1);
        ASSERT_NE(listener, nullptr);
        freePort = listener->port();
    }
    EXPECT_EQ(host::connectStream("127.0.0.1", freePort), nullptr);
    // A bound port cannot be bound again.
    auto first = host::listenLoopback(0, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(host::listenLoopback(first->port(), 1), nullptr);
}

TEST(Stream, SendStopsTakingBytesWhenThePeerDoesNotRead) {
    auto listener = host::listenLoopback(0, 1);
    ASSERT_NE(listener, nullptr);
    auto client = host::connectStream("127.0.0.1", listener->port());
    ASSERT_NE(client, nullptr);
    auto server = acceptWithin(*listener);
    ASSERT_NE(server, nullptr);
    client->setBufferSizes(4096, 4096);
    const std::string block(1000, 'z');
    int taken = 1;
    for (int i = 0; i < 100000 && taken > 0; ++i) {
        taken = client->send(block.data(), block.size());
    }
    EXPECT_EQ(taken, 0);
    EXPECT_FALSE(host::localHostName(19).empty());
    EXPECT_LE(host::localHostName(3).size(), 3u);
}

}  // namespace
