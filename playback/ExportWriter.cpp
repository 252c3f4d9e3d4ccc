#include "playback/ExportWriter.h"

#include <fcntl.h>
#include <sndfile.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "core/Format.h"
#include "core/LittleEndian.h"
#include "core/Wav.h"
#include "engine/Mixer.h"
#include "sources/Resampler.h"

namespace sv {

namespace {

struct FormatName {
  ExportFormat format;
  std::string_view extension;
};
constexpr std::array<FormatName, 4> kFormats{{{ExportFormat::Wav, ".wav"},
                                              {ExportFormat::Flac, ".flac"},
                                              {ExportFormat::Mp3, ".mp3"},
                                              {ExportFormat::Opus, ".opus"}}};

// The program's own WAV file: the canonical 44-byte header, then the values as they come.
class WavWriter : public ExportWriter {
 public:
  explicit WavWriter(std::FILE* f) : m_file(f) {}
  ~WavWriter() override {
    if (m_file) std::fclose(m_file);
  }
  bool write(const int16_t* values, std::size_t count) override {
    std::array<uint8_t, 2 * kBlockValues> bytes;
    for (std::size_t done = 0; done < count;) {
      const std::size_t n = std::min(count - done, std::size_t{kBlockValues});
      for (std::size_t i = 0; i < n; ++i) le::put16(&bytes[2 * i], static_cast<uint16_t>(values[done + i]));
      if (std::fwrite(bytes.data(), 1, 2 * n, m_file) != 2 * n) return false;
      done += n;
    }
    return true;
  }
  bool finish(bool complete, int64_t valuesWritten) override {
    bool ok = std::fflush(m_file) == 0;
    if (!complete) {
      // Stopped, or the disk is full: what did not reach the disk is dropped, a torn frame
      // cut off, and the sizes made to match the whole frames the file holds.
      __fpurge(m_file);
      const int fd = ::fileno(m_file);
      struct stat st {};
      const int64_t onDisk = ::fstat(fd, &st) == 0 ? st.st_size - kWavHeaderBytes : 2 * valuesWritten;
      const int64_t frames = std::clamp<int64_t>(onDisk / 4, 0, valuesWritten / 2);
      if (onDisk != 4 * frames && ::ftruncate(fd, kWavHeaderBytes + 4 * frames) != 0) ok = false;
      const auto header = MakeWavHeader(2, kSampleRate, 16, static_cast<uint32_t>(frames));
      ok = ::pwrite(fd, header.data() + 4, 4, 4) == 4 && ok;
      ok = ::pwrite(fd, header.data() + 40, 4, 40) == 4 && ok;
    }
    ok = std::fclose(m_file) == 0 && ok;
    m_file = nullptr;
    return ok;
  }

 private:
  std::FILE* m_file;
};

// The file under libsndfile's encoders. A write either lands whole or not at all (a partial
// one is cut off again), and after the first failure nothing more is written, not even the
// final headers: the stream then says it is of unknown length, as at its start. Every write
// of the FLAC and MP3 encoders is a whole frame, so a full disk leaves a file of whole
// frames; Ogg writes a page as header and body, so the Opus writer cuts a torn page off.
class EncodedFile {
 public:
  explicit EncodedFile(int fd) : m_fd(fd) {}
  ~EncodedFile() {
    if (m_fd >= 0) ::close(m_fd);
  }
  EncodedFile(const EncodedFile&) = delete;
  EncodedFile& operator=(const EncodedFile&) = delete;

  bool failed() const { return m_failed; }
  bool close() {
    const bool ok = ::close(m_fd) == 0;
    m_fd = -1;
    return ok;
  }
  // Cuts the file after its last complete Ogg page.
  void keepWholeOggPages() {
    sf_count_t at = 0;
    for (;;) {
      uint8_t head[27 + 255];
      if (::pread(m_fd, head, 27, at) != 27 || std::memcmp(head, "OggS", 4) != 0) break;
      const int segments = head[26];
      if (::pread(m_fd, head + 27, static_cast<std::size_t>(segments), at + 27) != segments) break;
      sf_count_t body = 0;
      for (int i = 0; i < segments; ++i) body += head[27 + i];
      const sf_count_t next = at + 27 + segments + body;
      if (next > m_size) break;
      at = next;
    }
    if (at < m_size && ::ftruncate(m_fd, at) == 0) m_size = at;
  }

  static SF_VIRTUAL_IO* io() {
    static SF_VIRTUAL_IO v{
        [](void* self) { return static_cast<EncodedFile*>(self)->m_size; },
        [](sf_count_t offset, int whence, void* self) { return static_cast<EncodedFile*>(self)->seek(offset, whence); },
        [](void* ptr, sf_count_t count, void* self) { return static_cast<EncodedFile*>(self)->read(ptr, count); },
        [](const void* ptr, sf_count_t count, void* self) {
          return static_cast<EncodedFile*>(self)->write(ptr, count);
        },
        [](void* self) { return static_cast<EncodedFile*>(self)->m_pos; },
    };
    return &v;
  }

 private:
  sf_count_t seek(sf_count_t offset, int whence) {
    const sf_count_t base = whence == SEEK_CUR ? m_pos : whence == SEEK_END ? m_size : 0;
    if (base + offset < 0) return -1;
    m_pos = base + offset;
    return m_pos;
  }
  sf_count_t read(void* ptr, sf_count_t count) {
    const ssize_t r = ::pread(m_fd, ptr, static_cast<std::size_t>(count), m_pos);
    if (r <= 0) return 0;
    m_pos += r;
    return r;
  }
  sf_count_t write(const void* ptr, sf_count_t count) {
    if (m_failed) return 0;
    const bool appends = m_pos + count > m_size;
    sf_count_t done = 0;
    while (done < count) {
      const ssize_t r =
          ::pwrite(m_fd, static_cast<const char*>(ptr) + done, static_cast<std::size_t>(count - done), m_pos + done);
      if (r <= 0) break;
      done += r;
    }
    if (done < count) {
      m_failed = true;
      if (appends && ::ftruncate(m_fd, m_size) != 0) {
        // The torn write stays; the Ogg pages are checked once more at the end.
      }
      return 0;
    }
    m_pos += count;
    if (m_pos > m_size) m_size = m_pos;
    return count;
  }

  int m_fd;
  sf_count_t m_pos = 0, m_size = 0;
  bool m_failed = false;
};

// FLAC, MP3 and Opus through libsndfile. Each is a stream of self-contained frames or pages,
// so a file closed early (or after a failed write) holds a valid stream of what came before.
class SndfileWriter : public ExportWriter {
 public:
  static std::unique_ptr<SndfileWriter> Create(const std::string& path, ExportFormat format, const ExportTags& tags) {
    SF_INFO info{};
    info.channels = 2;
    info.samplerate = kSampleRate;
    switch (format) {
      case ExportFormat::Flac:
        info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
        break;
      case ExportFormat::Mp3:
        info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
        break;
      case ExportFormat::Opus:
        info.format = SF_FORMAT_OGG | SF_FORMAT_OPUS;
        info.samplerate = kOpusRate;  // the rate Opus runs at
        break;
      case ExportFormat::Wav:
        return nullptr;
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    auto file = std::make_unique<EncodedFile>(fd);
    SNDFILE* sf = sf_open_virtual(EncodedFile::io(), SFM_WRITE, &info, file.get());
    if (!sf) return nullptr;
    std::unique_ptr<SndfileWriter> w(new SndfileWriter(sf, std::move(file)));
    w->m_ogg = format == ExportFormat::Opus;
    // MP3 gets floats: libsndfile 1.2.0 copies only half of each frame's 16-bit stereo
    // values into the encoder (its float path is sound), so half of every MP3 frame would
    // be noise. FLAC keeps the 16-bit values as they are.
    w->m_floats = format != ExportFormat::Flac;
    if (format == ExportFormat::Mp3) {
      // LAME's variable rate at quality 2 (libsndfile: level * 10), its "V2" of about
      // 190 kbit/s on music; more than twice as fast as a constant 192 kbit/s here.
      int mode = SF_BITRATE_MODE_VARIABLE;
      double level = 0.2;
      sf_command(sf, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
      sf_command(sf, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
    } else if (format == ExportFormat::Opus) {
      // 64 kbit/s per channel, 128 in all (libsndfile: (1 - level) * 250000 + 6000 per
      // channel), variable rate; the header names 44100 Hz as the original rate.
      double level = 1.0 - (64000.5 - 6000.0) / 250000.0;
      int original = kSampleRate;
      sf_command(sf, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
      sf_command(sf, SFC_SET_ORIGINAL_SAMPLERATE, &original, sizeof original);
      w->m_resampler = StereoResampler::Make(kSampleRate, kOpusRate);
      if (!w->m_resampler) return nullptr;
    }
    // LAME's ID3 tags (as libsndfile fills them) hold Latin-1; Vorbis comments hold UTF-8.
    auto tag = [&](const std::string& utf8) { return format == ExportFormat::Mp3 ? Utf8ToLatin1(utf8) : utf8; };
    sf_set_string(sf, SF_STR_TITLE, tag(tags.title).c_str());
    sf_set_string(sf, SF_STR_ARTIST, tag(tags.artist).c_str());
    sf_set_string(sf, SF_STR_COMMENT, tag(tags.comment).c_str());
    sf_set_string(sf, SF_STR_SOFTWARE, tag(tags.artist).c_str());
    return w;
  }

  ~SndfileWriter() override {
    if (m_sf) sf_close(m_sf);
  }

  bool write(const int16_t* values, std::size_t count) override {
    if (m_failed || m_file->failed()) return false;
    const auto frames = static_cast<sf_count_t>(count / 2);
    if (!m_floats) {
      m_failed = sf_writef_short(m_sf, values, frames) != frames || m_file->failed();
      return !m_failed;
    }
    m_in.resize(count);
    for (std::size_t i = 0; i < count; ++i) m_in[i] = static_cast<float>(values[i]) / 32768.0f;
    if (!m_resampler) {
      m_failed = !writeFloats(m_in);
      return !m_failed;
    }
    m_out.clear();
    m_failed = !m_resampler->process(m_in.data(), static_cast<long>(frames), false, m_out) || !writeFloats(m_out);
    return !m_failed;
  }

  bool finish(bool /*complete*/, int64_t /*valuesWritten*/) override {
    bool ok = !m_failed && !m_file->failed();
    if (m_resampler && ok) {
      m_out.clear();
      ok = m_resampler->process(nullptr, 0, true, m_out) && writeFloats(m_out);
    }
    sf_close(m_sf);  // the encoders' last frames and final headers
    m_sf = nullptr;
    ok = ok && !m_file->failed();
    if (m_file->failed() && m_ogg) m_file->keepWholeOggPages();
    return m_file->close() && ok;
  }

 private:
  static constexpr int kOpusRate = 48000;
  SndfileWriter(SNDFILE* sf, std::unique_ptr<EncodedFile> file) : m_sf(sf), m_file(std::move(file)) {}
  bool writeFloats(const std::vector<float>& v) {
    const auto frames = static_cast<sf_count_t>(v.size() / 2);
    return sf_writef_float(m_sf, v.data(), frames) == frames && !m_file->failed();
  }

  SNDFILE* m_sf;
  std::unique_ptr<EncodedFile> m_file;
  bool m_ogg = false;
  bool m_floats = false;
  bool m_failed = false;
  std::unique_ptr<StereoResampler> m_resampler;
  std::vector<float> m_in, m_out;
};

}  // namespace

std::optional<ExportFormat> ExportFormatOfName(std::string_view name) {
  for (const auto& f : kFormats)
    if (EndsWithNoCase(name, f.extension)) return f.format;
  return std::nullopt;
}

std::string_view ExportExtension(ExportFormat format) {
  for (const auto& f : kFormats)
    if (f.format == format) return f.extension;
  return ".wav";
}

std::unique_ptr<ExportWriter> CreateExportWriter(const std::string& path, ExportFormat format, uint32_t frames,
                                                 const ExportTags& tags) {
  if (format != ExportFormat::Wav) return SndfileWriter::Create(path, format, tags);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return nullptr;
  if (!WriteWavHeader(f, 2, kSampleRate, 16, frames)) {
    std::fclose(f);
    return nullptr;
  }
  return std::make_unique<WavWriter>(f);
}

}  // namespace sv
