#include "playback/OutputStream.h"

#include "core/Wav.h"

namespace sv {

OutputStream::OutputStream(AudioDevice& device, Render render, OpenFailed openFailed, Lost lost, Opened opened)
    : m_device(device),
      m_render(std::move(render)),
      m_openFailed(std::move(openFailed)),
      m_lost(std::move(lost)),
      m_opened(std::move(opened)),
      m_a(std::make_unique<StreamBlock>()),
      m_b(std::make_unique<StreamBlock>()) {
  m_a->samples.fill(0);
  m_b->samples.fill(0);
}

void OutputStream::KnopfTestInitDAClick() {
  if (OutOpen == 1 || m_openPending) return;
  OutSampleRate = kSampleRate;
  m_openPending = true;
  if (!m_device.open(*this)) {
    m_openPending = false;
    m_openFailed();  // OutOpen stays 0: the next playback start tries again
  }
}

void OutputStream::KnopfTestDAPauseClick() {
  if (OutPaused == 0) {
    m_device.pause();
    OutPaused = 1;
  } else {
    m_device.restart();
    OutPaused = 0;
  }
}

void OutputStream::ClearOutBuffers() {
  if (OutOpen == 0) {
    m_a->samples.fill(0);
    m_b->samples.fill(0);
    return;
  }
  // The device's copies cannot be changed in place: drop them and queue the next two blocks in
  // their place, the older one first, so the alternation goes on.
  m_device.discardQueued();
  queueTwo();
}

void OutputStream::queueTwo() {
  for (OutBlock* b : {OutNextIsB ? &m_b->samples : &m_a->samples, OutNextIsB ? &m_a->samples : &m_b->samples}) {
    m_render(*b);
    m_device.write(*b);
  }
}

void OutputStream::deviceOpened() {
  m_openPending = false;
  OutOpen = 1;
  // The stream opens with the sound's first blocks (a fade-in rises from silence in them), not
  // with silence queued before them.
  queueTwo();
  if (m_opened) m_opened();
}

void OutputStream::blockPlayed() {
  OutBlock& target = OutNextIsB ? m_b->samples : m_a->samples;
  OutNextIsB = OutNextIsB ? 0 : 1;
  m_render(target);
  m_device.write(target);
}

void OutputStream::deviceLost() {
  // The stream is gone: closed as if it had never been opened, so the next playback start
  // opens a fresh one.
  m_openPending = false;
  OutOpen = 0;
  OutPaused = 0;
  OutNextIsB = 0;
  if (m_lost) m_lost();
}

}  // namespace sv
