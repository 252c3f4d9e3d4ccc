#include "playback/TakeMaker.h"

#include <malloc.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "sounds/Takes.h"

namespace sv {

TakeMaker::TakeMaker(uint64_t salt) : m_salt(salt), m_thread([this] { run(); }) {}

TakeMaker::~TakeMaker() {
  m_stop = true;
  wake();
  m_thread.join();
  for (Slot& s : m_slots) delete s.made.exchange(nullptr);
  Take* t = nullptr;
  while (m_givenBack.try_dequeue(t)) delete t;
}

void TakeMaker::prepare(int source, int scene, uint32_t number) {
  Slot& s = m_slots[static_cast<std::size_t>(source)];
  s.wanted.store(key(scene, number));
  s.asks.fetch_add(1);
  wake();
}

void TakeMaker::wake() {
  m_work.store(1);
  m_work.notify_one();
}

Take* TakeMaker::ready(int source, int scene, uint32_t number) {
  Take* t = m_slots[static_cast<std::size_t>(source)].made.exchange(nullptr);
  if (t) wake();  // the slot is free for a take asked for meanwhile
  if (!t || (t->scene == scene && t->number == number)) return t;
  giveBack(t);  // made for a scene that no longer plays
  return nullptr;
}

int32_t TakeMaker::joinGrid(int scene) { return JoinGrid(scene); }

void TakeMaker::giveBack(Take* take) {
  if (take && !m_givenBack.try_enqueue(take)) delete take;  // never full in practice: the queue holds 52
  wake();
}

void TakeMaker::run() {
  // Below the sound and the window, yet not the lowest: the takes need a tenth of a core while
  // every source plays ever new, and at nice 19 a laptop's two cores kept busy by other programs
  // (nice 0) left the maker 1.4 % of one, and the sources looped their takes for want of the next.
  // Nice 5 weighs a third of a program at 0: a quarter of a core beside one busy loop.
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 5);
  while (!m_stop) {
    m_work.store(0);  // what is asked from now on wakes the wait below
    Take* old = nullptr;
    while (m_givenBack.try_dequeue(old)) delete old;
    for (Slot& s : m_slots) {
      // The ask before the take it names: a newer ask seen with an older take only makes that again.
      const uint32_t ask = s.asks.load();
      const uint64_t want = s.wanted.load();
      if (m_stop || want == 0 || ask == s.answered) continue;
      if (const Take* waiting = s.made.load()) {
        // Made already and not taken yet: a restart that asks for it again gets it as it is.
        if (key(waiting->scene, waiting->number) == want) s.answered = ask;
        continue;
      }
      s.answered = ask;
      auto take = MakeTake(static_cast<int>(want >> 32), static_cast<uint32_t>(want), m_salt, &m_stop);
      if (take) s.made.store(take.release());
      malloc_trim(0);  // the making's working memory (up to 150 MB for a scene) back to the system
    }
    m_work.wait(0);  // until there is something to make or to free
  }
}

}  // namespace sv
