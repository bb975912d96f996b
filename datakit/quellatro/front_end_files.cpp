/*
 * Writes the front end's test data: saved games with fixed names, options and times, and the
 * tutorial overview with its slides, narration and table. A saved game goes from a fixture through
 * savedGameBytes, which lets the program's own chunk file produce the bytes, to writeSavedGame,
 * which stores them and then stamps the file's time. The overview's files are all built from the
 * one slide list, so the table and the files on disk agree on names.
 */
#include "datakit/quellatro/front_end_files.h"

#include <chrono>
#include <random>

#include "datakit/audio.h"
#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/install_path.h"
#include "datakit/quellatro/bmp_file.h"
#include "datakit/quellatro/canvas.h"
#include "foundation/chunk_file.h"
#include "host/files.h"

namespace datakit::quellatro {

namespace {

GameOptions Options(uint8_t type, uint8_t economy, uint8_t opponents) {
    GameOptions o;
    o.m_GameType = type;
    o.m_TerritoryGoal = 250;
    o.m_WealthGoal = 250000;
    o.m_PowerGoal = 40;
    o.m_ScreenRes = 640;
    o.m_Economy = economy;
    o.m_Opponents = opponents;
    o.m_StartingMoney = 5000;
    o.m_StartingHoods = 8;
    o.m_StartingBusinesses = 3;
    // Only game type 4 carries a scenario index other than 0.
    o.m_ScenarioIndex = type == 4 ? 1 : 0;
    return o;
}

}  // namespace

// The file must already exist. A failure comes back as false through the error code and is not
// thrown.
bool setSavedGameTime(const std::filesystem::path& file, int64_t seconds) {
    std::error_code ec;
    std::filesystem::last_write_time(
        file, std::chrono::file_clock::from_sys(std::chrono::sys_seconds{std::chrono::seconds{seconds}}), ec);
    return !ec;
}

// Within each folder the times differ by at least a minute, so an order by time has no ties. The
// entry without options yields a save that lacks chunk 25.
std::vector<SavedGameFixture> savedGameFixtures() {
    const int64_t t = kFixtureTime;
    return {
        {"Saved Games\\Week 3.02", Options(1, 1, 2), t},
        {"Saved Games\\Alpha.03", Options(2, 0, 1), t + 60},
        {"Saved Games\\Beta.03", Options(3, 2, 0), t + 120},
        {"Saved Games\\.07", std::nullopt, t + 180},
        {"Saved Games\\Weekly.012", Options(0, 2, 3), t + 240},
        {"Multiplayer Saved Games\\Old Town.011", Options(3, 1, 1), t},
        {"Multiplayer Saved Games\\Week 3.011", Options(0, 0, 0), t + 60},
        {"Multiplayer Saved Games\\Four Corners.012", Options(4, 2, 2), t + 180},
    };
}

std::vector<uint8_t> savedGameBytes(const SavedGameFixture& game) {
    // The program's chunk file writes through its own file layer, so it writes into a scratch
    // installation that is read back at once.
    namespace fs = std::filesystem;
    // The random number keeps runs that overlap from sharing a scratch folder.
    const fs::path scratch = fs::temp_directory_path() / ("datakit-save-" + std::to_string(std::random_device{}()));
    fs::create_directories(scratch);
    // The installation folder is global to the host layer, so the old value is kept here and put
    // back once the save has been read.
    const std::string previous = host::installDir();
    host::setInstallDir(scratch.string());
    CChunkFile file;
    // A chunk of world data first, as a save holds, so the options are not the file's only part.
    file.AddChunk(1);
    file.SelectChunk(1);
    const uint8_t world[16] = {1, 2, 3, 4};
    bool ok = file.Write(world, sizeof world) != 0;
    if (game.options) {
        uint8_t bytes[kGameOptionsSize];
        WriteGameOptions(bytes, *game.options);
        file.AddChunk(25);
        file.SelectChunk(25);
        ok = ok && file.Write(bytes, sizeof bytes);
    }
    std::vector<uint8_t> saved;
    // The drive path lands in the scratch installation as Game.sav. If a write or the save fails,
    // the result stays empty, which callers take as failure.
    if (ok && file.Save("C:\\Game.sav", 0)) saved = readFile(scratch / "Game.sav");
    host::setInstallDir(previous);
    std::error_code ec;
    fs::remove_all(scratch, ec);
    return saved;
}

bool writeSavedGame(const std::filesystem::path& installDir, const SavedGameFixture& game) {
    const std::vector<uint8_t> bytes = savedGameBytes(game);
    const std::filesystem::path path = installPath(installDir, game.file);
    // The time is set last because writing the file would replace it.
    return !bytes.empty() && writeFile(path, bytes) && setSavedGameTime(path, game.writtenAt);
}

bool writeSavedGameFixtures(const std::filesystem::path& installDir) {
    for (const SavedGameFixture& game : savedGameFixtures())
        if (!writeSavedGame(installDir, game)) return false;
    return true;
}

std::vector<OverviewSlide> tutorialOverviewSlides() {
    std::vector<OverviewSlide> slides;
    for (int i = 1; i <= 3; ++i) {
        const std::string n = std::to_string(i);
        slides.push_back({"Tutorials\\Overview" + n + ".bmp", "Tutorials\\Overview" + n + ".wav"});
    }
    return slides;
}

bool writeTutorialOverview(const std::filesystem::path& installDir) {
    const std::vector<OverviewSlide> slides = tutorialOverviewSlides();
    // The table starts with the number of slides, then has one line per slide: picture, tab,
    // narration.
    std::string table = std::to_string(slides.size()) + "\r\n";
    bool ok = true;
    for (size_t i = 0; i < slides.size(); ++i) {
        table += slides[i].picture + "\t" + slides[i].narration + "\r\n";
        // Each slide has a palette of its own (a ramp of one hue) and as many bars as its number.
        BmpPicture p;
        p.width = 640;
        p.height = 480;
        for (int c = 0; c < 256; ++c) {
            const auto v = static_cast<uint8_t>(c);
            p.palette[static_cast<size_t>(c)] = i == 0   ? Rgb{static_cast<uint8_t>(v / 4), static_cast<uint8_t>(v / 2), v}
                                                : i == 1 ? Rgb{static_cast<uint8_t>(v / 3), v, static_cast<uint8_t>(v / 3)}
                                                         : Rgb{v, static_cast<uint8_t>(v / 2), static_cast<uint8_t>(v / 5)};
        }
        Canvas c(640, 480, 0);
        // The background climbs from index 20 at the top to 139 at the bottom, clear of the bars'
        // 250 and the frame's 255.
        for (int y = 0; y < 480; ++y) c.fillRect(0, y, 640, 1, static_cast<uint8_t>(20 + y * 120 / 480));
        // The third slide gets bars at x = 120, 270 and 420; the last ends at 520, inside the
        // frame.
        for (size_t b = 0; b <= i; ++b) c.fillRect(120 + static_cast<int>(b) * 150, 120, 100, 200, 250);
        c.frame(40, 40, 560, 360, 4, 255);
        p.pixels = c.pixels;
        // The write stands before ok in the condition, so one failure does not keep the other
        // files from being written.
        ok = writeBmpFile(installPath(installDir, slides[i].picture), p) && ok;
        // Half a second of speech stand-in: a tone that rises from slide to slide.
        const PcmSpec spec{22050, 16, 1};
        // The tones are 330, 440 and 550 Hz.
        ok = writeFile(installPath(installDir, slides[i].narration),
                       wavBytes(spec, toneBytes(spec, 330.0 + 110.0 * static_cast<double>(i), kNarrationFrames))) &&
             ok;
    }
    return writeFile(installPath(installDir, "Tutorials\\Tutorial1.txt"), table) && ok;
}

}  // namespace datakit::quellatro

DATAKIT_GENERATOR(quellatro, tutorial_overview) {
    return datakit::quellatro::writeTutorialOverview(dir);
}
