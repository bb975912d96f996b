// The speech player: the script's first letter is its kind (F question, A answer, L announcer),
// each token letter after it builds a sample name from the token's own characters.
#include "match/sprache.h"

#include <cctype>
#include <cstring>

#include "match/interviews.h"
#include "platform/media/cd_audio.h"
#include "platform/media/sound_fx.h"
#include "platform/system/files.h"
#include "platform/system/input.h"

// Turns a script string into sample file names and plays them one after another. Sprache_Samples
// tries name_fuer at every position after the kind letter, and name_fuer picks the pattern that
// bauen fills with characters from the token. Skript_Abspielen loads all resulting samples, plays
// them in script order while polling the mouse, then frees them. The flag below is only ever set
// to 1 here, so clearing it is left to its users.
uint8_t Sprache_Abgebrochen = 0;

namespace {

constexpr size_t kMax_Samples = 10;

bool gleich_ohne_fall(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

// Builds a name from literal parts and token positions (negative: -position); a position past
// the text or a character that is no letter or digit gives no name.
bool bauen(const char* tok, size_t rest, std::initializer_list<int> parts, const char* lit[],
           std::string& out) {
    out.clear();
    int l = 0;
    for (int p : parts) {
        if (p == 0) {
            out += lit[l++];
            continue;
        }
        const size_t n = size_t(-p);
        // rest counts the characters from tok to the end of the script, so this test keeps a
        // truncated token from reading past the text.
        if (n >= rest || !std::isalnum(static_cast<unsigned char>(tok[n]))) return false;
        out += tok[n];
    }
    out += ".WAV";
    return true;
}

bool name_fuer(char kind, const char* tok, size_t rest, Sprach_Sample& s) {
    const char letter = tok[0];
    // A '0' right after the letter is dropped from the name: in a question, "S0123" gives
    // S123.WAV, while "S1234" gives S1234.WAV.
    const bool short_s = rest > 1 && tok[1] == '0';
    s.folder = 14;
    if (kind == 'F') {
        if (letter == 'T') {
            const char* lit[] = {"F", "Z"};
            if (!bauen(tok, rest, {0, -3, -4, 0, -9}, lit, s.name)) return false;
            // This one name is redirected: "T002400002" has 2, 4 and 2 at positions 3, 4 and 9,
            // which builds F24Z2.WAV and plays f24z3.wav instead.
            if (gleich_ohne_fall(s.name, "f24z2.wav")) s.name = "f24z3.wav";
            return true;
        }
        if (letter == 'S') {
            const char* lit[] = {"S"};
            return short_s ? bauen(tok, rest, {0, -2, -3, -4}, lit, s.name)
                           : bauen(tok, rest, {0, -1, -2, -3, -4}, lit, s.name);
        }
        if (letter == 'Z') {
            const char* lit[] = {"F24Z2Z"};
            return bauen(tok, rest, {0, -3, -4}, lit, s.name);
        }
        return false;
    }
    if (kind == 'A') {
        if (letter == 'T') {
            const char* lit[] = {"A", "Z", "Z"};
            return bauen(tok, rest, {0, -3, -4, 0, -14, 0, -9}, lit, s.name);
        }
        if (letter == 'S') {
            const char* lit[] = {"AS"};
            return short_s ? bauen(tok, rest, {0, -2, -3, -4}, lit, s.name)
                           : bauen(tok, rest, {0, -1, -2, -3, -4}, lit, s.name);
        }
    }
    if ((kind == 'A' || kind == 'L') && letter == 'E') {
        const char* lit[] = {"V"};
        return bauen(tok, rest, {0, -2, -3, -4}, lit, s.name);
    }
    if (kind == 'L' && letter == 'T') {
        const char* lit[] = {"G", "Z"};
        s.folder = 17;
        return bauen(tok, rest, {0, -3, -4, 0, -9}, lit, s.name);
    }
    return false;
}

}  // namespace

std::vector<Sprach_Sample> Sprache_Samples(const char* script) {
    std::vector<Sprach_Sample> out;
    if (!script || !script[0]) return out;
    const size_t len = std::strlen(script);
    // The scan advances by one character, not by a token's length, so characters that start no
    // valid name are simply passed over. It ends after ten samples.
    for (size_t i = 1; i < len && out.size() < kMax_Samples; ++i) {
        Sprach_Sample s;
        if (name_fuer(script[0], script + i, len - i, s)) out.push_back(s);
    }
    return out;
}

void Skript_Abspielen(const char* script) {
    if (!script) return;
    CD_Stop();
    std::vector<int32_t> slots;
    for (const Sprach_Sample& s : Sprache_Samples(script)) {
        // Everything is loaded before playback starts; a sample that fails to load is left out and
        // the rest still play.
        const int32_t slot = Load_Digi_Sample(Make_Path(s.name.c_str(), s.folder));
        if (slot >= 0) slots.push_back(slot);
    }
    bool cancelled = false;
    // Button bit 2 already held here cancels before the first sample, yet the loaded slots are
    // still freed below.
    if (Get_Buttons() & 2) {
        cancelled = true;
    } else {
        for (int32_t slot : slots) {
            const int32_t voice = Play_Digi_Sample(slot, 1, 0, -1, -1);
            bool skip = false;
            while (voice >= 0 && Voice_Status(voice) == 3) {
                const int32_t b = Get_Buttons();
                if (b & 2) cancelled = true;
                if (b & 1) skip = true;
                if (cancelled || skip) break;
                NDelay(1);
            }
            if (voice >= 0) Stop_Digi_Sound(voice);
            // Either button ends the whole script, not just the current sample, but only bit 2
            // counts as a cancel.
            if (cancelled || skip) break;
        }
    }
    for (int32_t slot : slots) Free_Digi_Sample(slot);
    Wait_Key_Taken();
    // Up to four more polls, one delay apart, let a press of bit 2 just after the speech still
    // count as a cancel.
    for (int i = 0; i < 4 && !cancelled; ++i) {
        if (Get_Buttons() & 2)
            cancelled = true;
        else
            NDelay(1);
    }
    if (cancelled) Sprache_Abgebrochen = 1;
}
