#include "playback/OutputVolume.h"

#include <pulse/pulseaudio.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace sv {

namespace {

// The louder channel's volume in dB; a muted or silent volume reads as very low, never as a
// non-number.
double Decibels(const pa_cvolume& v, int mute) {
  if (mute) return -120.0;
  const double db = pa_sw_volume_to_dB(pa_cvolume_max(&v));
  return std::isfinite(db) ? std::max(db, -120.0) : -120.0;
}

}  // namespace

struct OutputVolume::Server {
  OutputVolume& owner;
  pa_threaded_mainloop* loop = nullptr;
  pa_context* context = nullptr;
  std::string pid = std::to_string(getpid());

  explicit Server(OutputVolume& o) : owner(o) {
    loop = pa_threaded_mainloop_new();
    if (!loop) return;
    context = pa_context_new(pa_threaded_mainloop_get_api(loop), "Sonaveil level");
    if (!context) return;
    pa_context_set_state_callback(context, &Server::stateChanged, this);
    // No autospawn: a missing server stays missing (full volume is assumed).
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return;
    pa_threaded_mainloop_start(loop);
  }
  ~Server() {
    if (loop && lowered) {
      // Back to what it was before the program goes.
      pa_threaded_mainloop_lock(loop);
      if (pa_operation* o = setSaved()) {
        while (pa_operation_get_state(o) == PA_OPERATION_RUNNING) pa_threaded_mainloop_wait(loop);
        pa_operation_unref(o);
      }
      pa_threaded_mainloop_unlock(loop);
    }
    if (loop) pa_threaded_mainloop_stop(loop);
    if (context) {
      pa_context_disconnect(context);
      pa_context_unref(context);
    }
    if (loop) pa_threaded_mainloop_free(loop);
  }

  static void stateChanged(pa_context* c, void* self) {
    auto* s = static_cast<Server*>(self);
    const pa_context_state_t state = pa_context_get_state(c);
    s->owner.m_connected = state == PA_CONTEXT_READY;
    if (state == PA_CONTEXT_READY) {
      // Told of every change of a sink, a stream or the default sink: asked anew then, not polled.
      pa_context_set_subscribe_callback(c, &Server::changed, self);
      const auto mask = static_cast<pa_subscription_mask_t>(
          PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SINK_INPUT | PA_SUBSCRIPTION_MASK_SERVER);
      if (pa_operation* o = pa_context_subscribe(c, mask, nullptr, nullptr)) pa_operation_unref(o);
      s->ask();
    }
    if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED) s->owner.set(0.0, 0.0);
  }

  static void changed(pa_context*, pa_subscription_event_type_t, uint32_t, void* self) {
    static_cast<Server*>(self)->ask();
  }

  // On the server's thread (or with its lock held).
  void ask() {
    if (!context || pa_context_get_state(context) != PA_CONTEXT_READY) return;
    if (pa_operation* o = pa_context_get_sink_input_info_list(context, &Server::streamInfo, this))
      pa_operation_unref(o);
  }

  // Our stream (the first of this process that plays) and the sink it plays on.
  static void streamInfo(pa_context* c, const pa_sink_input_info* i, int eol, void* self) {
    auto* s = static_cast<Server*>(self);
    if (eol) {
      if (!s->foundStream) {
        // Nothing of ours plays: the default sink's volume is what the next start will get.
        s->owner.set(s->owner.m_sinkDb, 0.0);
        if (pa_operation* o = pa_context_get_sink_info_by_name(c, "@DEFAULT_SINK@", &Server::sinkInfo, self))
          pa_operation_unref(o);
      }
      s->foundStream = false;
      return;
    }
    if (s->foundStream || !i->proplist) return;
    const char* pid = pa_proplist_gets(i->proplist, PA_PROP_APPLICATION_PROCESS_ID);
    if (!pid || s->pid != pid) return;
    s->foundStream = true;
    s->owner.set(s->owner.m_sinkDb, Decibels(i->volume, i->mute));
    if (pa_operation* o = pa_context_get_sink_info_by_index(c, i->sink, &Server::sinkInfo, self)) pa_operation_unref(o);
  }

  static void sinkInfo(pa_context*, const pa_sink_info* i, int eol, void* self) {
    if (eol || !i) return;
    auto* s = static_cast<Server*>(self);
    s->owner.set(Decibels(i->volume, i->mute), s->owner.m_streamDb);
    s->sinkIndex = i->index;
  }

  // The sink's volume as it is, saved once, then lowered by `lowerDb`.
  static void lowerInfo(pa_context* c, const pa_sink_info* i, int eol, void* self) {
    auto* s = static_cast<Server*>(self);
    if (eol || !i || s->lowered) return;
    s->saved = i->volume;
    s->savedIndex = i->index;
    s->lowered = true;
    pa_cvolume v = i->volume;
    const pa_volume_t factor = pa_sw_volume_from_dB(-s->lowerDb);
    for (unsigned k = 0; k < v.channels; ++k) v.values[k] = pa_sw_volume_multiply(s->saved.values[k], factor);
    if (pa_operation* o = pa_context_set_sink_volume_by_index(c, s->savedIndex, &v, &Server::setDone, self))
      pa_operation_unref(o);
  }
  static void setDone(pa_context*, int, void* self) {
    auto* s = static_cast<Server*>(self);
    s->ask();  // the new volume read back at once: the ear's estimate follows it
    pa_threaded_mainloop_signal(s->loop, 0);
  }
  pa_operation* setSaved() {
    lowered = false;
    if (!context || pa_context_get_state(context) != PA_CONTEXT_READY) return nullptr;
    return pa_context_set_sink_volume_by_index(context, savedIndex, &saved, &Server::setDone, this);
  }

  bool foundStream = false;
  uint32_t sinkIndex = PA_INVALID_INDEX;  // the sink our stream plays on, as last read
  // The sink's volume before the assessment lowered it.
  bool lowered = false;
  double lowerDb = 0;
  pa_cvolume saved{};
  uint32_t savedIndex = PA_INVALID_INDEX;
};

OutputVolume::OutputVolume() : m_server(std::make_unique<Server>(*this)) {}

void OutputVolume::set(double sinkDb, double streamDb) {
  m_sinkDb = sinkDb;
  m_streamDb = streamDb;
  m_db.store(sinkDb + streamDb);
}

OutputVolume::~OutputVolume() = default;

void OutputVolume::lowerSink(double db) {
  if (!m_server->loop || !m_server->context) return;
  pa_threaded_mainloop_lock(m_server->loop);
  Server& s = *m_server;
  if (!s.lowered && pa_context_get_state(s.context) == PA_CONTEXT_READY) {
    s.lowerDb = db;
    pa_operation* o = s.sinkIndex != PA_INVALID_INDEX
                          ? pa_context_get_sink_info_by_index(s.context, s.sinkIndex, &Server::lowerInfo, &s)
                          : pa_context_get_sink_info_by_name(s.context, "@DEFAULT_SINK@", &Server::lowerInfo, &s);
    if (o) pa_operation_unref(o);
  }
  pa_threaded_mainloop_unlock(m_server->loop);
}

void OutputVolume::restoreSink() {
  if (!m_server->loop) return;
  pa_threaded_mainloop_lock(m_server->loop);
  if (m_server->lowered)
    if (pa_operation* o = m_server->setSaved()) pa_operation_unref(o);
  pa_threaded_mainloop_unlock(m_server->loop);
}

void OutputVolume::refresh() {
  if (!m_server->loop) return;
  pa_threaded_mainloop_lock(m_server->loop);
  m_server->ask();
  pa_threaded_mainloop_unlock(m_server->loop);
}

}  // namespace sv
