// Video decoding with FFmpeg into 8-bit frames, with changed rectangles and the sound fed to
// the mixer.
#include "host/video.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

#include "common/audio_core.h"
#include "common/ffmpeg_audio.h"
#include "common/ticks.h"

namespace host {

using detail::AudioCore;

namespace {

// Edge tiles are cut to the frame, so a width of 40 gives tiles of 16, 16 and 8 pixels.
constexpr int kTile = 16;

/// Rectangles covering every pixel that differs: 16x16 tiles merged into spans per band of
/// rows, equal spans of neighbouring bands merged; coarser when that gives too many.
std::vector<VideoRect> diffRects(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int w, int h) {
    std::vector<VideoRect> rects;
    std::vector<VideoRect> bands;  // one bounding box per band, the coarse fall-back
    for (int by = 0; by < h; by += kTile) {
        const int bh = std::min(kTile, h - by);
        int spanStart = -1;
        VideoRect box{0, by, 0, 0};
        int minX = w, maxX = -1;
        // Ends the open run of changed tiles at `end`, exclusive, and does nothing when no run is
        // open. The right edge calls it too, or a run reaching that edge would be lost. Changed
        // tiles at 16 and 32 with an unchanged one at 48 give x 16, width 32.
        auto closeSpan = [&](int end) {
            if (spanStart < 0) return;
            VideoRect r{spanStart, by, end - spanStart, bh};
            // Merge with an equal span of the band above.
            bool merged = false;
            // Only a rectangle whose bottom touches this band's top can match, so spans within one
            // band stay apart and an unchanged band in between starts a new rectangle.
            for (auto& p : rects)
                if (p.x == r.x && p.width == r.width && p.y + p.height == r.y) {
                    p.height += r.height;
                    merged = true;
                    break;
                }
            if (!merged) rects.push_back(r);
            spanStart = -1;
        };
        for (int tx = 0; tx < w; tx += kTile) {
            const int tw = std::min(kTile, w - tx);
            bool changed = false;
            for (int y = by; y < by + bh && !changed; ++y)
                changed = std::memcmp(&a[static_cast<size_t>(y) * w + tx],
                                      &b[static_cast<size_t>(y) * w + tx], static_cast<size_t>(tw)) != 0;
            if (changed) {
                if (spanStart < 0) spanStart = tx;
                minX = std::min(minX, tx);
                maxX = std::max(maxX, tx + tw);
            } else {
                closeSpan(tx);
            }
        }
        closeSpan(w);
        if (maxX >= 0) {
            box.x = minX;
            box.width = maxX - minX;
            box.height = bh;
            bands.push_back(box);
        }
    }
    // The finest list that fits in kVideoMaxRects wins: spans, then one box per changed band, then
    // a single box round them all. Equal frames give an empty list.
    if (rects.size() <= static_cast<size_t>(kVideoMaxRects)) return rects;
    if (bands.size() <= static_cast<size_t>(kVideoMaxRects)) return bands;
    VideoRect all{w, h, 0, 0};
    int x1 = 0, y1 = 0;
    for (const auto& r : bands) {
        all.x = std::min(all.x, r.x);
        all.y = std::min(all.y, r.y);
        x1 = std::max(x1, r.x + r.width);
        y1 = std::max(y1, r.y + r.height);
    }
    all.width = x1 - all.x;
    all.height = y1 - all.y;
    return {all};
}

}  // namespace

// Owns the FFmpeg objects and the playback state of one video. open fills it step by step, and
// dropping it half filled is how open cleans up after a failure.
struct Video::Impl {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    int videoStream = -1;
    int audioStream = -1;
    SwsContext* sws = nullptr;
    AVPacket* pkt = nullptr;
    // Both decoders write here, so each decoded frame is used and unreferenced before the next one
    // is asked for.
    AVFrame* frame = nullptr;
    detail::MixConverter converter;
    std::shared_ptr<detail::Stream> sound;
    bool soundOn = true;

    // A count of 0 means the length is unknown; then only the decoder tells where the video ends.
    // current starts at 0.
    uint32_t width = 0, height = 0, count = 0, current = 0;
    double ms = 100.0;
    bool readEnded = false, flushed = false;
    // Set once the picture of `current` is in `pixels`, and cleared by nextFrame.
    bool currentDecoded = false;
    std::vector<uint8_t> pixels, previous;
    bool havePrevious = false;
    std::array<uint8_t, 768> palette{}, previousPalette{};
    bool paletteChanged = false;
    std::vector<VideoRect> rects;
    bool started = false;
    uint32_t startTicks = 0;

    // The stream leaves the mixer first, under its lock. The FFmpeg calls accept null pointers,
    // which matters when open failed before setting them all.
    ~Impl() {
        if (sound) {
            std::lock_guard lock(AudioCore::get().mutex());
            AudioCore::get().removeStream(sound.get());
        }
        sws_freeContext(sws);
        av_frame_free(&frame);
        av_packet_free(&pkt);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        avformat_close_input(&fmt);
    }

    void pushSound(const AVFrame* f) {
        std::vector<int16_t> samples;
        // Conversion runs even with the sound off, so the converter follows the stream and only
        // its output is dropped.
        converter.convert(f, samples);
        if (samples.empty() || !soundOn) return;
        std::lock_guard lock(AudioCore::get().mutex());
        AudioCore::get().push(*sound, std::move(samples), 0);
    }

    void feedAudio(const AVPacket* p) {
        if (!audio || avcodec_send_packet(audio, p) < 0) return;
        // One packet may give several frames or none. A null packet makes the decoder hand out
        // what it still holds.
        while (avcodec_receive_frame(audio, frame) == 0) {
            pushSound(frame);
            av_frame_unref(frame);
        }
    }

    /// Reads until the video decoder gives a frame (into `frame`).
    bool nextDecoded() {
        while (true) {
            const int r = avcodec_receive_frame(video, frame);
            if (r == 0) return true;
            // EAGAIN asks for more input; any other error, the end of the stream included, ends
            // the search.
            if (r != AVERROR(EAGAIN)) return false;
            if (readEnded) {
                if (flushed) return false;
                // After the last packet, one null packet releases the pictures the decoder still
                // holds back. The flag keeps it from being sent twice.
                flushed = true;
                avcodec_send_packet(video, nullptr);
                continue;
            }
            if (av_read_frame(fmt, pkt) < 0) {
                readEnded = true;
                if (audio) {
                    feedAudio(nullptr);
                    pushSound(nullptr);
                }
                continue;
            }
            if (pkt->stream_index == videoStream)
                avcodec_send_packet(video, pkt);
            else if (pkt->stream_index == audioStream)
                feedAudio(pkt);
            // av_read_frame hands over a reference that must be released, also for packets of
            // streams not used here.
            av_packet_unref(pkt);
        }
    }

    bool toPixels() {
        const int w = static_cast<int>(width), h = static_cast<int>(height);
        // `pixels` is sized once in open, so a picture of another size cannot be stored.
        if (frame->width != w || frame->height != h) return false;
        if (frame->format == AV_PIX_FMT_PAL8) {
            // Copied row by row, because linesize may be larger than the width.
            for (int y = 0; y < h; ++y)
                std::memcpy(&pixels[static_cast<size_t>(y) * w],
                            frame->data[0] + static_cast<ptrdiff_t>(y) * frame->linesize[0],
                            static_cast<size_t>(w));
            for (int i = 0; i < 256; ++i) {
                // The palette is 256 ARGB values of 32 bits in native byte order. 0x00FF8040
                // becomes 255, 128, 64, and alpha is dropped.
                uint32_t argb;
                std::memcpy(&argb, frame->data[1] + 4 * i, 4);
                palette[3 * i] = static_cast<uint8_t>(argb >> 16);
                palette[3 * i + 1] = static_cast<uint8_t>(argb >> 8);
                palette[3 * i + 2] = static_cast<uint8_t>(argb);
            }
            return true;
        }
        // Other formats: a fixed 3-3-2 palette.
        sws = sws_getCachedContext(sws, w, h, static_cast<AVPixelFormat>(frame->format), w, h,
                                   AV_PIX_FMT_RGB8, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!sws) return false;
        uint8_t* dst[4] = {pixels.data(), nullptr, nullptr, nullptr};
        int dstStride[4] = {w, 0, 0, 0};
        sws_scale(sws, frame->data, frame->linesize, 0, h, dst, dstStride);
        // Red is in the top three bits of the index, green in the next three, blue in the low two,
        // each scaled to 0..255. Index 146 holds 4, 4 and 2 and gives 145, 145, 170.
        for (int i = 0; i < 256; ++i) {
            palette[3 * i] = static_cast<uint8_t>(((i >> 5) & 7) * 255 / 7);
            palette[3 * i + 1] = static_cast<uint8_t>(((i >> 2) & 7) * 255 / 7);
            palette[3 * i + 2] = static_cast<uint8_t>((i & 3) * 255 / 3);
        }
        return true;
    }
};

Video::Video(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Video::~Video() = default;

std::unique_ptr<Video> Video::open(const std::filesystem::path& path, VideoOpenResult* result) {
    auto fail = [&](VideoOpenResult r) {
        if (result) *result = r;
        return std::unique_ptr<Video>();
    };
    detail::quietFfmpeg();
    auto d = std::make_unique<Impl>();
    if (detail::openLocalInput(&d->fmt, path, detail::kVideoFormats) < 0)
        return fail(VideoOpenResult::CannotOpen);
    if (avformat_find_stream_info(d->fmt, nullptr) < 0) return fail(VideoOpenResult::Unsupported);
    const AVCodec* vdec = nullptr;
    d->videoStream = av_find_best_stream(d->fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &vdec, 0);
    if (d->videoStream < 0 || !vdec) return fail(VideoOpenResult::NoVideoStream);
    AVStream* vs = d->fmt->streams[d->videoStream];
    d->video = avcodec_alloc_context3(vdec);
    if (!d->video || avcodec_parameters_to_context(d->video, vs->codecpar) < 0 ||
        avcodec_open2(d->video, vdec, nullptr) < 0)
        return fail(VideoOpenResult::Unsupported);
    if (vs->codecpar->width <= 0 || vs->codecpar->height <= 0 || vs->codecpar->width > 4096 ||
        vs->codecpar->height > 4096)
        return fail(VideoOpenResult::Unsupported);
    d->width = static_cast<uint32_t>(vs->codecpar->width);
    d->height = static_cast<uint32_t>(vs->codecpar->height);
    const AVRational rate = av_guess_frame_rate(d->fmt, vs, nullptr);
    // 30000/1001 frames per second gives about 33.37 ms. An unknown rate leaves the default 100
    // ms, which agrees with the 10/1 used for the count below.
    if (rate.num > 0 && rate.den > 0) d->ms = 1000.0 * rate.den / rate.num;
    d->count = vs->nb_frames > 0 ? static_cast<uint32_t>(vs->nb_frames) : 0;
    // Without a stored frame count it is worked out from the duration: 20000 units of 1/1000 s at
    // 15 frames per second make 300.
    if (d->count == 0 && vs->duration > 0)
        d->count = static_cast<uint32_t>(
            av_rescale_q(vs->duration, vs->time_base, av_inv_q(rate.num > 0 ? rate : AVRational{10, 1})));

    const AVCodec* adec = nullptr;
    d->audioStream = av_find_best_stream(d->fmt, AVMEDIA_TYPE_AUDIO, -1, d->videoStream, &adec, 0);
    if (d->audioStream >= 0 && adec) {
        d->audio = avcodec_alloc_context3(adec);
        if (!d->audio ||
            avcodec_parameters_to_context(d->audio, d->fmt->streams[d->audioStream]->codecpar) < 0 ||
            avcodec_open2(d->audio, adec, nullptr) < 0 || !d->converter.init(d->audio)) {
            // Sound that cannot be decoded is not an error; the video plays silent. Stream -1
            // matches no packet, so nextDecoded skips the sound.
            avcodec_free_context(&d->audio);
            d->audioStream = -1;
        }
    } else {
        d->audioStream = -1;
    }
    if (d->audio) {
        AudioCore::get().driver();
        // The mixer shares this stream once it is added. If open fails further down, the
        // destructor of Impl takes it out again.
        d->sound = std::make_shared<detail::Stream>();
        d->sound->line = MixerLine::WaveOut;
        std::lock_guard lock(AudioCore::get().mutex());
        AudioCore::get().addStream(d->sound);
    }
    d->pkt = av_packet_alloc();
    d->frame = av_frame_alloc();
    if (!d->pkt || !d->frame) return fail(VideoOpenResult::Unsupported);
    d->pixels.assign(static_cast<size_t>(d->width) * d->height, 0);
    if (result) *result = VideoOpenResult::Ok;
    return std::unique_ptr<Video>(new Video(std::move(d)));
}

uint32_t Video::width() const {
    return m_impl->width;
}
uint32_t Video::height() const {
    return m_impl->height;
}
uint32_t Video::frameCount() const {
    return m_impl->count;
}
uint32_t Video::frameNumber() const {
    return m_impl->current;
}
double Video::frameMs() const {
    return m_impl->ms;
}
bool Video::hasSound() const {
    return m_impl->audio != nullptr;
}
const std::array<uint8_t, 768>& Video::palette() const {
    return m_impl->palette;
}
bool Video::paletteChanged() const {
    return m_impl->paletteChanged;
}
const std::vector<VideoRect>& Video::changedRects() const {
    return m_impl->rects;
}

// The first call for a frame decodes it; later calls only copy the stored picture until nextFrame
// moves on. A null dest decodes without copying.
bool Video::decodeFrame(uint8_t* dest, int32_t pitch, int32_t rows) {
    Impl& d = *m_impl;
    if (!d.currentDecoded) {
        if (d.count && d.current >= d.count) return false;
        if (!d.nextDecoded()) return false;
        const bool ok = d.toPixels();
        av_frame_unref(d.frame);
        if (!ok) return false;
        // Colours are compared apart from the pixels: a palette fade can leave all indexes equal,
        // giving a changed palette with no rectangles.
        d.paletteChanged = !d.havePrevious || d.palette != d.previousPalette;
        d.rects = d.havePrevious
                      ? diffRects(d.previous, d.pixels, static_cast<int>(d.width), static_cast<int>(d.height))
                      : std::vector<VideoRect>{
                            {0, 0, static_cast<int32_t>(d.width), static_cast<int32_t>(d.height)}};
        d.previous = d.pixels;
        d.previousPalette = d.palette;
        d.havePrevious = true;
        d.currentDecoded = true;
        // The clock starts at the first decoded frame, not at open, so time spent before it does
        // not make frames late.
        if (!d.started) {
            d.started = true;
            d.startTicks = detail::mediaTicks();
        }
    }
    if (dest) {
        // The frame stays decoded after this refusal, so another call with a sufficient pitch can
        // still fetch it.
        if (pitch < static_cast<int32_t>(d.width)) return false;
        const int32_t n = std::min<int32_t>(rows, static_cast<int32_t>(d.height));
        for (int32_t y = 0; y < n; ++y)
            std::memcpy(dest + static_cast<ptrdiff_t>(y) * pitch, &d.pixels[static_cast<size_t>(y) * d.width],
                        d.width);
    }
    return true;
}

// Moves only the number; the next decodeFrame reads the picture. With a count of 10 the call at
// frame 9 returns false. With an unknown count it goes on, and decodeFrame reports the end.
bool Video::nextFrame() {
    Impl& d = *m_impl;
    if (d.count && d.current + 1 >= d.count) return false;
    ++d.current;
    d.currentDecoded = false;
    return true;
}

// At 100 ms per frame, frame 3 is due 300 ms after the start. The unsigned subtraction stays right
// when the tick count wraps past zero.
bool Video::frameDue(uint32_t nowMs) const {
    const Impl& d = *m_impl;
    if (!d.started) return true;
    return static_cast<double>(nowMs - d.startTicks) >= d.current * d.ms;
}

bool Video::frameDue() const {
    return frameDue(detail::mediaTicks());
}

void Video::setSoundEnabled(bool on) {
    Impl& d = *m_impl;
    d.soundOn = on;
    // Turning the sound off also drops the chunks already queued, so they are not heard later.
    if (!on && d.sound) {
        std::lock_guard lock(AudioCore::get().mutex());
        d.sound->chunks.clear();
    }
}

}  // namespace host
