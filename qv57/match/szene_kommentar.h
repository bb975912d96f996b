// The spoken commentary and the caption line of the goal scenes: numbered cues prepared from
// sample codes and caption texts while a scene is built, spoken one sample after another while
// it plays, their texts rolled through the caption line; and the track memory of the builders.
#pragma once

#include <cstdint>

constexpr int32_t Comment_Cue_Count = 19;
constexpr int32_t Caption_Length = 77;

/// A commentary cue: its caption text, the samples loaded for it and the one playing.
struct Comment_Cue {
    char text[256];
    uint8_t count;
    int32_t slots[4];  ///< sound slots, -1 none
    int32_t current;   ///< the next sample to play
};
static_assert(sizeof(Comment_Cue) == 280);

/// A commentary sample loaded once for all cues that name it.
struct Loaded_Comment_Sample {
    int32_t slot;
    char name[16];
};
constexpr int32_t Loaded_Comment_Samples = 4 * Comment_Cue_Count;

extern Comment_Cue Comment_Cues[Comment_Cue_Count];
extern Loaded_Comment_Sample Loaded_Samples[Loaded_Comment_Samples];
extern int32_t Loaded_Sample_Count;
/// The cue being spoken (-1 none) and the voice of its current sample.
extern int32_t Playing_Cue;
extern int32_t Playing_Voice;

/// A request to the commentary composer: code, variant - 1 and the three player numbers
/// (4095 none).
struct Kommentar_Anfrage_Daten {
    int32_t code;
    int32_t variant;
    uint16_t players[3];
};
/// The match's commentary composer: the caption text and the sample codes for a request
/// (each of up to 255 characters).
void Kommentar_Anfrage(const Kommentar_Anfrage_Daten* request, char* text, char* codes);

/// Pictures a second of the playback; the caption's roll follows it.
extern float Frame_Rate;

/// Prepares cue n (0-18); returns the cue's length in frames, 0 when codes or text are empty
/// or a sample did not load, 10000 for a cue number above 18.
int32_t Loadcomment(int32_t cue, const char* codes, const char* text);
int32_t Load_Cue_Samples(int32_t cue, char (*names)[13], const char* text);
/// Cues 0 and 1 of a set piece: kind 0 penalty, 1 free kick, 2 corner; keeper -1 for none.
void Set_Piece_Commentary(int32_t kind, int32_t a, int32_t b, int32_t keeper, int32_t goal, int32_t near_miss);
void* Scene_Alloc(int32_t size);
void Scene_Free(void* block);
void Start_Cue(int32_t cue);
/// Every picture: plays the playing cue's next sample when the last one has finished.
void Serve_Commentary();
void Release_Cue(int32_t cue);

/// The caption line's texts, as shown: the newest and the previous one.
extern char Caption_Text[Caption_Length + 1];
extern char Caption_Previous[Caption_Length + 1];
/// The roll-in step, -1 idle; the idle pictures counted.
extern int32_t Caption_Step;
extern int32_t Caption_Idle;
/// Set by the playback's set-up: the next picture frames the full-screen window's caption.
extern uint8_t Caption_First_Picture;

/// Umlauts and sharp s (code page 437 and Windows) written out, cut at 77 characters.
void Caption_Transliterate(const char* text, char* out);
void Set_Caption_Text(const char* text);
/// The caption's font into a 5-5-5 buffer (stride in pixels), clipped; its width of a text.
void Scene_Print_Text(uint16_t* pixels, int32_t width, int32_t height, int32_t stride, const char* text, int32_t x,
                      int32_t y, uint16_t colour);
int32_t Scene_Text_Width(const char* text);
void Draw_Caption();
