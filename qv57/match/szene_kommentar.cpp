// The goal scenes' commentary cues, their samples and the rolling caption line.
#include "match/szene_kommentar.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/log.h"
#include "match/szene3d.h"
#include "platform/display/display.h"
#include "platform/display/rastport.h"
#include "platform/game_calls.h"
#include "platform/media/scene_codes.h"
#include "platform/media/sound_fx.h"
#include "platform/system/common.h"
#include "platform/system/files.h"
#include "platform/system/memory.h"
#include "platform/system/program_main.h"
#include "platform/system/trace.h"
#include "platform/text/font.h"

// An empty text marks a cue as silent, and Start_Cue passes over it. Slots hold sample numbers,
// with -1 for none, and two cues may hold the same number.
Comment_Cue Comment_Cues[Comment_Cue_Count] = {};
// Pairs a sample name with the slot it was loaded into, so that a second cue naming the same
// sample reuses the slot. Only the first Loaded_Sample_Count entries count.
Loaded_Comment_Sample Loaded_Samples[Loaded_Comment_Samples] = {};
int32_t Loaded_Sample_Count = 0;
// -1 while no cue is speaking. Start_Cue takes the place only when it is -1, and Serve_Commentary
// or Release_Cue gives it back.
int32_t Playing_Cue = -1;
int32_t Playing_Voice = -1;

char Caption_Text[Caption_Length + 1] = {};
char Caption_Previous[Caption_Length + 1] = {};
// -1 when the caption rests; 0 to 13 while the previous line rolls out and the new one rolls in.
int32_t Caption_Step = -1;
// Pictures drawn since the caption came to rest; Draw_Caption rolls the line away at 31.
int32_t Caption_Idle = 0;
uint8_t Caption_First_Picture = 1;

namespace {

// The folders of the path table: the CD's scene samples and its commentary.
constexpr int32_t kFolder_Cdsound = 14;
constexpr int32_t kFolder_Komment = 17;

// The format must take the number first and the text second, and no text conversion may stand in
// it when text is null.
void trace(const char* format, int32_t n, const char* text = nullptr) {
    char line[320];
    if (text) std::snprintf(line, sizeof line, format, n, text);
    else std::snprintf(line, sizeof line, format, n);
    Debug_Line(line, 1, 64000);
}

void trace_text(const char* format, const char* text) {
    char line[320];
    std::snprintf(line, sizeof line, format, text);
    Debug_Line(line, 1, 64000);
}

bool valid_cue(int32_t cue) {
    return cue >= 0 && cue < Comment_Cue_Count;
}

// Empties the text only. The slots stay with the cue until let_go or Release_Cue frees them.
void clear_cue(Comment_Cue& c) {
    c.text[0] = 0;
}

// A sample name from a commentary code is a file name in the CD's folders: letters and digits
// and its ".WAV", nothing that could leave the folder.
bool plain_name(const char* name) {
    // The first dot splits the name, so "A1.WAV" passes, while ".WAV" fails for having nothing
    // before the dot.
    const char* dot = std::strchr(name, '.');
    if (!dot || dot == name) return false;
    for (const char* p = name; p < dot; ++p)
        if (!std::isalnum(static_cast<unsigned char>(*p))) return false;
    // A second dot fails here, as does a slash or a colon, because only letters and digits may
    // follow the first one.
    for (const char* p = dot + 1; *p; ++p)
        if (!std::isalnum(static_cast<unsigned char>(*p))) return false;
    return true;
}

// Compares names exactly, upper and lower case included; -1 when the name isn't in the table.
int32_t find_loaded(const char* name) {
    for (int32_t i = 0; i < Loaded_Sample_Count; ++i)
        if (std::strcmp(Loaded_Samples[i].name, name) == 0) return Loaded_Samples[i].slot;
    return -1;
}

// A cue prepared again lets go of the samples it held that no other cue holds, and the table
// forgets them: the track builder prepares the same cue again when the one before came too
// late in the scene to be kept, and slots dropped unfreed would be lost scene after scene.
void let_go(int32_t cue) {
    Comment_Cue& c = Comment_Cues[cue];
    for (int32_t& slot : c.slots) {
        const int32_t s = slot;
        slot = -1;
        if (s < 0) continue;
        bool shared = false;
        // Sharing is judged by the slots of the other cues, not by the name table, because a
        // sample loaded while the table was full has no entry there.
        for (int32_t other = 0; other < Comment_Cue_Count && !shared; ++other)
            if (other != cue)
                for (const int32_t o : Comment_Cues[other].slots) shared = shared || o == s;
        if (shared) continue;
        Free_Digi_Sample(s);
        int32_t kept = 0;
        // Closes the gap in place. kept never runs ahead of i, so no entry is overwritten before
        // it has been read.
        for (int32_t i = 0; i < Loaded_Sample_Count; ++i)
            if (Loaded_Samples[i].slot != s) Loaded_Samples[kept++] = Loaded_Samples[i];
        Loaded_Sample_Count = kept;
    }
}

// n must be the length of the list and at least 1, since the index is drawn from 0 to n - 1.
int32_t pick(const int32_t* list, int32_t n) {
    return list[Random_Lcg(0, n - 1)];
}

// Variants count from 1 in the callers' lists and from 0 in the request, so opening 7 is sent as
// 6. The request fills text and codes, which Loadcomment takes in the opposite order; if either
// comes back empty, the cue is cleared.
void prepare(int32_t cue, int32_t code, int32_t variant, const uint16_t (&players)[3]) {
    Kommentar_Anfrage_Daten request{code, variant - 1, {players[0], players[1], players[2]}};
    char text[256] = {}, codes[256] = {};
    Kommentar_Anfrage(&request, text, codes);
    // Bounds both strings before they are read on, whatever the request wrote.
    text[255] = codes[255] = 0;
    Loadcomment(cue, codes, text);
}

// ---- caption ----

struct Caption_Map {
    uint16_t* pixels = nullptr;
    int32_t width = 0, height = 0, stride = 0;  ///< stride in pixels
};

// Yields a map with null pixels when there is no caption bitmap, so callers test pixels before
// drawing. The bitmap's stride is in bytes and is halved because a pixel takes two.
Caption_Map caption_map() {
    Caption_Map m;
    if (!Scene.caption || !Scene.caption->pixels) return m;
    m.pixels = reinterpret_cast<uint16_t*>(Scene.caption->pixels);
    m.width = Scene.caption->width;
    m.height = Scene.caption->height;
    m.stride = Scene.caption->stride / 2;
    return m;
}

Font* caption_font() {
    return Helv09;
}

int32_t text_width(const char* text) {
    const Font* f = caption_font();
    return f ? static_cast<int32_t>(Text_Width(f, text)) : 0;
}

// The glyphs' ink in one 5-5-5 colour; the font's sheet holds ink where it is not 0.
void print(const Caption_Map& m, const char* text, int32_t x, int32_t y, uint16_t colour) {
    const Font* f = caption_font();
    if (!f || !f->converted || !f->converted->bitmap || !m.pixels) return;
    const BitMap* s = f->converted->bitmap;
    if (!s->plane) return;
    // Read as unsigned bytes, so characters from 0x80 up compare correctly with the font's range.
    // A character outside the range is skipped and takes no room.
    for (const auto* p = reinterpret_cast<const uint8_t*>(text); *p; ++p) {
        if (*p < f->first || *p > f->last) continue;
        const int32_t i = *p - f->first;
        const int32_t gx = f->positions[i];
        // The glyph is cut at the right edge of the sheet; without that, its last columns would be
        // read from the next row.
        const int32_t gw = std::min<int32_t>(f->widths[i], std::max(0, s->width - gx));
        for (int32_t r = 0; r < f->height && r < s->height; ++r)
            for (int32_t c = 0; c < gw; ++c) {
                const int32_t sp = gx + c + r * s->width;
                const bool ink = s->BitPlanes == 8 ? s->plane[sp] != 0
                                                   : reinterpret_cast<const uint16_t*>(s->plane)[sp] != 0;
                const int32_t px = x + c, py = y + r;
                // Clipping is done pixel by pixel, which lets a rolling line stand partly above or
                // below the map and a long one run out at both sides.
                if (ink && px >= 0 && py >= 0 && px < m.width && py < m.height)
                    m.pixels[py * m.stride + px] = colour;
            }
        x += f->widths[i] + f->spacing;
    }
}

void print_shadowed(const Caption_Map& m, const char* text, int32_t y, uint16_t colour) {
    if (!text[0]) return;
    // Centres the line; a text wider than the map gets a negative x and loses both ends.
    const int32_t x = (m.width - text_width(text)) / 2;
    // The black shadow, one pixel left and down, goes first so that the coloured text covers it.
    print(m, text, x - 1, y + 1, 0);
    print(m, text, x, y, colour);
}

// Only the low eight bits of the level count, so negative levels wrap: -52 is 0xCC, masked to
// 0xC8, which gives 25 of 31 in red and green.
uint16_t yellow(int32_t level) {
    const auto v = static_cast<uint16_t>((level & 0xF8) / 8);
    return static_cast<uint16_t>(v << 10 | v << 5);
}

void clear_line(const Caption_Map& m) {
    for (int32_t y = 0; y < m.height; ++y) std::fill_n(m.pixels + y * m.stride, m.width, uint16_t(0));
}

// On a 16-bit screen the 5-5-5 line becomes 5-6-5.
void copy_to_screen(const Caption_Map& m, int32_t x, int32_t y) {
    int32_t pitch = 0;
    uint8_t* bits = Screen_Lock("Caption", &pitch, x, y, m.width, m.height);
    if (!bits) return;
    for (int32_t r = 0; r < m.height && y + r < 480; ++r) {
        auto* row = reinterpret_cast<uint16_t*>(bits + static_cast<ptrdiff_t>(r) * pitch);
        for (int32_t c = 0; c < m.width && x + c < 640; ++c) {
            const uint16_t p = m.pixels[r * m.stride + c];
            // Red and green move up one bit and blue stays, leaving green's new lowest bit 0: the
            // resting colour 0x6F60 becomes 0xDEC0. At another depth the pixel is copied as it is.
            row[c] = Display.depth == 16 ? static_cast<uint16_t>((p & 0x7FE0) << 1 | (p & 0x1F)) : p;
        }
    }
    Screen_Unlock("Caption");
}

void screen_bar(int32_t x, int32_t y, int32_t w, int32_t h) {
    int32_t pitch = 0;
    uint8_t* bits = Screen_Lock("Caption", &pitch, x, y, w, h);
    if (!bits) return;
    // Two bytes a pixel, cleared row by row because the pitch may be wider than the bar.
    for (int32_t r = 0; r < h; ++r) std::memset(bits + static_cast<ptrdiff_t>(r) * pitch, 0, size_t(w) * 2);
    Screen_Unlock("Caption");
}

}  // namespace

void Scene_Print_Text(uint16_t* pixels, int32_t width, int32_t height, int32_t stride, const char* text, int32_t x,
                      int32_t y, uint16_t colour) {
    print(Caption_Map{pixels, width, height, stride}, text ? text : "", x, y, colour);
}

int32_t Scene_Text_Width(const char* text) {
    return text ? text_width(text) : 0;
}

void* Scene_Alloc(int32_t size) {
    return M_Alloc(size);
}

void Scene_Free(void* block) {
    if (block) M_Free(block);
}

// Returns the length from Load_Cue_Samples, 0 when nothing is prepared, or 10000 for a cue above
// 18. With sound off it returns before the cue's text and samples are touched.
int32_t Loadcomment(int32_t cue, const char* codes, const char* text) {
    if (cue > 18) return 10000;
    if (cue < 0) return 0;
    if (!codes || !codes[0] || !text || !text[0]) {
        clear_cue(Comment_Cues[cue]);
        return 0;
    }
    char names[4][13] = {};
    Parse_Scene_Comment(codes, names);
    trace("Loadcomment #%d", cue);
    trace_text(" at %s", codes);
    trace_text(" tt %s", text);
    if (!Scene_Sound) return 0;
    return Load_Cue_Samples(cue, names, text);
}

// Takes up to four names, ending at the first empty one. The cue gets its text only after every
// sample has been found or loaded, so a cue with a missing sample stays silent and shows no
// caption.
int32_t Load_Cue_Samples(int32_t cue, char (*names)[13], const char* text) {
    if (!valid_cue(cue) || !names) return 0;
    Comment_Cue& c = Comment_Cues[cue];
    // Must come before the loading below, which writes new slot numbers over the old ones.
    let_go(cue);
    c.count = 0;
    c.current = 0;
    int32_t bytes = 0;
    for (int32_t k = 0; k < 4 && names[k][0]; ++k) {
        names[k][12] = 0;
        int32_t slot = find_loaded(names[k]);
        if (slot < 0 && plain_name(names[k])) {
            // The first letter chooses the folder: C in either case means the CD's scene samples,
            // anything else the commentary.
            const bool cd = names[k][0] == 'C' || names[k][0] == 'c';
            slot = Load_Digi_Sample(Make_Path(names[k], cd ? kFolder_Cdsound : kFolder_Komment));
            char line[64];
            std::snprintf(line, sizeof line, "Load #%d(Tok %d) : %s", cue, k, names[k]);
            Debug_Line(line, 1, 64000);
            // When the table is full the sample still serves this cue, but another cue naming it
            // won't find it and loads it again.
            if (slot >= 0 && Loaded_Sample_Count < Loaded_Comment_Samples) {
                Loaded_Samples[Loaded_Sample_Count].slot = slot;
                std::snprintf(Loaded_Samples[Loaded_Sample_Count].name, 16, "%s", names[k]);
                ++Loaded_Sample_Count;
            }
        }
        if (slot < 0) {
            HOST_LOG("match", Debug, "commentary cue %d: sample %s not loaded", int(cue), names[k]);
            // Samples loaded before the failure stay in the cue's slots, where let_go or
            // Release_Cue later finds them.
            clear_cue(c);
            char line[64];
            std::snprintf(line, sizeof line, " !Smp(%d) : %s", k, names[k]);
            Debug_Line(line, 1, 64000);
            return 0;
        }
        c.slots[k] = slot;
        c.count = static_cast<uint8_t>(k + 1);
        bytes += Sound_Slots[slot].size;
    }
    const char* t = text ? text : "";
    // Drops one leading digit from 1 to 3, so that it isn't shown in the caption; a second digit
    // would stay.
    if (*t == '1' || *t == '2' || *t == '3') ++t;
    std::snprintf(c.text, sizeof c.text, "%s", t);
    // The length grows with the summed sample bytes: 88200 bytes give 80.
    return static_cast<int32_t>(static_cast<float>(bytes) / 44100.0f * 40.0f);
}

// Prepares cue 0 with the opening and cue 1 with the outcome. A goal outranks a near miss, and a
// near miss outranks the lines about the keeper. A negative a or b silences both cues.
void Set_Piece_Commentary(int32_t kind, int32_t a, int32_t b, int32_t keeper, int32_t goal, int32_t near_miss) {
    if (a < 0 || b < 0) {
        clear_cue(Comment_Cues[0]);
        clear_cue(Comment_Cues[1]);
        return;
    }
    const uint16_t players[3] = {static_cast<uint16_t>(a), static_cast<uint16_t>(b),
                                 static_cast<uint16_t>(keeper < 0 ? 4095 : keeper)};
    static constexpr int32_t kPenalty[] = {1, 3, 4, 5, 6};
    static constexpr int32_t kFree_Kick[] = {1, 2, 4, 5};
    static constexpr int32_t kCorner[] = {7, 8, 9, 10, 11, 12, 13, 14, 15};
    const int32_t opening = kind == 0 ? pick(kPenalty, 5) : kind == 1 ? pick(kFree_Kick, 4) : pick(kCorner, 9);
    prepare(0, 24, opening, players);
    static constexpr int32_t kNear_Miss[] = {7, 8, 9, 10, 11};
    static constexpr int32_t kMiss_Keeper[] = {1, 2, 4, 5, 6, 9};
    static constexpr int32_t kMiss[] = {4, 9, 10};
    if (goal) prepare(1, 23, Random_Lcg(1, 10), players);
    else if (near_miss) prepare(1, 22, pick(kNear_Miss, 5), players);
    else if (keeper >= 0) prepare(1, 22, pick(kMiss_Keeper, 6), players);
    else prepare(1, 22, pick(kMiss, 3), players);
}

void Start_Cue(int32_t cue) {
    trace("CST-PlArray : %d", cue);
    if (!valid_cue(cue)) return;
    const Comment_Cue& c = Comment_Cues[cue];
    if (!c.text[0] || !Scene_Sound) return;
    // A cue already speaking is not interrupted: the new cue's samples are not queued, but its
    // caption still replaces the one on show.
    if (Playing_Cue < 0) {
        Playing_Cue = cue;
        Comment_Cues[cue].current = 0;
        Playing_Voice = -1;
    }
    Set_Caption_Text(c.text);
    HOST_LOG("match", Debug, "caption: %s", Caption_Text);
}

// Needs calling repeatedly, as each call starts at most one sample and status 3 makes it wait. A
// cue with two samples starts them on two calls, and the next call after the second has ended
// frees the place for another cue.
void Serve_Commentary() {
    if (Playing_Cue < 0 || Voice_Status(Playing_Voice) == 3) return;
    Comment_Cue& c = Comment_Cues[Playing_Cue];
    if (c.current >= c.count || c.current >= 4) {
        Playing_Cue = -1;
        Playing_Voice = -1;
        return;
    }
    // The commentator speaks at the settings' speech volume (entry 1 of the volumes).
    Playing_Voice = Play_Digi_Sample(c.slots[c.current++], 1, 0, -1, Sound_Lautstaerken[1]);
}

void Release_Cue(int32_t cue) {
    trace("Release : %d", cue);
    if (!valid_cue(cue)) return;
    Comment_Cue& c = Comment_Cues[cue];
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t slot = c.slots[k];
        if (slot < 0) continue;
        char line[64];
        std::snprintf(line, sizeof line, "Free #%d (Tok:%d)", cue, k);
        Debug_Line(line, 1, 64000);
        Free_Digi_Sample(slot);
        // A sample shared with another cue is freed once: the slot may hold another sample later.
        for (Comment_Cue& other : Comment_Cues)
            for (int32_t& s : other.slots)
                if (s == slot) s = -1;
    }
    c.count = 0;
    if (Playing_Cue == cue) Playing_Cue = -1, Playing_Voice = -1;
    // Empties the whole name table, so that find_loaded can't hand out a slot that has just been
    // freed.
    Loaded_Sample_Count = 0;
    Caption_Text[0] = Caption_Previous[0] = 0;
    Caption_Step = -1;
    Caption_Idle = 0;
    // The bitmap keeps its last picture until drawn again, so the old line is wiped here too.
    const Caption_Map m = caption_map();
    if (m.pixels) clear_line(m);
}

// out must hold Caption_Length + 1 bytes. Each umlaut is listed twice, by its DOS code and its
// Latin-1 code, so texts in either encoding come out alike.
void Caption_Transliterate(const char* text, char* out) {
    int32_t n = 0;
    auto put = [&](char ch) {
        // Checked for each letter, so an umlaut falling on the last free place leaves only its
        // first letter.
        if (n < Caption_Length) out[n++] = ch;
    };
    for (const auto* p = reinterpret_cast<const uint8_t*>(text ? text : ""); *p && n < Caption_Length; ++p) {
        const char* w = nullptr;
        switch (*p) {
            case 0x84: case 0xE4: w = "ae"; break;
            case 0x94: case 0xF6: w = "oe"; break;
            case 0x81: case 0xFC: w = "ue"; break;
            case 0x8E: case 0xC4: w = "Ae"; break;
            case 0x99: case 0xD6: w = "Oe"; break;
            case 0x9A: case 0xDC: w = "Ue"; break;
            case 0xE1: case 0xDF: w = "ss"; break;
            default: break;
        }
        if (w) put(w[0]), put(w[1]);
        else put(static_cast<char>(*p));
    }
    out[n] = 0;
}

void Set_Caption_Text(const char* text) {
    char t[Caption_Length + 1];
    Caption_Transliterate(text, t);
    // The line on show must be saved before the new one overwrites it, since the roll draws both.
    std::memcpy(Caption_Previous, Caption_Text, sizeof Caption_Previous);
    std::memcpy(Caption_Text, t, sizeof Caption_Text);
    Caption_Step = 0;
}

// Called once a picture: it advances the roll or the rest, redraws the caption bitmap and copies
// it to the screen.
void Draw_Caption() {
    const Caption_Map m = caption_map();
    if (!m.pixels) return;
    if (Caption_Step >= 0) {
        Caption_Idle = 0;
        // A fast picture rate still rolls one step a picture.
        int32_t step = Frame_Rate > 0.0f ? static_cast<int32_t>(std::lround(14.0f / Frame_Rate)) : 14;
        Caption_Step += std::clamp(step, 1, 14);
        clear_line(m);
        if (Caption_Step > 13) {
            Caption_Step = -1;
        } else {
            const int32_t s = Caption_Step;
            // The old line climbs one row a step from row 3 and darkens through the wrap in
            // yellow: step 1 gives 25, and step 13 gives level -256, which is black.
            print_shadowed(m, Caption_Previous, 3 - s, yellow(-17 * s - 35));
            // The new line follows 13 rows below. From black at step 3 it brightens to 26 at step
            // 13, where it reaches row 3, its resting row.
            print_shadowed(m, Caption_Text, 16 - s, yellow(21 * s - 63));
        }
    } else if (++Caption_Idle >= 31) {
        // After 30 pictures at rest the line becomes the previous one and an empty text rolls in,
        // which moves it out by the same steps as a change of caption.
        std::memcpy(Caption_Previous, Caption_Text, sizeof Caption_Previous);
        Caption_Text[0] = 0;
        Caption_Step = 0;
        Caption_Idle = 0;
    } else {
        clear_line(m);
        print_shadowed(m, Caption_Text, 3, 0x6F60);
    }
    const bool full = Scene_Window == 0;
    if (full && Caption_First_Picture) {
        // The two bars blacken the screen on both sides of the caption, columns 0 to 116 and 525
        // to 639. Draw_Caption paints them on the first picture only.
        screen_bar(0, 398, 117, 14);
        screen_bar(525, 398, 115, 14);
    }
    Caption_First_Picture = 0;
    if (full) copy_to_screen(m, 117, 398);
    else copy_to_screen(m, 30, 328);
}
