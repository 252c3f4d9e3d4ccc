#pragma once

#include <array>

namespace sv {

// Paul Kellet's refined pink filter: white noise in, -3 dB per octave out (within 0.05 dB from
// 9 Hz to the top at 44.1 kHz). Six one-pole sections and a one-sample term.
struct PinkFilter {
  std::array<double, 7> b{};
  double operator()(double white) {
    b[0] = 0.99886 * b[0] + white * 0.0555179;
    b[1] = 0.99332 * b[1] + white * 0.0750759;
    b[2] = 0.96900 * b[2] + white * 0.1538520;
    b[3] = 0.86650 * b[3] + white * 0.3104856;
    b[4] = 0.55000 * b[4] + white * 0.5329522;
    b[5] = -0.7616 * b[5] - white * 0.0168980;
    const double pink = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + white * 0.5362;
    b[6] = white * 0.115926;
    return pink;
  }
};

}  // namespace sv
