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

/// A short clip for event video n: a field of coloured squares and a tone told apart by n.
std::vector<VideoChunk> eventClip(int entry);
/// The event videos' file names by entry 0-18.
extern const char* const kEventVideos[19];

}  // namespace datakit::qv57
