// Full-screen playback of the game's videos through the display device: each frame is decoded
// into an off-screen surface and only the changed rectangles are copied to the back buffer
// before the flip. The back buffer still holds the picture of two frames ago, so every frame
// copies the union of this frame's and the previous frame's rectangles, merged greedily into
// few larger ones. One player exists at a time.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "host/video.h"
#include "shell/display_device.h"

namespace host {
class SoundDevice;
}

/// A rectangle of the player's lists: x, y, width, height (a negative width marks it taken
/// while a merge runs).
using VideoRect = host::VideoRect;
inline constexpr int32_t kVideoRectCapacity = 256;

/// Merges this frame's n and the previous frame's m rectangles into at most `capacity` in
/// `merged`; returns their number. A result that would not fit becomes one rectangle of the
/// whole frame (frameWidth x frameHeight).
int32_t MergeVideoRects(VideoRect* current, int32_t n, VideoRect* previous, int32_t m, VideoRect* merged,
                        int32_t capacity, int32_t frameWidth, int32_t frameHeight);

class CVideoPlayer {
public:
    CVideoPlayer();
    ~CVideoPlayer();
    CVideoPlayer(const CVideoPlayer&) = delete;
    CVideoPlayer& operator=(const CVideoPlayer&) = delete;

    int32_t SetDirectDraw(host::Display* display);
    int32_t SetDirectSound(host::SoundDevice* sound);
    /// 1 when the video is open and ready to show its first frame.
    int32_t Open(const char* fileName);
    /// Shows the next frame; 1 while more follow, 0 after the last (the video is then closed).
    int32_t ShowFrame();
    /// The same with frame timing, skipping by Escape or the left button, and line doubling
    /// of 240-line videos.
    int32_t PlayFrame();
    int32_t Close();

    int32_t GetMergedCount() const { return mergedCount; }
    const VideoRect* GetMerged() const { return merged.data(); }

private:
    int32_t Frame(bool doubled);
    void SetVideoPalette();

    host::Display* directDraw = nullptr;
    host::SoundDevice* directSound = nullptr;
    std::unique_ptr<host::Video> video;
    SurfacePtr surface;
    std::array<VideoRect, kVideoRectCapacity> listA{};
    std::array<VideoRect, kVideoRectCapacity> listB{};
    std::array<VideoRect, kVideoRectCapacity> merged{};
    int32_t mergedCount = 0;
    int32_t fullCopies = 0;  // frames still to copy whole after the screen was restored
    int32_t previousCount = 0;
    VideoRect* previousList = listA.data();
    VideoRect* currentList = listB.data();
};
