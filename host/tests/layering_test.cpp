// The system's libraries stay behind the host: SDL only in the SDL backend, and FFmpeg, ENet
// and the POSIX headers only in host/src/. Programs, datakit, the host's interface and its tools
// reach them through host/include alone. The games' own code opens files and reads the clock
// through the host too, so that the installation folder and HOST_LOCAL_TIME hold for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>
#include "test_paths.h"

namespace {

namespace fs = std::filesystem;

/// One library kept behind the host: the headers that name it and the names of its types.
struct Library {
    const char* what;
    std::vector<std::string_view> headers;  ///< a header's name, or its folder ("sys/")
    std::vector<std::string_view> names;    ///< words that appear only in code using it
};

const Library kSdl{"SDL", {"SDL"}, {"SDL_"}};
const Library kFfmpeg{"FFmpeg",
                      {"libavformat/", "libavcodec/", "libavutil/", "libswscale/", "libswresample/"},
                      {"AVFormatContext", "AVCodecContext", "AVPacket", "AVFrame", "SwrContext", "SwsContext"}};
const Library kEnet{"ENet", {"enet/"}, {"ENetHost", "ENetPeer", "ENetPacket", "ENetEvent", "ENetAddress"}};
const Library kPosix{"a POSIX header",
                     {"unistd.h",  "termios.h", "fcntl.h",    "dirent.h", "pthread.h", "poll.h",   "dlfcn.h",
                      "pty.h",     "spawn.h",   "sched.h",    "semaphore.h", "syslog.h", "pwd.h", "grp.h",
                      "netdb.h",   "glob.h",    "fnmatch.h",  "libgen.h", "utime.h",   "wordexp.h", "sys/",
                      "netinet/",  "arpa/"},
                     {}};

// Tests may make their fixtures with the C++ library; the games' code may not.
const Library kFilesAndClock{"the C library's files or clock",
                             {"ctime", "time.h", "fstream", "filesystem"},
                             {"std::fopen", " fopen(", "localtime", "std::time(", "std::filesystem"}};

std::string readText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// What in `text` uses the library: an include of one of its headers or one of its names.
std::string useOf(const Library& lib, const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::string_view l = line;
        while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) l.remove_prefix(1);
        if (l.substr(0, 1) != "#") continue;
        l.remove_prefix(1);
        while (!l.empty() && l.front() == ' ') l.remove_prefix(1);
        if (l.substr(0, 7) != "include") continue;
        const size_t open = l.find('<');
        if (open == std::string_view::npos) continue;
        const std::string_view header = l.substr(open + 1);
        for (std::string_view h : lib.headers) {
            const bool folder = h.back() == '/' || h == "SDL";
            if (folder ? header.substr(0, h.size()) == h : header.substr(0, h.size() + 1) == std::string(h) + ">")
                return line;
        }
    }
    for (std::string_view name : lib.names)
        if (text.find(name) != std::string::npos) return std::string(name);
    return {};
}

void expectNowhere(const Library& lib, const std::vector<const char*>& folders, bool testsToo = true) {
    const fs::path root = PROJECT_SOURCE_PATH;
    for (const char* folder : folders) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            const std::string parent = entry.path().parent_path().filename().string();
            if (!testsToo && (parent == "tests" || parent == "bench")) continue;
            if (const std::string use = useOf(lib, readText(entry.path())); !use.empty())
                ADD_FAILURE() << lib.what << " in " << fs::relative(entry.path(), root).string() << ": " << use;
        }
    }
}

// Everything but host/src/ (host/tests check the host's own dealings with the system).
const std::vector<const char*> kOutsideHostSources = {"quellatro", "qv57", "datakit", "fuzz", "host/include",
                                                      "host/tools"};

TEST(Layering, SdlAppearsOnlyInTheSdlBackend) {
    std::vector<const char*> folders = kOutsideHostSources;
    folders.push_back("host/src/common");
    folders.push_back("host/src/headless");
    expectNowhere(kSdl, folders);
}

TEST(Layering, FfmpegEnetAndPosixHeadersAppearOnlyInHostSources) {
    for (const Library* lib : {&kFfmpeg, &kEnet, &kPosix}) expectNowhere(*lib, kOutsideHostSources);
}

TEST(Layering, TheGamesReachFilesAndTheClockThroughTheHost) {
    expectNowhere(kFilesAndClock, {"quellatro", "qv57"}, false);
}

TEST(Layering, AnIncludeOrATypeNameCountsAsUse) {
    EXPECT_FALSE(useOf(kPosix, "  #  include <sys/stat.h>\n").empty());
    EXPECT_FALSE(useOf(kPosix, "#include <unistd.h>\n").empty());
    EXPECT_TRUE(useOf(kPosix, "#include <cstdio>\n#include \"unistd.h.txt\"\n").empty());
    EXPECT_TRUE(useOf(kPosix, "// no <unistd.h> here\n").empty());
    EXPECT_FALSE(useOf(kFfmpeg, "void f(AVFrame* frame);\n").empty());
    EXPECT_FALSE(useOf(kSdl, "#include <SDL2/SDL.h>\n").empty());
    EXPECT_FALSE(useOf(kFilesAndClock, "if (FILE* f = std::fopen(name, \"wb\"))").empty());
    EXPECT_TRUE(useOf(kFilesAndClock, "File_Handle f = fi_fopen(name, \"wb\");").empty());
}

}  // namespace
