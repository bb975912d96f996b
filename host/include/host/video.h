// Video files: stands in for the Smacker library.
//
// A Video decodes a file frame by frame into 8-bit palette indexes: Smacker files, and any
// other format FFmpeg reads (those are mapped to a fixed 3-3-2 palette). After open, frame 0
// is current; decodeFrame writes the current frame into the caller's buffer, nextFrame moves
// on. Each decoded frame reports its palette (256 RGB triples, 0..255), whether the palette
// differs from the previous frame's (always so for the first frame), and the rectangles that
// changed since the previous frame, found by comparing the two frames (the whole frame for
// the first). There are at most kVideoMaxRects rectangles; none when nothing changed.
//
// The video's sound, when it has one, plays through the process's mixer (on the wave-out
// line) as the frames are decoded. frameDue says whether the current frame's time has come,
// counted from the first decoded frame. One thread at a time per Video.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace host {

struct VideoRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

inline constexpr int kVideoMaxRects = 256;

enum class VideoOpenResult { Ok, CannotOpen, NoVideoStream, Unsupported };

class Video {
public:
    /// Null on failure (with the reason in `result` when given).
    static std::unique_ptr<Video> open(const std::filesystem::path& path, VideoOpenResult* result = nullptr);
    ~Video();
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;

    uint32_t width() const;
    uint32_t height() const;
    uint32_t frameCount() const;
    /// The current frame, 0-based.
    uint32_t frameNumber() const;
    /// Milliseconds per frame.
    double frameMs() const;
    bool hasSound() const;

    /// Decodes the current frame into `dest` (width() bytes per row, `pitch` apart, up to
    /// `rows` rows; null `dest` only decodes). False when no frame is left, the data is broken
    /// or the pitch is less than the width.
    bool decodeFrame(uint8_t* dest, int32_t pitch, int32_t rows);
    /// Makes the next frame current; false after the last.
    bool nextFrame();

    /// The palette of the frame decoded last: red, green, blue of 256 colours.
    const std::array<uint8_t, 768>& palette() const;
    bool paletteChanged() const;
    const std::vector<VideoRect>& changedRects() const;

    /// True when the current frame's time has come at `nowMs` (host tick count).
    bool frameDue(uint32_t nowMs) const;
    /// The same at the host tick count now.
    bool frameDue() const;

    /// Sound on or off (on at first); off drops the sound not yet played.
    void setSoundEnabled(bool on);

    struct Impl;

private:
    explicit Video(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace host
