#include "datakit/quellatro/video_scenes.h"

#include <algorithm>
#include <deque>
#include <string>

#include "datakit/audio.h"
#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/install_path.h"
#include "datakit/quellatro/font_file.h"
#include "datakit/quellatro/palette.h"
#include "datakit/quellatro/pictures.h"

namespace datakit::quellatro {

const char* const kOutcomeNames[14] = {"Eliminate Competition", "Become Mayor", "Go Straight", "Win Money",
                                       "Win Territory",         "Win Power",    "Killed",      "Bankrupt",
                                       "Prison",                "Chair",        "Lose Election", "Lose Money",
                                       "Lose Territory",        "Lose Power"};

namespace {

constexpr uint32_t kFrameMs = 100;

std::array<uint8_t, 768> paletteBytes(int percent = 100) {
    std::array<uint8_t, 768> p{};
    const Palette256& g = gamePalette();
    for (int i = 0; i < 256; ++i) {
        p[3 * i] = static_cast<uint8_t>(g[i].r * percent / 100);
        p[3 * i + 1] = static_cast<uint8_t>(g[i].g * percent / 100);
        p[3 * i + 2] = static_cast<uint8_t>(g[i].b * percent / 100);
    }
    return p;
}

const std::vector<SprSprite>& font(int size, uint8_t ink, uint8_t edge) {
    struct Cached {
        int size;
        uint8_t ink, edge;
        std::vector<SprSprite> glyphs;
    };
    static std::deque<Cached> cache;  // references stay valid as it grows
    for (const Cached& c : cache)
        if (c.size == size && c.ink == ink && c.edge == edge) return c.glyphs;
    cache.push_back({size, ink, edge, buildFontSprites({"DejaVuSerif-Bold.ttf", size, ink, edge, false})});
    return cache.back().glyphs;
}

SmackerFrame frameOf(const Canvas& c, bool palette, int percent = 100) {
    SmackerFrame f;
    f.pixels = c.pixels;
    f.hasPalette = palette;
    f.palette = paletteBytes(percent);
    return f;
}

std::vector<uint8_t> toneFor(uint32_t frames, double hz) {
    return toneBytes({22050, 16, 1}, hz, 22050 * kFrameMs / 1000 * frames, 0.2);
}

void addSound(SmackerVideo& v, double hz) {
    v.hasAudio = true;
    const uint32_t perFrame = 22050 * kFrameMs / 1000;
    const auto tone = toneFor(static_cast<uint32_t>(v.frames.size()), hz);
    for (size_t f = 0; f < v.frames.size(); ++f)
        v.frames[f].audio.assign(tone.begin() + static_cast<ptrdiff_t>(f * perFrame * 2),
                                 tone.begin() + static_cast<ptrdiff_t>((f + 1) * perFrame * 2));
}

}  // namespace

SmackerVideo logoVideo() {
    SmackerVideo v;
    v.width = 640;
    v.height = 480;
    v.frameMs = kFrameMs;
    const auto& big = font(72, pal::kGold, pal::ramp(10, 8));
    const auto& small = font(24, pal::kLightGrey, pal::kMidGrey);
    Canvas c(640, 480, 0);
    drawCaption(c, big, "VORSK", 170, pal::kGold);
    for (int step = 0; step <= 10; ++step) v.frames.push_back(frameOf(c, true, step * 10));
    drawCaption(c, small, "presents", 280, pal::kLightGrey);
    for (int i = 0; i < 12; ++i) v.frames.push_back(frameOf(c, i == 0));
    addSound(v, 220.0);
    return v;
}

SmackerVideo introVideo() {
    SmackerVideo v;
    v.width = 320;
    v.height = 240;
    v.frameMs = kFrameMs;
    Canvas scene(320, 240);
    drawCityScene(scene, 1929);
    const auto& caption = font(14, pal::kWhite, pal::kLightGrey);
    const auto& title = font(28, pal::kGold, pal::ramp(10, 8));
    for (int f = 0; f < 40; ++f) {
        Canvas c = scene;
        // A car drives along the street from left to right.
        const int x = -40 + f * 9, y = 222;
        c.fillRect(x, y - 8, 36, 8, pal::ramp(0, 5));
        c.fillRect(x + 8, y - 14, 18, 6, pal::ramp(0, 4));
        c.fillRect(x + 34, y - 6, 2, 2, pal::kGold);
        c.disc(x + 8, y, 3, pal::kDarkGrey);
        c.disc(x + 28, y, 3, pal::kDarkGrey);
        if (f >= 5) drawCaption(c, caption, "Chicago, 1929", 30, pal::kWhite);
        if (f >= 20) drawCaption(c, title, "QUELLATRO", 90, pal::kGold);
        v.frames.push_back(frameOf(c, f == 0));
    }
    addSound(v, 165.0);
    return v;
}

SmackerVideo cityVideo(uint32_t width, uint32_t height) {
    SmackerVideo v;
    v.width = width;
    v.height = height;
    v.frameMs = kFrameMs;
    Canvas c(static_cast<int>(width), static_cast<int>(height));
    drawCityScene(c, 7 + width);
    const auto& caption = font(static_cast<int>(height / 24), pal::kWhite, pal::kLightGrey);
    drawCaption(c, caption, "Loading the city...", static_cast<int>(height / 3), pal::kWhite);
    DetRandom rnd(width);
    for (int f = 0; f < 12; ++f) {
        // A few dark windows light up in every frame: small changed areas for the player.
        for (int k = 0; k < 6; ++k) {
            const int x = rnd.range(0, static_cast<int>(width) - 5), y = rnd.range(static_cast<int>(height) / 2,
                                                                               static_cast<int>(height) * 7 / 8 - 7);
            c.fillRect(x, y, 4, 6, pal::kGold);
        }
        v.frames.push_back(frameOf(c, f == 0));
    }
    return v;
}

SmackerVideo cutSceneVideo(std::string_view outcome, int part) {
    SmackerVideo v;
    v.width = 320;
    v.height = 240;
    v.frameMs = kFrameMs;
    const bool behindBars = outcome == "Prison" || outcome == "Chair" || outcome == "Killed";
    Canvas scene(320, 240);
    if (behindBars) drawPrisonScene(scene);
    else drawCityScene(scene, static_cast<uint32_t>(outcome.size() * 31 + part));
    const auto& caption = font(22, pal::kGold, pal::ramp(10, 8));
    const std::string text = part == 0 ? std::string(outcome) : std::string("The End");
    for (int f = 0; f < 10; ++f) {
        Canvas c = scene;
        drawCaption(c, caption, text, 40 + f * 6, pal::kGold);
        v.frames.push_back(frameOf(c, f == 0));
    }
    return v;
}

}  // namespace datakit::quellatro

namespace {

bool writeVideo(const std::filesystem::path& path, const datakit::SmackerVideo& video) {
    const auto bytes = datakit::smackerBytes(video);
    return !bytes.empty() && datakit::writeFile(path, bytes);
}

}  // namespace

// Runs after the demo videos of the media step and puts the game's own pictures in their place.
DATAKIT_GENERATOR(quellatro, video_scenes) {
    namespace dq = datakit::quellatro;
    if (!writeVideo(datakit::installPath(dir, "CD\\Video\\Vorsk.smk"), dq::logoVideo())) return false;
    if (!writeVideo(datakit::installPath(dir, "CD\\Video\\Intro.smk"), dq::introVideo())) return false;
    const uint32_t sizes[3][2] = {{640, 480}, {800, 600}, {1024, 768}};
    for (const auto& s : sizes)
        if (!writeVideo(datakit::installPath(dir, "Video\\City" + std::to_string(s[0]) + ".smk"), dq::cityVideo(s[0], s[1])))
            return false;
    for (const char* name : dq::kOutcomeNames)
        for (int part = 0; part < 2; ++part) {
            const std::string file = std::string("CD\\Video\\Cut\\") + name + (part ? "0" : "") + ".smk";
            if (!writeVideo(datakit::installPath(dir, file), dq::cutSceneVideo(name, part))) return false;
        }
    return true;
}
