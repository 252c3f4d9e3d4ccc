// The takes of "Immer neu" for live playback, made on a thread of their own at the lowest
// priority, one take ahead for each source (so a source holds two at the most: the one playing
// and the next). The sound's thread asks, takes and gives back through atomics and a queue that
// never wait or allocate; the maker frees what it is given back.
#pragma once

#include <readerwriterqueue/readerwriterqueue.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>

#include "engine/EverNew.h"

namespace sv {

class TakeMaker : public TakeSource {
 public:
  // `salt` chooses the takes (another each run, so no two nights sound the same).
  explicit TakeMaker(uint64_t salt);
  ~TakeMaker() override;
  TakeMaker(const TakeMaker&) = delete;
  TakeMaker& operator=(const TakeMaker&) = delete;

  void prepare(int source, int scene, uint32_t number) override;
  Take* ready(int source, int scene, uint32_t number) override;
  void giveBack(Take* take) override;
  int32_t joinGrid(int scene) override;

 private:
  void run();
  static uint64_t key(int scene, uint32_t number) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(scene)) << 32) | number;
  }
  struct Slot {
    std::atomic<uint64_t> wanted{0};  // key of the take wanted next; 0: none
    std::atomic<uint32_t> asks{0};    // counts the asks: a take asked for again (a restart) is made again
    std::atomic<Take*> made{nullptr};
    uint32_t answered = 0;  // the maker's: the ask it answered last
  };
  std::array<Slot, kEverNewSources> m_slots;
  moodycamel::ReaderWriterQueue<Take*> m_givenBack{4 * kEverNewSources};
  uint64_t m_salt;
  std::atomic<bool> m_stop{false};
  // Set whenever there may be work: the maker sleeps on it without a timeout (a futex: setting
  // it neither waits nor allocates).
  void wake();
  std::atomic<uint32_t> m_work{1};
  std::thread m_thread;
};

}  // namespace sv
