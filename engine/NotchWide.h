// Up to four notch filters in the four lanes of one AVX register, for processors that have it:
// three or four filters for the time of two. The arithmetic is the notch's own, operation for
// operation (no fused multiply-add), so each lane's output is what the filter alone makes.
#pragma once

namespace sv::notchwide {

inline constexpr int kSections = 8;

// One filter's run: its sections (b0, b1, b2, a1, a2 each), its states (z0, z1 each), every
// `stride`-th value of `in` filtered into `out`.
struct Lane {
  const double* sections;
  double* states;
  const float* in;
  int stride;
  double* out;
};

// Whether this processor has AVX (and the program was built with the wide path).
bool Available();
// Runs three or four lanes over n samples each; states small enough to be denormal become 0.
void Run(const Lane* lanes, int count, int n, double denormalFloor);

}  // namespace sv::notchwide
