#include "core/SoundSlots.h"

#include <new>
#include <stdexcept>

namespace sv {

bool SoundSlot::reserve(int32_t count) {
  clear();
  if (count < 0) return false;
  try {
    samples.assign(2 * static_cast<std::size_t>(count), 0);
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
