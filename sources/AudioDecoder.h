// Reads sound files of the common compressed formats (MP3, FLAC, Ogg Vorbis, Opus and the
// rest libsndfile knows) as the program's own sound: 16-bit stereo at 44100 Hz. Mono is
// doubled, more channels give their first two, other rates are resampled.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sources/Resampler.h"

namespace sv {

// The file kinds the music import reads through the decoder: .mp3 .flac .ogg .oga .opus,
// in any case.
bool IsCompressedMusicName(const std::string& path);

class AudioDecoder;

// The longest own music kept: 60 minutes; a longer file is cut there (and loops).
inline constexpr int64_t kMaxDecodedMusicFrames = int64_t{60} * 60 * 44100;
// No real file unpacks to more than this many bytes of 16-bit stereo 44.1 kHz sound per
// byte of file (a 6 kbit/s Opus stream gives about 235); beyond it a file is a "decode bomb".
inline constexpr int64_t kMaxExpansion = 400;

enum class DecodeEnd { Whole, Cut, Implausible, OutOfMemory, Cancelled };

// Decodes a whole stream into `out` (interleaved stereo), at most `maxFrames` (then Cut, the
// rest unread), stopping as Implausible once the sound exceeds what a file of
// `fileBytes` can hold (and 10 s). Memory grows only with what is kept. `progress` is told
// the frames so far after each read; when it answers false the decoding stops as Cancelled
// and `out` is emptied.
DecodeEnd DecodeWithin(AudioDecoder& decoder, int64_t fileBytes, std::vector<int16_t>& out,
                       const std::function<bool(int64_t frames)>& progress, int64_t maxFrames = kMaxDecodedMusicFrames);

class AudioDecoder {
 public:
  // nullptr when libsndfile cannot read the file (missing, damaged, an unknown format).
  static std::unique_ptr<AudioDecoder> Open(const std::string& path);
  ~AudioDecoder();
  AudioDecoder(const AudioDecoder&) = delete;
  AudioDecoder& operator=(const AudioDecoder&) = delete;

  int sourceRate() const { return m_rate; }
  int sourceChannels() const { return m_channels; }
  // The length at 44100 Hz as the file's header tells it (an estimate for some MP3 files);
  // 0 when unknown.
  int64_t estimatedFrames() const;

  // Appends up to about `frames` frames (interleaved stereo) to `out`; false at the end of
  // the stream or on a decoding error (error() tells which).
  bool read(std::vector<int16_t>& out, long frames);
  // The most frames one read of `frames` can append: more when a lower rate is converted up,
  // with room for the resampler's last output.
  std::size_t mostFramesOfRead(long frames) const;
  bool error() const { return m_error; }

 private:
  AudioDecoder() = default;
  struct File;
  File* m_file = nullptr;
  int m_rate = 0;
  int m_channels = 0;
  int64_t m_frames = 0;
  bool m_ended = false;
  bool m_error = false;
  std::unique_ptr<StereoResampler> m_resampler;
  std::vector<float> m_in, m_stereo, m_out;
  std::vector<int16_t> m_pcm;
};

}  // namespace sv
