// Two strategy games on one machine play one network game in the colours their players chose
// on the multiplayer page: each machine shows every gang in the same colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

// Page 12's colour swatches, left to right: red, green, blue, orange.
constexpr int kBlueX = 336, kOrangeX = 368;

/// The colour, by name, that most of the bright pixels of a frame's rectangle have: the text
/// of one line of a box.
std::string textColour(const std::vector<uint8_t>& png, int x, int y, int w, int h) {
    const std::vector<uint8_t> rgb = pngArea(png, x, y, w, h);
    std::map<std::array<int, 3>, int> counts;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        if (std::max({rgb[i], rgb[i + 1], rgb[i + 2]}) > 120) ++counts[{rgb[i], rgb[i + 1], rgb[i + 2]}];
    if (counts.empty()) return "none";
    const auto most = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; });
    const auto [r, g, b] = most->first;
    if (b > r && b > g) return "blue";
    if (g > r && g > b) return "green";
    if (r > g && g > b && g >= 100) return "orange";
    if (r > g && r > b) return "red";
    return "other";
}

/// The colours of the DIPLOMACY box's three lines: each rival gang's name, top to bottom.
std::vector<std::string> rivalColours(const std::vector<uint8_t>& png) {
    std::vector<std::string> colours;
    for (int line = 0; line < 3; ++line) colours.push_back(textColour(png, 190, 182 + 14 * line, 145, 12));
    return colours;
}

// The host, Louie, takes orange and Bugs blue, neither the colour its slot would get by
// default. The first week opens on each machine with the DIPLOMACY box, which names the three
// rival gangs in their colours: the other player's gang in the colour he chose, the two gangs
// nobody plays in the colours left over, red and green, on both machines alike.
TEST(NetworkColours, EachPlayersChosenColourIsHisGangsColourOnEveryMachine) {
    const Installation inst("quellatro", DATAKIT_QUELLATRO_EXE);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    const fs::path other = inst.copyFor("bugs");
    ASSERT_FALSE(other.empty());

    LogScript host = logToMultiplayerPage();
    host.click("frontend] page 12", 100, 203).click("", 150, 268);  // the local network
    host.click("", 100, 303).after(500, "text Chicago").click("", 398, 306);
    host.click("created session", kOrangeX, kSwatchY);
    host.click("Bugs (BLUE)", kStartX, kStartY);
    host.on("the screens take input", "move 320 240").after(6000, "close").after(1000, "close");
    LogScript bugs = joinChicago("Bugs");
    bugs.click("Louie (ORANGE)", kBlueX, kSwatchY);
    bugs.on("set-ups awaited from: Bugs", "move 320 240").after(2000, "move 320 240").click("", kStartX, kStartY);
    bugs.on("the screens take input", "move 320 240").after(5000, "close").after(1000, "close");

    const auto runs = inst.playTogether({{"host", host.text}, {"bugs", bugs.text, other, 0, "created session"}}, freeUdpPort(),
                                        "net:debug,session:debug,frontend:debug,screens:debug,dialog:info,frames:debug");
    ASSERT_EQ(runs.size(), 2u);
    for (const auto& run : runs) {
        EXPECT_EQ(run.code, 0) << run.output;
        EXPECT_NE(run.output.find("the screens take input"), std::string::npos) << run.output;
    }
    // Each machine's box as it stands two seconds after the screens came up.
    std::vector<std::vector<std::string>> seen;
    for (const auto& run : runs) {
        const int shown = frameAfterLog(run.output, "the screens take input");
        ASSERT_GE(shown, 0) << run.output;
        seen.push_back(rivalColours(run.frameAt(run.seconds[static_cast<size_t>(shown)] + 2.0)));
    }
    // The host sees Bugs's gang in blue, Bugs the host's in orange; the computer's in the same
    // two colours on both.
    EXPECT_EQ(seen[0], (std::vector<std::string>{"blue", "red", "green"}));
    EXPECT_EQ(seen[1], (std::vector<std::string>{"orange", "red", "green"}));
    keep(runs[0], frameAfterLog(runs[0].output, "the screens take input"), "network-colours-host-diplomacy.png", 2.0);
    keep(runs[1], frameAfterLog(runs[1].output, "the screens take input"), "network-colours-client-diplomacy.png", 2.0);
}

}  // namespace
