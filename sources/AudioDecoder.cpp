#include "sources/AudioDecoder.h"

#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "core/FileIo.h"
#include "core/Format.h"
#include "core/Wav.h"
#include "sources/SampleFormat.h"

namespace sv {

bool IsCompressedMusicName(const std::string& path) {
  for (const char* ending : {".mp3", ".flac", ".ogg", ".oga", ".opus"})
    if (EndsWithNoCase(path, ending)) return true;
  return false;
}

namespace {

// Whether the metadata blocks of a file that starts as FLAC lie within the file. libFLAC
// reserves what a block's header claims (up to 16 MiB) before it reads the block, so a
// damaged header in a small file would make it allocate and clear megabytes only to fail.
// A file that does not start with the marker (one behind an ID3 tag, say) is left to it.
bool FlacMetadataFits(int fd, off_t size) {
  uint8_t head[4];
  if (::pread(fd, head, 4, 0) != 4 || std::memcmp(head, "fLaC", 4) != 0) return true;
  for (off_t at = 4;;) {
    if (::pread(fd, head, 4, at) != 4) return false;
    const off_t length = off_t{head[1]} << 16 | off_t{head[2]} << 8 | head[3];
    at += 4 + length;
    if (at > size) return false;
    if (head[0] & 0x80) return true;  // the last block
  }
}

}  // namespace

// The file as libsndfile reads it. MP3 comes a frame (a few hundred bytes) at a time, a
// damaged stream byte by byte while the decoder looks for the next frame: reads are served
// from a window of the file rather than a system call each.
struct AudioDecoder::File {
  static constexpr sf_count_t kWindow = 64 * 1024;
  int fd = -1;
  sf_count_t size = 0;
  sf_count_t pos = 0;
  sf_count_t windowAt = 0;
  sf_count_t windowHolds = 0;
  std::unique_ptr<uint8_t[]> window = std::make_unique<uint8_t[]>(kWindow);
  SNDFILE* sf = nullptr;
  static SF_VIRTUAL_IO io;  // libsndfile's calls into the functions below

  ~File() {
    if (sf) sf_close(sf);
    if (fd >= 0) ::close(fd);
  }
  sf_count_t read(void* to, sf_count_t count) {
    auto* out = static_cast<uint8_t*>(to);
    sf_count_t done = 0;
    while (count > 0 && pos < size) {
      if (pos >= windowAt && pos < windowAt + windowHolds) {
        const sf_count_t n = std::min(count, windowAt + windowHolds - pos);
        std::memcpy(out + done, window.get() + (pos - windowAt), static_cast<std::size_t>(n));
        pos += n, done += n, count -= n;
        continue;
      }
      // A large read goes straight to its place; a small one fills the window first.
      const bool direct = count >= kWindow;
      const ssize_t r =
          ::pread(fd, direct ? out + done : window.get(), static_cast<std::size_t>(direct ? count : kWindow), pos);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      if (direct) {
        pos += r, done += r, count -= r;
      } else {
        windowAt = pos;
        windowHolds = r;
      }
    }
    return done;
  }
  sf_count_t seek(sf_count_t offset, int whence) {
    const sf_count_t from = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? pos : size;
    if ((offset < 0 && from + offset < 0) || (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END))
      return -1;
    pos = from + offset;
    return pos;
  }
};

SF_VIRTUAL_IO AudioDecoder::File::io = {
    [](void* user) { return static_cast<File*>(user)->size; },
    [](sf_count_t offset, int whence, void* user) { return static_cast<File*>(user)->seek(offset, whence); },
    [](void* to, sf_count_t count, void* user) { return static_cast<File*>(user)->read(to, count); },
    [](const void*, sf_count_t, void*) -> sf_count_t { return 0; },  // read only
    [](void* user) { return static_cast<File*>(user)->pos; },
};

std::unique_ptr<AudioDecoder> AudioDecoder::Open(const std::string& path) {
  auto file = std::make_unique<File>();
  file->fd = OpenRegularFileFd(path);
  struct stat st {};
  if (file->fd < 0 || ::fstat(file->fd, &st) != 0 || !FlacMetadataFits(file->fd, st.st_size)) return nullptr;
  file->size = st.st_size;
  SF_INFO info{};
  file->sf = sf_open_virtual(&File::io, SFM_READ, &info, file.get());
  if (!file->sf) return nullptr;
  std::unique_ptr<AudioDecoder> d(new AudioDecoder);
  d->m_file = file.release();
  if (info.channels < 1 || info.samplerate < 1) return nullptr;
  d->m_rate = info.samplerate;
  d->m_channels = info.channels;
  d->m_frames = info.frames;
  // Decoded as floats (full scale 1.0), so that the resampler keeps the full precision; a
  // 16-bit source at 44100 Hz comes back exactly. The resampler is made with the first sound
  // (its filter design is most of what a short file costs): a file that gives none needs none.
  if (!StereoResampler::Supports(info.samplerate, kSampleRate)) return nullptr;
  return d;
}

AudioDecoder::~AudioDecoder() { delete m_file; }

int64_t AudioDecoder::estimatedFrames() const {
  if (m_frames <= 0 || m_frames >= (int64_t{1} << 40)) return 0;
  return static_cast<int64_t>(std::llround(static_cast<double>(m_frames) * kSampleRate / m_rate));
}

bool AudioDecoder::read(std::vector<int16_t>& out, long frames) {
  if (m_ended) return false;
  frames = std::max(frames, 64L);
  // Only two channels are kept: a file with many reads fewer frames at a time.
  if (m_channels > 2) frames = std::max(64L, frames * 2 / m_channels);
  m_in.resize(static_cast<std::size_t>(frames) * m_channels);
  const sf_count_t got = sf_readf_float(m_file->sf, m_in.data(), frames);
  if (got < 0 || sf_error(m_file->sf) != SF_ERR_NO_ERROR) m_error = true;
  const auto kept = static_cast<std::size_t>(std::max<sf_count_t>(got, 0));
  m_stereo.resize(2 * kept);
  KeepTwoChannels(m_in.data(), kept, m_channels, m_stereo.data());
  const std::vector<float>* converted = &m_stereo;
  if (m_rate != kSampleRate) {
    if (!m_resampler && kept > 0 && !(m_resampler = StereoResampler::Make(m_rate, kSampleRate))) m_error = true;
    m_out.clear();
    if (m_resampler && !m_resampler->process(m_stereo.data(), static_cast<long>(kept), got < frames || m_error, m_out))
      m_error = true;
    converted = &m_out;
  }
  const bool last = got < frames || m_error;
  // Converted aside and appended in one copy: `out` is never filled twice.
  m_pcm.resize(converted->size());
  FloatsToPcm16(converted->data(), converted->size(), m_pcm.data());
  out.insert(out.end(), m_pcm.begin(), m_pcm.end());
  if (last) m_ended = true;
  return !converted->empty() || !last;
}

std::size_t AudioDecoder::mostFramesOfRead(long frames) const {
  const auto n = static_cast<std::size_t>(std::max(frames, 64L));
  if (m_rate == kSampleRate) return n;
  return n * static_cast<std::size_t>((kSampleRate + m_rate - 1) / m_rate) + n;
}

DecodeEnd DecodeWithin(AudioDecoder& decoder, int64_t fileBytes, std::vector<int16_t>& out,
                       const std::function<bool(int64_t frames)>& progress, int64_t maxFrames) {
  // Small reads keep every buffer small (a short file costs little) and the progress lively.
  constexpr long kChunk = 4096;
  const std::size_t kMaxValues = 2 * static_cast<std::size_t>(std::max<int64_t>(maxFrames, 1));
  const int64_t plausibleBytes = std::max<int64_t>(kMaxExpansion * std::max<int64_t>(fileBytes, 0), 10 * 4 * 44100);
  try {
    // Room for what the header announces, but no more than 16 bytes of sound for each byte of
    // file (well above MP3's ratio) and the longest music kept: a damaged header must not
    // make us reserve much. A longer stream grows the buffer as it decodes.
    const int64_t announced = std::min(decoder.estimatedFrames(), 4 * std::max<int64_t>(fileBytes, 0));
    const std::size_t oneRead = 2 * decoder.mostFramesOfRead(kChunk);
    out.reserve(2 * static_cast<std::size_t>(std::min(announced, maxFrames)) + oneRead);
    for (;;) {
      const std::size_t room = out.size() + oneRead;
      if (room > out.capacity()) out.reserve(std::max(room, std::min(2 * out.capacity(), kMaxValues + oneRead)));
      if (!decoder.read(out, kChunk)) return DecodeEnd::Whole;
      if (out.size() >= kMaxValues) {
        out.resize(kMaxValues);
        return DecodeEnd::Cut;
      }
      if (static_cast<int64_t>(out.size()) * 2 > plausibleBytes) {
        out = {};
        return DecodeEnd::Implausible;
      }
      if (!progress(static_cast<int64_t>(out.size() / 2))) {
        out = {};
        return DecodeEnd::Cancelled;
      }
    }
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  out = {};
  return DecodeEnd::OutOfMemory;
}

}  // namespace sv
