#include "shell/video_player.h"

#include <algorithm>

#include "host/files.h"
#include "shell/shell_globals.h"

namespace {

struct Box {
    int64_t left, top, right, bottom;
    int64_t area() const { return right > left && bottom > top ? (right - left) * (bottom - top) : 0; }
};

Box boxOf(const VideoRect& r) { return Box{r.x, r.y, static_cast<int64_t>(r.x) + r.width, static_cast<int64_t>(r.y) + r.height}; }
VideoRect rectOf(const Box& b) {
    return VideoRect{static_cast<int32_t>(b.left), static_cast<int32_t>(b.top), static_cast<int32_t>(b.right - b.left),
                     static_cast<int32_t>(b.bottom - b.top)};
}
Box unionOf(const Box& a, const Box& b) {
    return Box{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}
Box intersectionOf(const Box& a, const Box& b) {
    Box i{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (i.right <= i.left || i.bottom <= i.top) return Box{0, 0, 0, 0};
    return i;
}

constexpr int64_t kNoWaste = 16777216;

}  // namespace

int32_t MergeVideoRects(VideoRect* current, int32_t n, VideoRect* previous, int32_t m, VideoRect* merged,
                        int32_t capacity, int32_t frameWidth, int32_t frameHeight) {
    auto wholeFrame = [&] {
        merged[0] = VideoRect{0, 0, frameWidth, frameHeight};
        return 1;
    };
    if (n == 0 || m == 0) {
        const VideoRect* from = n == 0 ? previous : current;
        const int32_t count = n == 0 ? m : n;
        if (count > capacity) return wholeFrame();
        std::copy(from, from + count, merged);
        return count;
    }
    // A rectangle already taken carries a negative width until the end of the merge.
    auto taken = [](const VideoRect& r) { return r.width < 0; };
    auto take = [](VideoRect& r) { r.width = -r.width - 1; };
    auto untake = [](VideoRect& r) {
        if (r.width < 0) r.width = -r.width - 1;
    };
    int32_t count = 0;
    bool overflow = false;
    auto append = [&](const Box& b) {
        if (count < capacity) merged[count++] = rectOf(b);
        else overflow = true;
    };

    Box box = boxOf(current[0]);
    take(current[0]);
    for (int32_t step = 0; step < n + m - 1; ++step) {
        VideoRect* best = nullptr;
        int64_t bestWaste = kNoWaste;
        Box bestUnion{};
        for (int32_t list = 0; list < 2 && bestWaste != 0; ++list) {
            VideoRect* rects = list == 0 ? current : previous;
            const int32_t size = list == 0 ? n : m;
            for (int32_t i = 0; i < size; ++i) {
                if (taken(rects[i])) continue;
                const Box r = boxOf(rects[i]);
                const Box u = unionOf(box, r);
                const int64_t waste = u.area() + intersectionOf(box, r).area() - r.area() - box.area();
                if (waste < bestWaste) {
                    best = &rects[i];
                    bestWaste = waste;
                    bestUnion = u;
                }
                if (waste == 0) break;
            }
        }
        if (best && (bestWaste == 0 || bestUnion.area() / bestWaste > 19)) {
            box = bestUnion;
            take(*best);
        } else {
            append(box);
            if (!best) break;
            box = boxOf(*best);
            take(*best);
        }
    }
    append(box);
    for (int32_t i = 0; i < n; ++i) untake(current[i]);
    for (int32_t i = 0; i < m; ++i) untake(previous[i]);
    return overflow ? wholeFrame() : count;
}

CVideoPlayer::CVideoPlayer() = default;

CVideoPlayer::~CVideoPlayer() { Close(); }

int32_t CVideoPlayer::SetDirectDraw(host::Display* display) {
    directDraw = display;
    return 1;
}

int32_t CVideoPlayer::SetDirectSound(host::SoundDevice* sound) {
    directSound = sound;
    return 1;
}

void CVideoPlayer::SetVideoPalette() {
    if (!video || !g_pDisplayDevice) return;
    const auto& rgb = video->palette();
    host::PaletteEntries entries{};
    for (int i = 0; i < 256; ++i) entries[i] = host::PaletteEntry{rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], 0};
    g_pDisplayDevice->SetPaletteEntries(entries.data());
}

int32_t CVideoPlayer::Open(const char* fileName) {
    if (!directDraw || !fileName || !g_pDisplayDevice) return 0;
    Close();
    const std::string native = host::resolvePath(fileName);
    if (!native.empty()) video = host::Video::open(native);
    if (video && video->width() <= 1024 && video->height() <= 768 && video->width() > 0 && video->height() > 0) {
        // Without the program's sound object the video plays silent, as sound is off.
        video->setSoundEnabled(directSound != nullptr);
        g_pDisplayDevice->ClearScreen();
        SetVideoPalette();
        g_pDisplayDevice->CreateSystemSurface(static_cast<int32_t>(video->width()),
                                              static_cast<int32_t>(video->height()), surface);
        if (surface) {
            host::CriticalSectionLock hold(g_pDisplayDevice->lock);
            surface->colourFill(nullptr, 0);
        }
        previousList = listA.data();
        currentList = listB.data();
        previousCount = 0;
        fullCopies = 0;
        return 1;
    }
    video.reset();
    if (surface) g_pDisplayDevice->ReleaseSurface(surface);
    return 0;
}

int32_t CVideoPlayer::Close() {
    video.reset();
    if (surface) {
        if (g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface(surface);
        surface.reset();
    }
    return 1;
}

int32_t CVideoPlayer::ShowFrame() { return Frame(false); }

int32_t CVideoPlayer::PlayFrame() {
    if (KeyStateTable[1] || g_LeftButtonState) return 0;
    if (!video) return 0;
    if (!video->frameDue()) return 1;
    return Frame(video->height() == 240);
}

int32_t CVideoPlayer::Frame(bool doubled) {
    if (!video || !g_pDisplayDevice) return 0;
    host::Surface* primary = g_pDisplayDevice->GetPrimary();
    host::Surface* back = g_pDisplayDevice->GetBackBuffer();
    // A lost screen skips the frame and the video goes on with the next call. The restored
    // buffers are black, so the next two frames are copied whole: changed areas alone would
    // leave both buffers of the flip chain part black.
    if (primary && primary->isLost() == host::DisplayResult::SurfaceLost) {
        primary->restore();
        fullCopies = 2;
        return 1;
    }
    if (!surface) return 1;
    host::LockedRect locked;
    {
        host::CriticalSectionLock hold(g_pDisplayDevice->lock);
        host::DisplayResult r = surface->lock(nullptr, locked);
        if (r == host::DisplayResult::SurfaceLost && surface->restore() == host::DisplayResult::Ok)
            r = surface->lock(nullptr, locked);  // the frame is decoded whole into it again
        if (r != host::DisplayResult::Ok) return 1;
        const bool decoded = video->decodeFrame(locked.bits, locked.pitch, static_cast<int32_t>(video->height()));
        surface->unlock();
        if (!decoded) {
            Close();
            return 0;
        }
    }
    int32_t n = 0;
    for (const host::VideoRect& r : video->changedRects()) {
        if (r.width == 0) continue;
        if (n == kVideoRectCapacity) break;
        currentList[n++] = r;
    }
    mergedCount = MergeVideoRects(currentList, n, previousList, previousCount, merged.data(), kVideoRectCapacity,
                                  static_cast<int32_t>(video->width()), static_cast<int32_t>(video->height()));
    if (fullCopies > 0) {
        --fullCopies;
        merged[0] = VideoRect{0, 0, static_cast<int32_t>(video->width()), static_cast<int32_t>(video->height())};
        mergedCount = 1;
    }
    if (back) {
        host::CriticalSectionLock hold(g_pDisplayDevice->lock);
        for (int32_t i = mergedCount - 1; i >= 0; --i) {
            const VideoRect& r = merged[static_cast<size_t>(i)];
            const host::Rect from{r.x, r.y, r.x + r.width, r.y + r.height};
            if (doubled) {
                const host::Rect to{2 * r.x, 2 * r.y, 2 * r.x + 2 * r.width, 2 * r.y + 2 * r.height};
                back->blt(&to, surface.get(), &from, host::blt::kWait);
            } else {
                back->bltFast(r.x, r.y, *surface, &from, host::bltfast::kWait);
            }
        }
    }
    g_pDisplayDevice->Flip();
    if (video->paletteChanged()) SetVideoPalette();
    std::swap(previousList, currentList);
    previousCount = n;
    if (video->frameNumber() + 1 >= video->frameCount()) {
        Close();
        return 0;
    }
    if (!video->nextFrame()) {
        Close();
        return 0;
    }
    return 1;
}
