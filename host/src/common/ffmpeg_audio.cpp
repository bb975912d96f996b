// FFmpeg sound decoding for the CD player and the video sound.
#include "common/ffmpeg_audio.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <cstdlib>
#include <mutex>
#include <string>

#include "common/audio_core.h"

namespace host::detail {

// The log level belongs to the whole process, so it is set one time however many threads come
// here. The environment is read in that first call; changing the variable later has no effect.
void quietFfmpeg() {
    static std::once_flag once;
    // HOST_FFMPEG_LOG=1 keeps FFmpeg's messages, to see why a file is refused.
    std::call_once(once,
                   [] { av_log_set_level(std::getenv("HOST_FFMPEG_LOG") ? AV_LOG_DEBUG : AV_LOG_QUIET); });
}

int openLocalInput(AVFormatContext** fmt, const std::filesystem::path& path, const char* formats) {
    AVDictionary* options = nullptr;
    // Each list has to be in the dictionary before the open call, because the choice of protocol
    // and demuxer happens inside it.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", formats, 0);
    const std::string url = "file:" + path.string();
    // When the open fails, FFmpeg leaves *fmt null, so the caller has nothing to close.
    const int r = avformat_open_input(fmt, url.c_str(), nullptr, &options);
    // FFmpeg leaves the options it did not use in the dictionary, which is freed on success and
    // failure alike.
    av_dict_free(&options);
    return r;
}

MixConverter::~MixConverter() {
    swr_free(&m_swr);
}

bool MixConverter::init(const AVCodecContext* codec) {
    // A second init starts afresh: the former resampler is freed and m_swr is null until a new one
    // exists.
    swr_free(&m_swr);
    AVChannelLayout in{};
    // Some streams give a channel count without a layout. They get the default layout for that
    // count (2 becomes stereo), and a count of 0 is taken as mono.
    if (codec->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC && codec->ch_layout.nb_channels > 0)
        av_channel_layout_copy(&in, &codec->ch_layout);
    else
        av_channel_layout_default(&in, codec->ch_layout.nb_channels > 0 ? codec->ch_layout.nb_channels : 1);
    // Mono is resampled as mono and doubled here: a mono-to-stereo remix would lower it by 3 dB.
    m_mono = in.nb_channels == 1;
    AVChannelLayout out{};
    av_channel_layout_default(&out, m_mono ? 1 : 2);
    const int r = swr_alloc_set_opts2(&m_swr, &out, AV_SAMPLE_FMT_S16, static_cast<int>(kMixRate), &in,
                                      codec->sample_fmt, codec->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    // Any failure leaves m_swr null, which makes convert() do nothing.
    if (r < 0 || !m_swr || swr_init(m_swr) < 0) {
        swr_free(&m_swr);
        return false;
    }
    return true;
}

void MixConverter::convert(const AVFrame* frame, std::vector<int16_t>& out) {
    if (!m_swr) return;
    const int inSamples = frame ? frame->nb_samples : 0;
    // An upper bound that includes the samples the resampler still holds from earlier frames; the
    // true count comes from swr_convert.
    const int room = swr_get_out_samples(m_swr, inSamples);
    if (room <= 0) return;
    const size_t at = out.size();
    // Two values per sample are reserved for mono too, since the doubling below happens in place.
    out.resize(at + static_cast<size_t>(room) * 2);
    uint8_t* dst = reinterpret_cast<uint8_t*>(out.data() + at);
    const int got = swr_convert(
        m_swr, &dst, room, frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, inSamples);
    const size_t n = static_cast<size_t>(got > 0 ? got : 0);
    // Doubling runs from the end so that no sample is overwritten before it is read. With a, b, c
    // at 0 to 2, c goes to 4 and 5, b to 2 and 3, a to 0 and 1; going forwards, a would replace b
    // first.
    if (m_mono)
        for (size_t i = n; i-- > 0;) out[at + 2 * i] = out[at + 2 * i + 1] = out[at + i];
    // Cuts the unused room away; after a conversion error n is 0 and `out` has its former length
    // again.
    out.resize(at + n * 2);
}

namespace {

// Owns the demuxer and decoder. open() may stop at any step, as the destructor accepts whatever is
// still null.
struct AudioFile {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* codec = nullptr;
    int stream = -1;
    ~AudioFile() {
        avcodec_free_context(&codec);
        avformat_close_input(&fmt);
    }
    bool open(const std::filesystem::path& path) {
        quietFfmpeg();
        if (openLocalInput(&fmt, path, kSoundFormats) < 0) return false;
        if (avformat_find_stream_info(fmt, nullptr) < 0) return false;
        const AVCodec* dec = nullptr;
        stream = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &dec, 0);
        if (stream < 0 || !dec) return false;
        codec = avcodec_alloc_context3(dec);
        if (!codec || avcodec_parameters_to_context(codec, fmt->streams[stream]->codecpar) < 0) return false;
        return avcodec_open2(codec, dec, nullptr) >= 0;
    }
};

}  // namespace

bool decodeAudioFile(const std::filesystem::path& path, std::vector<int16_t>& out) {
    out.clear();
    AudioFile f;
    if (!f.open(path)) return false;
    MixConverter conv;
    if (!conv.init(f.codec)) return false;
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    auto drain = [&] {
        // One packet can hold several frames, so frames are taken until the decoder asks for more
        // input or ends.
        while (avcodec_receive_frame(f.codec, frame) == 0) {
            conv.convert(frame, out);
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(f.fmt, pkt) >= 0) {
        // A packet the decoder refuses is skipped and decoding goes on with the next.
        if (pkt->stream_index == f.stream && avcodec_send_packet(f.codec, pkt) >= 0) drain();
        av_packet_unref(pkt);
    }
    // The null packet makes the decoder give out its delayed frames. Only after those can the
    // resampler be emptied, or its tail would come before them.
    avcodec_send_packet(f.codec, nullptr);
    drain();
    conv.convert(nullptr, out);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    return true;
}

bool probeAudioLength(const std::filesystem::path& path, uint64_t& milliseconds) {
    AudioFile f;
    if (!f.open(path)) return false;
    const AVStream* st = f.fmt->streams[f.stream];
    // An unknown duration is negative in FFmpeg and fails this test. A duration of 441000 in units
    // of 1/44100 s gives 10000 ms.
    if (st->duration > 0 && st->time_base.den > 0) {
        milliseconds = static_cast<uint64_t>(av_rescale_q(st->duration, st->time_base, AVRational{1, 1000}));
        return true;
    }
    if (f.fmt->duration > 0) {
        milliseconds = static_cast<uint64_t>(f.fmt->duration / (AV_TIME_BASE / 1000));
        return true;
    }
    std::vector<int16_t> samples;
    if (!decodeAudioFile(path, samples)) return false;
    // Halving turns values into stereo pairs. Multiplying before dividing keeps parts of a second:
    // 22050 pairs at a rate of 44100 give 500, not 0.
    milliseconds = samples.size() / 2 * 1000 / kMixRate;
    return true;
}

}  // namespace host::detail
