// What the whole-program runs share: an installation of a program with the generated data, a
// run of it on the headless backend's virtual clock from an input script, and the pieces of
// script that play the strategy game's menus and management screens.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <png.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "datakit/bytes.h"
#include "foundation/chunk_file.h"
#include "host/files.h"
#include "test_paths.h"

namespace fs = std::filesystem;

namespace {

inline std::string readText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline int exitCode(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// One installation of a program, written once for all the runs of a test.
class Installation {
public:
    /// With a variant, that variant of the default data (a fixture the default does not give).
    Installation(const std::string& program, const char* generator, const std::string& variant = {})
        : m_program(program) {
        m_root = fs::temp_directory_path() / ("program_run_" + program + "_" + std::to_string(std::random_device{}()));
        fs::create_directories(m_root / "runtime");
        const std::string option = variant.empty() ? "" : " --variant " + variant;
        const std::string gen = std::string(generator) + option + " '" + install().string() + "' > '" +
                                (m_root / "generate.log").string() + "' 2>&1";
        m_ready = std::system(gen.c_str()) == 0;
        const std::string inst = environment(m_root) + " '" HOST_INSTALL_EXE "' " + program + " '" + install().string() + "'";
        m_ready = m_ready && std::system(inst.c_str()) == 0;
    }
    ~Installation() {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    bool ready() const { return m_ready; }
    fs::path install() const { return m_root / "install"; }
    fs::path root() const { return m_root; }

    /// The settings of a run in `dir`: its own registry file and runtime folder (runs at the
    /// same time are not second copies of one another), a fixed local time.
    static std::string environment(const fs::path& dir, const std::string& localTime = kLocalTime) {
        return "env HOST_REGISTRY_FILE='" + (dir / "registry.txt").string() + "' XDG_RUNTIME_DIR='" +
               (dir / "runtime").string() + "' HOST_LOCAL_TIME='" + localTime + "'";
    }
    static constexpr const char* kLocalTime = "1999-12-05 10:00:00";

    /// The local time the programs of later `play` runs start at: the football game seeds its
    /// random numbers from the clock's minute and second.
    void startAt(const std::string& localTime) { m_localTime = localTime; }

    struct Run {
        int code = -1;
        std::string output;                      ///< what the program wrote to stdout and stderr
        std::vector<std::vector<uint8_t>> frames;  ///< every presented frame's PNG file
        std::vector<fs::path> frameFiles;          ///< and where it lies while the installation stays
    };

    /// Starts the program in its folder on the virtual clock with the script; frames are kept.
    /// On the virtual clock a run takes what the processor gives it: the longest, through every
    /// settings panel, needs over 200 s under the sanitizers on a busy machine.
    /// A run of thousands of frames (the auction's ball moves every 5 ms) reads none of them; a
    /// run of tens of thousands (a whole match day) keeps none (`keepFrames` false).
    Run play(const std::string& name, const std::string& script, const std::string& arguments = {},
             bool readFrames = true, bool keepFrames = true) const {
        const fs::path dir = m_root / name;
        fs::create_directories(dir / "frames");
        fs::create_directories(dir / "runtime");
        std::error_code ec;
        fs::copy_file(m_root / "registry.txt", dir / "registry.txt", ec);
        std::ofstream(dir / "input.txt") << script;
        const std::string exe = m_program == "qv57" ? QV57_EXE : QUELLATRO_EXE;
        const std::string cmd = "cd '" + install().string() + "' && " + environment(dir, m_localTime) +
                                " HOST_BACKEND=headless HOST_VIRTUAL_CLOCK=1 HOST_INPUT_SCRIPT='" +
                                (dir / "input.txt").string() + "'" +
                                (keepFrames ? " HOST_SCREENSHOT_DIR='" + (dir / "frames").string() + "'" : std::string()) +
                                " ASAN_OPTIONS=detect_leaks=0 timeout 600 '" + exe + "' " + arguments + " > '" +
                                (dir / "output.txt").string() + "' 2>&1";
        Run run;
        run.code = exitCode(std::system(cmd.c_str()));
        run.output = readText(dir / "output.txt");
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir / "frames")) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        if (readFrames)
            for (const fs::path& f : files) run.frames.push_back(datakit::readFile(f));
        run.frameFiles = std::move(files);
        return run;
    }

    /// Two runs of the same script at the same time, each in its own folders (a slow machine
    /// only makes both slower; the virtual clock keeps their frames the same).
    std::pair<Run, Run> playTwice(const std::string& script) const {
        Run a;
        std::thread other([&] { a = play("first", script); });
        Run b = play("second", script);
        other.join();
        return {std::move(a), std::move(b)};
    }

    /// One program of a network run: its folder's name and its input script. A player on a
    /// machine of its own runs in a copy of the installation (`machine`, see `copyFor`); one
    /// with `waitFor` starts only once player `waitFor`'s log holds `waitLine` (at most 240 s).
    struct Player {
        std::string name;
        std::string script;
        fs::path machine = {};
        int waitFor = -1;
        std::string waitLine = {};
    };

    /// A copy of the installation for another machine, which keeps saved games of its own.
    fs::path copyFor(const std::string& machine) const {
        const fs::path copy = m_root / (machine + "-install");
        std::error_code ec;
        fs::copy(install(), copy, fs::copy_options::recursive, ec);
        return ec ? fs::path() : copy;
    }
    struct TimedRun {
        int code = -1;
        std::string output;
        std::vector<fs::path> frames;  ///< every presented frame's PNG file, in order
        std::vector<double> seconds;   ///< when each was written, in seconds after the start

        /// The last frame presented by `at` seconds after the start (the first when none was).
        std::vector<uint8_t> frameAt(double at) const {
            if (frames.empty()) return {};
            const size_t n = static_cast<size_t>(std::upper_bound(seconds.begin(), seconds.end(), at) - seconds.begin());
            return datakit::readFile(frames[n ? n - 1 : 0]);
        }
    };

    /// The players started together on the real clock, as programs on one machine meet over the
    /// network: the session layer's waits and the peers' messages take real time, which a
    /// virtual clock would skip. Every run has its own registry file and the local network at
    /// 127.0.0.1:port; `log` is their HOST_LOG. A run is ended after 300 s.
    std::vector<TimedRun> playTogether(const std::vector<Player>& players, uint16_t port, const std::string& log) const {
        std::vector<TimedRun> runs(players.size());
        std::vector<std::thread> threads;
        const auto start = fs::file_time_type::clock::now();
        for (size_t i = 0; i < players.size(); ++i) {
            const fs::path dir = m_root / players[i].name;
            fs::create_directories(dir / "frames");
            fs::create_directories(dir / "runtime");
            std::error_code ec;
            // A folder that holds a registry file already goes on with that machine's settings.
            fs::copy_file(m_root / "registry.txt", dir / "registry.txt", ec);
            std::ofstream(dir / "input.txt") << players[i].script;
            const fs::path folder = players[i].machine.empty() ? install() : players[i].machine;
            const std::string cmd = "cd '" + folder.string() + "' && " + environment(dir) +
                                    " HOST_BACKEND=headless HOST_NET_PORT=" + std::to_string(port) + " HOST_LOG='" + log +
                                    "' HOST_INPUT_SCRIPT='" + (dir / "input.txt").string() + "' HOST_SCREENSHOT_DIR='" +
                                    (dir / "frames").string() + "' ASAN_OPTIONS=detect_leaks=0 timeout 300 '" QUELLATRO_EXE
                                    "' > '" + (dir / "output.txt").string() + "' 2>&1";
            fs::path waitLog;
            if (players[i].waitFor >= 0 && static_cast<size_t>(players[i].waitFor) < players.size())
                waitLog = m_root / players[static_cast<size_t>(players[i].waitFor)].name / "output.txt";
            threads.emplace_back([&runs, i, cmd, waitLog, line = players[i].waitLine] {
                for (int n = 0; !waitLog.empty() && n < 2400 && readText(waitLog).find(line) == std::string::npos; ++n)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                runs[i].code = exitCode(std::system(cmd.c_str()));
            });
        }
        for (std::thread& t : threads) t.join();
        for (size_t i = 0; i < players.size(); ++i) {
            const fs::path dir = m_root / players[i].name;
            runs[i].output = readText(dir / "output.txt");
            std::vector<fs::path> files;
            for (const auto& e : fs::directory_iterator(dir / "frames")) files.push_back(e.path());
            std::sort(files.begin(), files.end());
            for (const fs::path& f : files)
                runs[i].seconds.push_back(std::chrono::duration<double>(fs::last_write_time(f) - start).count());
            runs[i].frames = std::move(files);
        }
        return runs;
    }

private:
    std::string m_program;
    fs::path m_root;
    bool m_ready = false;
    std::string m_localTime = kLocalTime;
};

/// A script's move of the strategy game's pointer to (x, y): its screens read the mouse as
/// relative movement at twice its speed, so each point is reached from the top left corner.
inline std::string pointAt(int x, int y, int wait = 1000) {
    return "after " + std::to_string(wait) + " move 0 0\nafter 300 move " + std::to_string(x / 2) + " " +
           std::to_string(y / 2) + "\n";
}

/// A script's click of the strategy game's left button at (x, y), held as its screens read it.
inline std::string clickAt(int x, int y, int wait = 1000) {
    return pointAt(x, y, wait) + "after 1000 button left down\nafter 300 button left up\n";
}

/// A short press of a key after `wait` ms.
inline std::string keyPress(const char* k, int wait = 500) {
    return "after " + std::to_string(wait) + " key " + k + " down\nafter 300 key " + k + " up\n";
}

/// A new strategy game: the logo and the introduction skipped, the menu's New Game and the
/// setup's Start Game; the session then starts behind the city video.
inline std::string strategyNewGame() {
    return "at 2000 key Escape\n"
           "after 3000 key Escape\n"
           "after 3000 move 320 97\nafter 500 click left\n"
           "after 3000 move 127 450\nafter 500 click left\n";
}

/// The strategy game's management screens: the options tab, "Save", an empty slot's line, the
/// name typed and taken, and the chosen slot's "OK".
/// Already on the options page, the tab is not clicked; without the close the game plays on.
inline std::string saveIntoSlot(int slot, const std::string& name, bool openTab = true, bool close = true) {
    return (openTab ? clickAt(622, 250) : std::string()) + clickAt(82, 70) + clickAt(410, 62 + 26 * (slot - 1)) +
           "after 1500 text " + name + "\nafter 500 key Return down\nafter 200 key Return up\n" + clickAt(524, 384) +
           (close ? "after 5000 close\n" : "after 5000 move 0 0\n");
}

/// The options page's "Load", the slot's line and the chosen slot's "OK"; Return answers the
/// question whether the game in play ends, and after the load the box that says how it went.
inline std::string loadFromSlot(int slot) {
    return clickAt(82, 94) + clickAt(410, 62 + 26 * (slot - 1)) + clickAt(524, 384) +
           "after 3000 key Return down\nafter 200 key Return up\n"
           "after 8000 key Return down\nafter 200 key Return up\n";
}

/// The wait for a new game's screens, then Enter, which closes the first week's "DIPLOMACY"
/// box that stands over them.
inline std::string screensUp() { return "after 20000 move 320 240\n" + keyPress("Return"); }

/// A new strategy game on to the order tab of the first lieutenant's slot.
inline std::string strategyOrderTab() {
    return strategyNewGame() + screensUp() +
           clickAt(15, 72) +    // the lieutenants page
           clickAt(298, 56) +   // his slot
           clickAt(220, 409);   // the order tab
}

/// Keeps a frame in HOST_SCREENSHOT_DIR when it is set.
inline void keepFrame(const std::vector<uint8_t>& png, const std::string& name) {
    EXPECT_FALSE(png.empty()) << name;
    const char* dir = std::getenv("HOST_SCREENSHOT_DIR");
    if (dir && *dir && !png.empty()) {
        EXPECT_TRUE(datakit::writeFile(fs::path(dir) / name, png));
    }
}

/// Keeps frame `index` of the run in HOST_SCREENSHOT_DIR when it is set.
inline void keepFrame(const Installation::Run& run, int index, const std::string& name) {
    ASSERT_GE(index, 0) << name;
    ASSERT_LT(static_cast<size_t>(index), run.frameFiles.size()) << name;
    const size_t i = static_cast<size_t>(index);
    keepFrame(i < run.frames.size() ? run.frames[i] : datakit::readFile(run.frameFiles[i]), name);
}

/// The run's last frame, kept in HOST_SCREENSHOT_DIR when it is set.
inline void keepLastFrame(const Installation::Run& run, const std::string& name) {
    ASSERT_FALSE(run.frames.empty());
    keepFrame(run.frames.back(), name);
}

/// The RGB bytes of a frame's w x h rectangle at x, y (cut at the picture's edges); empty when
/// the frame does not decode.
inline std::vector<uint8_t> pngArea(const std::vector<uint8_t>& file, int x, int y, int w, int h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    std::vector<uint8_t> out;
    const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
    for (int row = std::max(0, y); row < std::min(height, y + h); ++row)
        for (int col = std::max(0, x); col < std::min(width, x + w); ++col) {
            const uint8_t* p = &rgb[(static_cast<size_t>(row) * width + col) * 3];
            out.insert(out.end(), p, p + 3);
        }
    return out;
}

/// The RGB bytes of a w x h rectangle at x, y of frame `index` of the run.
/// Frames the run kept only as files are read from disk.
inline std::vector<uint8_t> frameArea(const Installation::Run& run, int index, int x, int y, int w, int h) {
    if (index < 0 || static_cast<size_t>(index) >= std::max(run.frames.size(), run.frameFiles.size())) return {};
    const size_t i = static_cast<size_t>(index);
    if (i < run.frames.size()) return pngArea(run.frames[i], x, y, w, h);
    return pngArea(datakit::readFile(run.frameFiles[i]), x, y, w, h);
}

/// The index in the run's frames of the first frame presented after `marker` in its log
/// (HOST_LOG frames:debug); -1 when there is none.
inline int frameAfterLog(const std::string& output, const std::string& marker, size_t from = 0) {
    const size_t at = output.find(marker, from);
    if (at == std::string::npos) return -1;
    const size_t line = output.find("[frames] frame ", at);
    return line == std::string::npos ? -1 : std::stoi(output.substr(line + 15)) - 1;
}

/// The index of the last frame presented before the log's place `at`; -1 when there is none.
inline int frameBeforeLog(const std::string& output, size_t at) {
    if (at == std::string::npos) return -1;
    const size_t line = output.rfind("[frames] frame ", at);
    return line == std::string::npos ? -1 : std::stoi(output.substr(line + 15)) - 1;
}

/// A script built step by step that knows the line each step starts on.
class Script {
public:
    /// Appends `steps` (whole lines) and answers the line number of their first line.
    int add(const std::string& steps) {
        const int line = 1 + static_cast<int>(std::count(m_text.begin(), m_text.end(), '\n'));
        m_text += steps;
        return line;
    }
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

/// The frame a player saw when the script's `line` was played (HOST_LOG=input:debug); -1 when
/// the line was not played.
inline int frameBefore(const Installation::Run& run, int line) {
    const std::regex played("line " + std::to_string(line) + " played after frame ([0-9]+)");
    std::smatch m;
    if (!std::regex_search(run.output, m, played)) return -1;
    return std::stoi(m[1]) - 1;
}

/// Runs the working week out at the clock's top speed: "]" every few seconds, as each message
/// drops the clock back to normal speed. Answers the first press's line.
inline int runWeekOut(Script& script) {
    const int first = script.add("after 3000 key RBracket down\nafter 300 key RBracket up\n");
    for (int press = 1; press < 30; ++press) script.add("after 3000 key RBracket down\nafter 300 key RBracket up\n");
    return first;
}

/// Where `text` first stands in `output` from `from` on (npos when it does not).
inline size_t findFrom(const std::string& output, const std::string& text, size_t from) {
    return from == std::string::npos ? std::string::npos : output.find(text, from);
}


/// A new football game of `managers` managers: the introduction stopped, the managers' dial
/// turned on, then the start menus' buttons (one start screen a manager) and the new game's
/// questions, each press held as the game reads the button's state.
inline std::string footballNewGame(int managers = 1) {
    std::string script = "frame 40 button left down\nafter 2000 button left up\n";
    for (int m = 1; m < managers; ++m)
        script += "after 2000 move 186 192\nafter 2000 button left down\nafter 2000 button left up\n";
    script += "after 0 move 560 400\n";
    for (int press = 0; press < 4 + managers; ++press)
        script += press ? "after 4000 button left down\nafter 2000 button left up\n"
                        : "after 2000 button left down\nafter 2000 button left up\n";
    return script;
}

/// The new game on to its first turn: the cup draw's screens and the first newspaper are left
/// with the right button.
inline std::string footballFirstTurn(int managers = 1) {
    return footballNewGame(managers) +
           "after 4000 button right down\nafter 2000 button right up\n"
           "after 4000 button right down\nafter 2000 button right up\n"
           "after 20000 move 300 300\nafter 1000 button right down\nafter 1000 button right up\n"
           "after 5000 button right down\nafter 1000 button right up\n";
}

/// A short press of the football game's right button after `wait` ms.
inline std::string rightPress(int wait, int hold = 300) {
    return "after " + std::to_string(wait) + " button right down\nafter " + std::to_string(hold) +
           " button right up\n";
}

/// A press at (x, y) after `wait` ms, held a second, as the football game reads it.
inline std::string pressAt(int wait, int x, int y, const char* button = "left") {
    return "after " + std::to_string(wait) + " move " + std::to_string(x) + " " + std::to_string(y) +
           "\nafter 1000 button " + button + " down\nafter 1000 button " + button + " up\n";
}

/// From the start menu's "Laden" to the turn of the game in save slot 1 (in the season_saves
/// variant the first league match day): slot 1's row loads while the button is down, the
/// notice is left.
inline std::string footballLoadMatchDay() {
    return "frame 40 button left down\nafter 2000 button left up\n" + pressAt(2000, 70, 400) +
           "after 5000 move 320 169\nafter 1000 button left down\n"
           "seen \"[save] slot 1 loaded\" button left up\n" +
           pressAt(2000, 320, 300) + "seen \"[turn] turn of manager 0 begins\" move 300 100\n";
}

/// "Weiter" ends the turn; the press conference takes the first answer.
inline std::string footballEndTurn() {
    std::string script = pressAt(3000, 600, 440);
    for (int i = 0; i < 3; ++i) script += "after 4000 move 430 115\nafter 1000 button left down\nafter 500 button left up\n";
    return script;
}

/// The place of `line` in the run's log after `from`, failing when it is not there.
inline size_t logAt(const Installation::Run& run, const std::string& line, size_t from = 0) {
    const size_t at = run.output.find(line, from);
    EXPECT_NE(at, std::string::npos) << line << "\n"
                                     << run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0);
    return at;
}

/// Frame `index` of the run, or its last frame when the run ended sooner.
inline int frameOf(const Installation::Run& run, int index) {
    return std::min(index, static_cast<int>(run.frameFiles.size()) - 1);
}

/// A press of a button at (x, y) on the turn screen, then its release.
inline std::string press(int x, int y, const char* button = "left") {
    return "after 2000 move " + std::to_string(x) + " " + std::to_string(y) + "\nafter 1000 button " + button +
           " down\nafter 1000 button " + button + " up\n";
}

/// The chunks of a saved game of the installation by id, none when it does not load.
inline std::map<int, std::vector<uint8_t>> savedChunks(const fs::path& install, const std::string& file) {
    host::setInstallDir(install.string());
    CChunkFile f;
    std::string name = file;
    std::map<int, std::vector<uint8_t>> chunks;
    if (!f.Load(name.data(), 0)) return chunks;
    for (CChunk* c = f.GetFirstChunk(); c; c = c->m_Next) chunks[c->m_Id].assign(c->m_Data, c->m_Data + c->m_Size);
    return chunks;
}

// Network runs ----------------------------------------------------------------------------
/// A UDP port of this machine that nobody uses at the moment.
inline uint16_t freeUdpPort() {
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    uint16_t port = 0;
    if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        port = ntohs(a.sin_port);
    if (s >= 0) ::close(s);
    return port;
}

/// The seed every player's game was seeded with, -1 when none was.
inline long long networkSeed(const std::string& output) {
    std::smatch m;
    static const std::regex seeded("game seeded with ([0-9]+) \\(network game\\)");
    return std::regex_search(output, m, seeded) ? std::stoll(m[1]) : -1;
}

// Page 12's places.
inline constexpr int kSwatchY = 136, kStartX = 127, kStartY = 451, kOptionsX = 255, kOptionsY = 306;

/// Script lines of a network run that follow the program's own log: a step waits for the line
/// that shows the program ready for it, or follows the step before after a short while, so a
/// slow machine makes the run slower, never different.
struct LogScript {
    std::string text;

    LogScript& on(const std::string& seen, const std::string& action) {
        text += "seen \"" + seen + "\" " + action + "\n";
        return *this;
    }
    LogScript& after(int ms, const std::string& action) {
        text += "after " + std::to_string(ms) + " " + action + "\n";
        return *this;
    }
    /// A click on a front-end page, once `seen` is written (or 1 s after the step before when
    /// it is empty).
    LogScript& click(const std::string& seen, int x, int y) {
        const std::string move = "move " + std::to_string(x) + " " + std::to_string(y);
        if (seen.empty()) after(1000, move);
        else on(seen, move);
        return after(500, "click left");
    }
    /// A press on the game's screens (mouse read as relative movement at twice its speed, so
    /// the pointer is pushed into the top left corner first), held for a second unless its
    /// release waits for `release`, the line the press makes the program write.
    LogScript& gamePress(const std::string& seen, int x, int y, const std::string& release = {}) {
        if (seen.empty()) after(1000, "move 639 479");
        else on(seen, "move 639 479");
        after(300, "move 0 0").after(300, "move " + std::to_string(x / 2) + " " + std::to_string(y / 2));
        after(500, "button left down");
        return release.empty() ? after(1000, "button left up") : on(release, "button left up");
    }
    /// The program closed once `seen` is written, as a player closes it.
    LogScript& close(const std::string& seen) { return on(seen, "close").after(1000, "close"); }
};

/// From the start to page 12: each video skipped as it begins, the menu's "Multiplayer Game".
inline LogScript logToMultiplayerPage() {
    LogScript s;
    s.on("Vorsk.smk playing", "key Escape").on("Intro.smk playing", "key Escape");
    return s.click("frontend] page 1", 320, 219);
}

/// From page 12 on to the first saved game of page 17: "Load Game", the line, "Load Game".
inline LogScript& loadFirstSavedGame(LogScript& s) {
    return s.click("frontend] page 12", 255, 241).click("frontend] page 17", 120, 46).click("", 128, 452);
}

/// Keeps frame `index` of a network run, or the last one presented `later` seconds after it.
inline void keep(const Installation::TimedRun& run, int index, const std::string& name, double later = 0) {
    ASSERT_GE(index, 0) << name;
    ASSERT_LT(static_cast<size_t>(index), run.frames.size()) << name;
    if (later > 0) {
        const double at = run.seconds[static_cast<size_t>(index)] + later;
        while (static_cast<size_t>(index + 1) < run.frames.size() && run.seconds[static_cast<size_t>(index + 1)] <= at)
            ++index;
    }
    keepFrame(datakit::readFile(run.frames[static_cast<size_t>(index)]), name);
}

/// The first planning's "Begin the working week" and the question's "Yes".
inline LogScript& beginTheWeek(LogScript& s) {
    s.on("the screens take input", "key Return down").after(300, "key Return up");  // the diplomacy box
    return s.gamePress("", 556, 450, "message box: Begin the Working Week?").gamePress("", 266, 266);
}

/// From the start to a joined "Chicago": page 12's leader named `name`, the local network, the
/// session and "Join".
inline LogScript joinChicago(const std::string& name) {
    LogScript s = logToMultiplayerPage();
    s.click("frontend] page 12", 464, 76).after(500, "key End");
    for (int i = 0; i < 6; ++i) s.after(300, "key Backspace");
    s.after(500, "text " + name).click("", 100, 203).click("", 150, 268);
    return s.click("session found: Chicago", 540, 200).click("", 112, 240);
}

}  // namespace
