// The turn screen's files of the default installation: the window mask on the desk outline of
// the main background, the design files of the information windows, the event videos and the
// clubs' crest chants.
#pragma once

#include <cstdint>
#include <vector>

#include "datakit/qv57/video.h"

namespace datakit::qv57 {

/// The desk of the main background (gfx.bin 887): its left and right edge on a screen row.
int deskLeft(int row);
int deskRight(int row);

/// hmmask.dat: one 16-byte record per row from row 36 (left, unused, right, unused).
struct MaskRow {
    int32_t left, right;
};
std::vector<uint8_t> hmmaskDat(const std::vector<MaskRow>& rows);
/// The mask of the default desk, rows 36-440.
std::vector<MaskRow> deskMask();

/// One window-table record as a design file holds it.
struct DesignWindow {
    int32_t x, y, w, h;
    uint8_t shown, level, spare, sized;
};
/// A design file: the records, then zeros to 400 bytes.
std::vector<uint8_t> designFile(const std::vector<DesignWindow>& windows);
/// The built-in arrangement of the fifteen windows.
std::vector<DesignWindow> defaultDesign();

/// The blocks of a settings file (.est) as the game holds them; the defaults of a first run.
struct SettingsBlocks {
    std::vector<uint8_t> functions = std::vector<uint8_t>(30), modes = std::vector<uint8_t>(12),
                         report = std::vector<uint8_t>(12), sound = std::vector<uint8_t>(35);
    int32_t voices[4] = {}, samples[4] = {};
    uint8_t volumes[4] = {70, 90, 70, 100};
    std::vector<uint8_t> reserve = std::vector<uint8_t>(400);
    int32_t scenes[13] = {1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0};
    std::vector<uint8_t> table = std::vector<uint8_t>(180), values = std::vector<uint8_t>(13);
};
/// A settings file: the eleven blocks end to end, 778 bytes (the 3-D block ends in 8 zeros).
std::vector<uint8_t> settingsFile(const SettingsBlocks& blocks);

/// A short clip for event video n: a field of coloured squares and a tone told apart by n.
std::vector<VideoChunk> eventClip(int entry);
/// The event videos' file names by entry 0-18.
extern const char* const kEventVideos[19];

}  // namespace datakit::qv57
