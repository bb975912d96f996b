// Decoding sound with FFmpeg into the mixer's format (16-bit stereo at the mix rate).
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct SwrContext;

namespace host::detail {

/// Converts decoded frames of one audio stream to interleaved 16-bit stereo at kMixRate.
class MixConverter {
public:
    MixConverter() = default;
    ~MixConverter();
    MixConverter(const MixConverter&) = delete;
    MixConverter& operator=(const MixConverter&) = delete;

    bool init(const AVCodecContext* codec);
    /// Appends the converted samples of `frame` (null: what the resampler still holds).
    void convert(const AVFrame* frame, std::vector<int16_t>& out);

private:
    SwrContext* m_swr = nullptr;
    bool m_mono = false;
};

/// Decodes a whole sound file; false when it cannot be opened or holds no sound.
bool decodeAudioFile(const std::filesystem::path& path, std::vector<int16_t>& out);

/// The sound's length in milliseconds from the container (decoding it when it does not say).
bool probeAudioLength(const std::filesystem::path& path, uint64_t& milliseconds);

/// Quiets FFmpeg's own messages (once).
void quietFfmpeg();

/// The demuxers the sound files (CD tracks) may use, and the one of the videos.
inline constexpr const char* kSoundFormats = "wav,w64,flac,ogg,mp3,aiff,au,caf,voc,matroska,mov";
inline constexpr const char* kVideoFormats = "smk";

/// avformat_open_input for a local file only: no protocol but "file" (a name such as
/// "concat:a|b" or "http://x" stays a file name) and only the listed demuxers, so that a file
/// cannot make FFmpeg open other files or addresses, or parse it as something unexpected.
int openLocalInput(AVFormatContext** fmt, const std::filesystem::path& path, const char* formats);

}  // namespace host::detail
