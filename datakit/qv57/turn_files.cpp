// The turn screen's files (see turn_files.h).
#include "datakit/qv57/turn_files.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "datakit/audio.h"
#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/qv57/video.h"

namespace datakit::qv57 {

namespace {

void put32(std::vector<uint8_t>& out, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
}

}  // namespace

std::vector<VideoChunk> eventClip(int entry) {
    std::vector<VideoChunk> clip(3);
    for (size_t k = 0; k < clip.size(); ++k) {
        VideoChunk& c = clip[k];
        c.colours.assign(248 * 3, 0);
        for (int i = 0; i < 248; ++i) {
            c.colours[size_t(3 * i)] = uint8_t((i * 7 + entry * 13) % 64);
            c.colours[size_t(3 * i + 1)] = uint8_t((i * 3 + entry * 5) % 64);
            c.colours[size_t(3 * i + 2)] = uint8_t((i + entry * 29) % 64);
        }
        for (auto* picture : {&c.picture1, &c.picture2}) {
            picture->assign(320 * 200, 1);
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 320; ++x)
                    (*picture)[size_t(y * 320 + x)] = uint8_t(1 + ((x / 40 + y / 40 + int(k)) % 8) * 30);
        }
        c.sound.resize(3528);
        for (size_t s = 0; s < c.sound.size(); ++s)
            c.sound[s] = uint8_t(128 + 40 * std::sin(2 * 3.14159265358979 * (220 + 20 * entry) * double(s) / 22050.0));
    }
    return clip;
}


int deskLeft(int row) {
    return 130 - (row - 36) * 90 / 404;
}

int deskRight(int row) {
    return 540 + (row - 36) * 80 / 404;
}

std::vector<uint8_t> hmmaskDat(const std::vector<MaskRow>& rows) {
    std::vector<uint8_t> out(rows.size() * 16, 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        put32(out, 16 * i, rows[i].left);
        put32(out, 16 * i + 8, rows[i].right);
    }
    return out;
}

std::vector<MaskRow> deskMask() {
    std::vector<MaskRow> rows;
    for (int row = 36; row <= 440; ++row) rows.push_back({deskLeft(row), deskRight(row)});
    return rows;
}

std::vector<uint8_t> designFile(const std::vector<DesignWindow>& windows) {
    std::vector<uint8_t> out(400, 0);
    for (size_t i = 0; i < windows.size() && i < 20; ++i) {
        const DesignWindow& w = windows[i];
        const size_t at = 20 * i;
        put32(out, at, w.x), put32(out, at + 4, w.y), put32(out, at + 8, w.w), put32(out, at + 12, w.h);
        out[at + 16] = w.shown, out[at + 17] = w.level, out[at + 18] = w.spare, out[at + 19] = w.sized;
    }
    return out;
}

std::vector<uint8_t> settingsFile(const SettingsBlocks& b) {
    std::vector<uint8_t> out;
    auto bytes = [&out](const std::vector<uint8_t>& v, size_t n) {
        for (size_t i = 0; i < n; ++i) out.push_back(i < v.size() ? v[i] : 0);
    };
    auto words = [&out](const int32_t* v, size_t n, size_t size) {
        const size_t at = out.size();
        out.resize(at + size, 0);
        for (size_t i = 0; i < n; ++i) put32(out, at + 4 * i, v[i]);
    };
    bytes(b.functions, 30), bytes(b.modes, 12), bytes(b.report, 12), bytes(b.sound, 35);
    words(b.voices, 4, 16), words(b.samples, 4, 16);
    for (uint8_t v : b.volumes) out.push_back(v);
    bytes(b.reserve, 400);
    words(b.scenes, 13, 60);
    bytes(b.table, 180), bytes(b.values, 13);
    return out;
}

std::vector<DesignWindow> defaultDesign() {
    return {{440, 40, 100, 100, 1, 0, 0, 1},  {446, 140, -1, -1, 1, 1, 0, 0},  {216, 278, 72, 72, 1, 2, 0, 1},
            {296, 294, -1, -1, 1, 3, 0, 0},   {140, 42, 108, 76, 1, 4, 0, 1},  {296, 320, -1, -1, 1, 5, 0, 0},
            {408, 156, -1, -1, 1, 6, 0, 0},   {220, 172, 356, 50, 1, 7, 0, 1}, {150, 368, 356, 118, 1, 8, 0, 1},
            {64, 246, 152, 124, 1, 9, 0, 1},  {276, 40, 152, 124, 1, 10, 0, 1}, {68, 120, 164, 126, 1, 11, 0, 1},
            {218, 226, 356, 50, 1, 12, 0, 1}, {218, 226, 72, 25, 1, 12, 0, 1}, {218, 226, 356, 50, 1, 12, 0, 1}};
}

const char* const kEventVideos[19] = {"supercup.mov", "CHAMPAGN.MOV", "CREDITS.MOV",  "intro.mov",    "DFBPOKAL.MOV",
                                      "EMPOKAL.MOV",  "HALLENME.MOV", "BALLEXPL.MOV", "LANDESME.MOV", "MEISTER.MOV",
                                      "POKALSIE.MOV", "STEUER1.MOV",  "STEUER2.MOV",  "STEUER3.MOV",  "STEUER4.MOV",
                                      "TV.MOV",       "UEFA_CUP.MOV", "VERTRAG.MOV",  "WORLDCUP.MOV"};

}  // namespace datakit::qv57

DATAKIT_GENERATOR(qv57, turn_screen_files) {
    namespace dq = datakit::qv57;
    bool ok = datakit::writeFile(dir / "daten" / "hmmask.dat", dq::hmmaskDat(dq::deskMask()));
    ok = ok && datakit::writeFile(dir / "save" / "alle1.hpt", dq::designFile(dq::defaultDesign()));
    std::filesystem::create_directories(dir / "tmp");
    for (int n = 0; n < 19; ++n) {
        if (n == 3) continue;  // the introduction is movie_intro's
        ok = ok && datakit::writeFile(dir / "CD" / "QV57" / "movie" / dq::kEventVideos[n], dq::videoFile(dq::eventClip(n)));
    }
    // The settings' speech test: a commentator's line in the commentary folder.
    ok = ok && datakit::writeFile(dir / "CD" / "QV57" / "komment" / "k63z01z1.wav",
                                  datakit::wavBytes({22050, 8, 1}, datakit::toneBytes({22050, 8, 1}, 240, 8820)));
    // A chant per crest: a rising call of three notes, pitched by the crest's number.
    const datakit::PcmSpec spec{22050, 8, 1};
    for (int crest = 1; crest <= 131; ++crest) {
        std::vector<uint8_t> samples;
        for (int note = 0; note < 3; ++note) {
            const auto tone = datakit::toneBytes(spec, 300.0 + 3 * crest + 60 * note, 3300);
            samples.insert(samples.end(), tone.begin(), tone.end());
        }
        char name[16];
        std::snprintf(name, sizeof name, "v%03d.wav", crest);
        ok = ok && datakit::writeFile(dir / "CD" / "QV57" / "cdsound" / name, datakit::wavBytes(spec, samples));
    }
    return ok;
}
