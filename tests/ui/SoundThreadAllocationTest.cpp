// The sound's thread never takes memory from the heap once it plays: every malloc of the process
// is counted while it runs on the thread named "sonaveil-sound", through a whole session on the
// real sound output (the meter, setting changes, the notch switched on, moved and off, a guided
// match with its hand-back, ever new).
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QPushButton>
#include <QTest>
#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/MatchTone.h"
#include "tests/support/TestLibrary.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/Capture.h"
#include "tests/ui/WindowDriver.h"
#include "ui/MainWindow.h"

// glibc's own allocator, which the counting replacements below hand every request to.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* p, std::size_t size);
extern "C" void* __libc_memalign(std::size_t alignment, std::size_t size);
extern "C" void __libc_free(void* p);

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_soundThread{0};  // its thread id once found
std::atomic<long> g_allocations{0};

// The first allocation's calls, for the message.
std::array<void*, 24> g_first{};
int g_firstDepth = 0;

inline void Count() {
  if (!g_counting.load(std::memory_order_relaxed)) return;
  static thread_local long self = 0;
  static thread_local bool inside = false;  // backtrace() may allocate itself
  if (self == 0) self = syscall(SYS_gettid);
  if (inside || self != g_soundThread.load(std::memory_order_relaxed)) return;
  const long n = g_allocations.fetch_add(1);
  if (n == 0) {
    inside = true;
    g_firstDepth = backtrace(g_first.data(), static_cast<int>(g_first.size()));
    inside = false;
  }
}
}  // namespace

extern "C" void* malloc(std::size_t size) {
  Count();
  return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
  Count();
  return __libc_calloc(count, size);
}
extern "C" void* realloc(void* p, std::size_t size) {
  Count();
  return __libc_realloc(p, size);
}
extern "C" void* memalign(std::size_t alignment, std::size_t size) {
  Count();
  return __libc_memalign(alignment, size);
}
extern "C" void free(void* p) { __libc_free(p); }

namespace sv {
namespace {

long SoundThreadId() {
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    std::string name;
    std::ifstream(task.path() / "comm") >> name;
    if (name == "sonaveil-sound") return std::stol(task.path().filename().string());
  }
  return 0;
}

TEST(SoundThread, NeverAllocatesOnceItPlays) {
  test::TempDir dir;
  ASSERT_TRUE(test::WriteProgramFolder(dir, [](TEinstellung& e) {
    e.TinnFreqL = e.TinnFreqR = 997;
    e.TinnFreqVolL = e.TinnFreqVolR = 0.3f;
    e.GeraeuschEin[2] = {1, 1};
    e.GeraeuschVol[2] = {0.2f, 0.2f};
  }));
  if (!test::SoundServerAnswers()) GTEST_SKIP() << "no sound server (scripts/test starts one)";
  test::CapturedMeldungen messages;
  TForm1Deps deps;
  deps.programFolder = dir.path();
  deps.meldungen = &messages;
  deps.userConfigFile = test::QuietHeadphones(dir.file("sonaveil.conf"));
  deps.userDataFolder = dir.file("data");
  auto form = std::make_unique<TForm1>(deps);
  form->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return test::LoadersDone(*form); }, 5000));
  PlaybackControl& playback = *form->playback();
  Setting& setting = form->session().setting;
  auto blocks = [&playback](long n) {
    const long start = playback.refillStats().count;
    return QTest::qWaitFor([&] { return playback.refillStats().count >= start + n; }, 10000);
  };
  test::Click<QPushButton>(*form, "KnopfSeite2MinEndlos");
  ASSERT_TRUE(QTest::qWaitFor([&] { return playback.fadeFactor() >= 1.0f; }, 5000));
  ASSERT_TRUE(blocks(3));  // its first seconds
  g_soundThread = SoundThreadId();
  ASSERT_NE(g_soundThread.load(), 0) << "no thread named sonaveil-sound";
  g_counting = true;

  // Setting changes, each heard for a few blocks: levels, the tone, a noise on and off.
  setting.setNoiseLevel(2, Ear::Left, 0.1f);
  ASSERT_TRUE(blocks(2));
  setting.setToneValue(Ear::Right, Field::TinnFreq, 1500.0f);
  setting.setNoiseOn(5, Ear::Right, true);
  ASSERT_TRUE(blocks(2));
  setting.setNoiseOn(5, Ear::Right, false);
  // The notch: on, moved block after block, off.
  setting.setNotch(true);
  ASSERT_TRUE(blocks(3));
  for (int i = 0; i < 4; ++i) {
    setting.setToneValue(Ear::Left, Field::TinnFreq, 2000.0f + 300.0f * static_cast<float>(i));
    ASSERT_TRUE(blocks(1));
  }
  setting.setNotch(false);
  ASSERT_TRUE(blocks(3));
  // A guided match's tones, then the mix back under its last one.
  auto tone = std::make_shared<MatchTone>(Ear::Left);
  tone->steady(1000.0, 0.2f);
  ASSERT_TRUE(playback.beginMatch(tone));
  ASSERT_TRUE(blocks(2));
  tone->pair(1000.0, 1200.0, 0.2f);
  ASSERT_TRUE(blocks(4));
  playback.endMatch();
  ASSERT_TRUE(blocks(3));
  // Ever new joins its first takes as they come (none needs to be ready for the blocks to go on).
  setting.setEverNew(true);
  ASSERT_TRUE(blocks(4));
  g_counting = false;

  std::string where;
  for (int i = 0; i < g_firstDepth; ++i) {
    void* c = g_first[static_cast<std::size_t>(i)];
    Dl_info info{};
    if (!c || !dladdr(c, &info)) continue;
    int status = 0;
    char* name = info.dli_sname ? abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status) : nullptr;
    where += std::string("\n  ") +
             (name             ? name
              : info.dli_sname ? info.dli_sname
                               : "?") +
             " in " + (info.dli_fname ? info.dli_fname : "?");
    std::free(name);
  }
  EXPECT_EQ(g_allocations.load(), 0) << "allocations on the sound's thread; the first asked for in" << where;
  form.reset();
}

}  // namespace
}  // namespace sv
