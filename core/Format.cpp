#include "core/Format.h"

#include <locale.h>
#include <clocale>
#include <cstdarg>
#include <cstdio>

namespace sv {

namespace {

// The "C" locale, made once; uselocale switches only this thread, for one call.
locale_t cLocale() {
  static const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

}  // namespace

std::string FormatC(const char* format, ...) {
  const locale_t previous = ::uselocale(cLocale());
  char buf[128];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  std::string out;
  if (n >= 0 && static_cast<std::size_t>(n) < sizeof buf) {
    out.assign(buf, static_cast<std::size_t>(n));
  } else if (n > 0) {
    out.resize(static_cast<std::size_t>(n) + 1);
    va_start(args, format);
    std::vsnprintf(out.data(), out.size(), format, args);
    va_end(args);
    out.resize(static_cast<std::size_t>(n));
  }
  ::uselocale(previous);
  return out;
}

}  // namespace sv
