#pragma once

#include <cstdio>
#include <string_view>

#include "core/Meldungen.h"

namespace sv {

// Messages of a program without a window: one line each on stderr.
class StderrMeldungen : public Meldungen {
 public:
  void zeigen(std::string_view text) override {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  }
};

}  // namespace sv
