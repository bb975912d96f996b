// The goal scenes' commentary samples: scene samples in the CD's scene-sample folder
// ("C4vv.WAV", variants 0-14); in its commentary folder the spoken numbers ("ZAnn.WAV", 00-51:
// a shot's distance class is at most 255 / 5) and every phrase of the commentary table
// ("KttZvvZp.WAV"); the players' spoken names ("C1000.WAV" on). 22,050 Hz 16-bit mono, so that
// a file's bytes / 44,100 x 40 gives its length in scene frames; each of its own pitch.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "datakit/audio.h"
#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/qv57/league_data.h"
#include "match/kommentar.h"

namespace {

// A phrase's length: a fifth of a second.
constexpr uint32_t kPhraseFrames = 4410;

// The most phrases one expansion of a template can speak, counted as the expander numbers
// them: a stretch of literal text that starts after a code (or at the start) is one phrase;
// a "%x" block speaks those of one of its alternatives. Stops where the expander stops: at a
// "#" ending the text or alternative, at "%e", at the end.
int mostPhrases(const char*& p) {
    int count = 0;
    bool word_start = true;
    while (*p && *p != '#') {
        if (*p != '%') {
            if (word_start && *p != ' ') ++count, word_start = false;
            ++p;
            continue;
        }
        const char c = p[1];
        if (!c) {
            ++p;
            break;
        }
        p += 2;
        word_start = true;
        if (c == 'e') {
            while (*p && *p != '#') ++p;
            break;
        }
        if (c != 'x') continue;
        if (!p[0] || !p[1]) break;
        p += 2;
        int most = 0;
        while (*p) {
            most = std::max(most, mostPhrases(p));
            if (!*p) break;
            if (p[1] == 'x') {
                p += 2;
                break;
            }
            ++p;
        }
        count += most;
    }
    return count;
}

// The phrase samples a speech script of the commentary can name: "K" + text number, "Z" +
// variant, "Z" + piece, each by its last digits as the scene's code reader takes them. The text
// number is the row, or for a short row also row + 15 (a live remark before the first situation
// step reads its kind's short row under the text number kind + 40); the variant is slot + 1, and
// an indoor penalty keeps variant 3 while it speaks slot 0.
std::vector<std::string> phraseSamples() {
    std::set<std::string> names;
    auto add = [&](int text, int variant, const char* tpl) {
        const char* p = tpl;
        const int pieces = mostPhrases(p);
        for (int piece = 1; piece <= pieces; ++piece) {
            char name[16];
            std::snprintf(name, sizeof name, "K%02dZ%02dZ%d.WAV", text % 100, variant % 100, piece % 10);
            names.insert(name);
        }
    };
    for (int row = 0; row < Kommentar_Zeilen; ++row)
        for (int slot = 0; slot < Kommentar_Spalten; ++slot) {
            const char* tpl = Kommentar_Texte[row][slot];
            if (!tpl || !*tpl) continue;
            add(row, slot + 1, tpl);
            if (row >= 25) add(row + 15, slot + 1, tpl);
        }
    if (Kommentar_Texte[24][0]) add(24, 3, Kommentar_Texte[24][0]);
    return {names.begin(), names.end()};
}

}  // namespace

DATAKIT_GENERATOR(qv57, scene_commentary_samples) {
    const datakit::PcmSpec spec{22050, 16, 1};
    const auto cd = dir / "CD" / "QV57";
    bool ok = true;
    auto write = [&](const std::filesystem::path& folder, const char* name, int n) {
        // 0.5 s and 0.05 s more per variant.
        const auto tone = datakit::toneBytes(spec, 300.0 + 15 * n, 11025 + 1102 * uint32_t(n % 20));
        ok = ok && datakit::writeFile(folder / name, datakit::wavBytes(spec, tone));
    };
    for (int v = 0; v <= 14; ++v) {
        char name[16];
        std::snprintf(name, sizeof name, "C4%02d.WAV", v);
        write(cd / "cdsound", name, v);
    }
    for (int v = 0; v <= 51; ++v) {
        char name[16];
        std::snprintf(name, sizeof name, "ZA%02d.WAV", v);
        write(cd / "komment", name, v);
    }
    // Every phrase the commentary table can speak, each a short tone of its own pitch.
    const auto phrases = phraseSamples();
    for (size_t i = 0; i < phrases.size(); ++i) {
        const auto tone = datakit::toneBytes(spec, 260.0 + 0.5 * double(i % 700), kPhraseFrames);
        ok = ok && datakit::writeFile(cd / "komment" / phrases[i], datakit::wavBytes(spec, tone));
    }
    write(cd / "cdsound", "C000.WAV", 0);
    // The players' spoken names, short as a name is.
    const auto name_tone = [&](int n) {
        const auto tone = datakit::toneBytes(spec, 500.0 + 3 * (n % 100), 6615);
        return datakit::wavBytes(spec, tone);
    };
    for (int n = datakit::qv57::kSpokenNameFirst; n < datakit::qv57::kSpokenNameFirst + datakit::qv57::kSpokenNames; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "C%d.WAV", n);
        ok = ok && datakit::writeFile(cd / "cdsound" / name, name_tone(n));
    }
    return ok;
}
