// The football game's own video format and its player: chunks of 43,797 bytes holding two
// 320 x 200 pictures of 248 colours and 160 ms of 8-bit sound, decoded ahead by the background
// thread into a ring of four buffers and shown doubled to 640 wide on every second screen line
// in step with the sound.
#pragma once

#include <cstdint>

constexpr int32_t Video_Chunk_Size = 43797;
constexpr int32_t Video_Sound_Block = 3528;
constexpr int32_t Video_Frame_Size = 128000;
constexpr int32_t Video_Map_Size = 16000;
constexpr int32_t Video_Sound_Offset = 40269;
constexpr int32_t Video_Pixel_Offset = 769;

/// The 8 pixel indexes of block types 1 to 154 (entry 0 unused).
extern const uint8_t Video_Patterns[155][8];

/// Plays the video file full screen; returns when it ends. a, b and c are not read.
void Play_Video(int32_t a, int32_t b, int32_t c, const char* path);
const char* init_video();
int open_video(const char* path);
void close_video();
void exit_video();
/// The next chunk's frame, colours and sound, or three nulls at the end or on a bad chunk.
void Next_Frame(uint8_t** frame, uint8_t** colours, uint8_t** sound);
/// Reads and decodes one chunk; false at the end of the file or for a damaged chunk.
bool Read_Chunk();
/// Unpacks a block map of `packed_size` bytes into exactly `out_size` bytes; false otherwise.
bool Unpack_Map(const uint8_t* packed, int32_t packed_size, uint8_t* out, int32_t out_size);
/// Decodes both pictures; false when a block type is unknown or the stream runs short.
bool Decode_Blocks(const uint8_t* stream, int32_t stream_size, uint8_t* frame, const uint8_t* map);
/// The background thread's step while a video plays.
void Video_Pump_Step(uint32_t now);
bool Video_Alloc_Buffers();
void Video_Free_Buffers();
void Video_Colours(const uint8_t* colours, uint32_t* table, int depth);
/// Draws a 320 x 200 picture onto a 640 x 480 surface of 16-bit pixels, on every second line.
void Frame_To_Screen(const uint8_t* picture, const uint32_t* table, uint8_t* surface, int32_t pitch, int depth);
void Video_Sound_Block_Copy(uint8_t* place);
/// Chunks of the open video (tests).
int32_t Video_Chunk_Count();
/// Pictures shown by the last or current playback (tests).
int32_t Video_Shown_Count();
