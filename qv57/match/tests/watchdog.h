// Fails the test run instead of hanging when a modal loop does not return.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace matchtest {

class Watchdog {
public:
    explicit Watchdog(const char* what, int seconds = 120) {
        m_thread = std::thread([this, what, seconds] {
            for (int i = 0; i < seconds * 100 && !m_done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (!m_done) {
                std::fprintf(stderr, "watchdog: %s did not return\n", what);
                std::_Exit(3);
            }
        });
    }
    ~Watchdog() {
        m_done = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

}  // namespace matchtest
