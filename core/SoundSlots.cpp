#include "core/SoundSlots.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

#include <new>
#include <stdexcept>

namespace sv {

namespace {

// Sounds are megabytes: in pages of 2 MiB the kernel maps them with a few hundred faults
// instead of one per 4 KiB (ten thousand for the noises), which costs much on a virtual machine.
// Only a wish: without transparent huge pages nothing changes.
void AskForLargePages(void* data, std::size_t bytes) {
  constexpr std::uintptr_t kLarge = std::uintptr_t{2} << 20;
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kLarge - 1) & ~(kLarge - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kLarge - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace

bool SoundSlot::reserve(int32_t count) {
  frames = 0;
  const auto words = 2 * static_cast<std::size_t>(std::max(count, 0));
  // A sound that fits in the memory of the one before takes it over (no fresh pages to map);
  // otherwise that memory goes first, so a larger sound has all there is.
  if (count < 0 || words > samples.capacity() || words < samples.capacity() / 2) samples = {};
  if (count < 0) return false;
  try {
    if (words > samples.capacity()) {
      samples.reserve(words);
      AskForLargePages(samples.data(), words * sizeof(int16_t));
    }
    samples.assign(words, 0);
  } catch (const std::bad_alloc&) {
    samples = {};
    return false;
  } catch (const std::length_error&) {
    samples = {};
    return false;
  }
  frames = count;
  return true;
}

}  // namespace sv
