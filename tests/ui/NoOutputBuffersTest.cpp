// When the two output buffers cannot be had at start, the window still works for everything
// but playback: the message says so, and the keyboard still adjusts the tone pages.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <new>

#include "playback/OutputStream.h"
#include "tests/ui/FakeWindow.h"
#include "tests/ui/WindowDriver.h"
#include "ui/MainWindow.h"

namespace {
// While armed, a request for one of the output stream's blocks (one block's size, on cache lines of
// its own) fails as a full memory would; other buffers of that size (the notch's) are still had.
bool g_failBlocks = false;
}  // namespace

void* operator new(std::size_t size) {
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t align) {
  if (g_failBlocks && size == sizeof(sv::OutBlock) && align == std::align_val_t{64}) throw std::bad_alloc();
  void* p = nullptr;
  if (posix_memalign(&p, std::max(static_cast<std::size_t>(align), sizeof(void*)), size ? size : 1) == 0) return p;
  throw std::bad_alloc();
}
// The library's no-throw form (temporary buffers of std::stable_sort) from the same heap.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace sv {
namespace {

TEST(NoOutputBuffers, TheMessageThenTheKeyPreviewStillAdjustsTheTone) {
  g_failBlocks = true;
  test::FakeWindow w([](TEinstellung& e) { e.TinnFreqL = 1000.0f; });
  g_failBlocks = false;
  ASSERT_FALSE(w.messages.texts.empty());
  EXPECT_EQ(w.messages.texts.back(), text::kOutputBuffers);
  EXPECT_EQ(w.form->playback(), nullptr);
  w.form->show();
  w.form->PageControl1()->setCurrentIndex(2);
  QTest::keyClick(w.form->PageControl1(), Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(w.form->session().einstellung.TinnFreqL, static_cast<float>(1000.0L * 1.0025L));
}

}  // namespace
}  // namespace sv
