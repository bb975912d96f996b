// Stand-ins for the services of the league model, match, club management and menus; their
// owners' definitions replace them.
#include "platform/league_seams.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/display/blit.h"
#include "platform/media/cd_audio.h"
#include "platform/system/files.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"
#include "platform/display/rastport.h"
#include "platform/media/video.h"

#define QV57_STANDIN __attribute__((weak))

QV57_STANDIN const char** Text_Tabelle = nullptr;
QV57_STANDIN int32_t Spielstand_Nummer = 0;
QV57_STANDIN uint32_t Lcg_State = 0;
QV57_STANDIN uint8_t Fast_Forward_Count = 0;
QV57_STANDIN uint16_t* Spieler_Bild_Nummern = nullptr;
QV57_STANDIN void* Spieler_Tabellen = nullptr;
QV57_STANDIN uint8_t Program_Error_Flag = 0;
QV57_STANDIN uint8_t Program_Error_Switch = 0;
QV57_STANDIN uint8_t Turn_Time_Limit = 200;
QV57_STANDIN uint32_t Turn_Start_Time = 0;

QV57_STANDIN char* Spielstand_Pfad(char* buffer, const char* file_name) {
    std::snprintf(buffer, 256, "spiel%d\\%s", static_cast<int>(Spielstand_Nummer), file_name ? file_name : "");
    return buffer;
}
QV57_STANDIN uint8_t Interface_Switches[30];

namespace {
const char* text_pointers[Text_Anzahl];
// Kept outside the memory pool: the texts outlive every pool a test sets up and releases.
std::vector<char> text_block;
}  // namespace

// Until the league model loads its base data, the texts of textd.blk are read so that the
// platform's notices and dates have their wording. A missing or foreign file leaves them
// unloaded; the block is read as untrusted (its size field, the strings' terminators).
QV57_STANDIN void Basisdaten_Laden() {
    File_Handle f = fi_fopen(Make_Path("textd.blk", 10), "rb");
    if (!f) return;
    uint8_t head[7];
    const bool ok = fi_fread(head, 1, 7, f) == 7 && head[0] == 0xAA;
    const int32_t size = int16_t(uint16_t(head[1] | head[2] << 8));
    std::vector<char> block(ok && size > 0 ? size_t(size) + 1 : 0, 0);
    const bool read = !block.empty() && fi_fread(block.data(), 1, size, f) == size;
    fi_fclose(f);
    if (!read) return;
    text_block = std::move(block);
    int32_t at = 0;
    for (auto& text : text_pointers) {
        text = at < size ? text_block.data() + at : nullptr;
        if (text) at += int32_t(std::strlen(text)) + 1;
    }
    Text_Tabelle = text_pointers;
}
QV57_STANDIN uint8_t Neues_Spiel_Fragen() { return 0; }
// Until the season loop exists, the game stands at the end of its start-up until the player
// leaves it with a click.
QV57_STANDIN void Saison_Schleife(uint8_t) { Wait_Input(); }
QV57_STANDIN void Spieldaten_Freigeben() {}
QV57_STANDIN void Torszenen_Loeschen(const char*) {}
QV57_STANDIN void Training_Bild_Laden() {}
QV57_STANDIN void Training_Bild_Frei() {}
QV57_STANDIN void Low_Memory_Settings() {}
QV57_STANDIN void Hauptmaske_Laden(const char*) {}

namespace {
const char* const kVideos[19] = {"supercup.mov", "CHAMPAGN.MOV", "CREDITS.MOV",  "intro.mov",    "DFBPOKAL.MOV",
                                 "EMPOKAL.MOV",  "HALLENME.MOV", "BALLEXPL.MOV", "LANDESME.MOV", "MEISTER.MOV",
                                 "POKALSIE.MOV", "STEUER1.MOV",  "STEUER2.MOV",  "STEUER3.MOV",  "STEUER4.MOV",
                                 "TV.MOV",       "UEFA_CUP.MOV", "VERTRAG.MOV",  "WORLDCUP.MOV"};
}  // namespace

QV57_STANDIN void Video_Abspielen(int32_t n) {
    if (Param_NoVideo || n < 0 || n >= 19) return;
    char path[300];
    std::snprintf(path, sizeof path, "%s", Make_Path(kVideos[n], 12));
    if (!File_Exists(path)) return;
    CD_Stop();
    Play_Video(0, 0, 0, path);
    if (ScreenRP) Bar(ScreenRP, 0, 0, 640, 480, 0);
}
