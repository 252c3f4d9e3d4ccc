#include "engine/NotchWide.h"

// Compiled with AVX on x86-64 (engine/CMakeLists.txt); only Run's lanes use it, and only once
// Available() said so. Nothing from a shared header is used here, so no inline function made
// with AVX can stand in for another translation unit's copy.
#if defined(__x86_64__) && defined(__AVX__)
#define SV_NOTCH_WIDE 1
#endif

namespace sv::notchwide {

#ifdef SV_NOTCH_WIDE

namespace {

using Quad = double __attribute__((vector_size(32)));

}  // namespace

bool Available() { return __builtin_cpu_supports("avx"); }

void Run(const Lane* lanes, int count, int n, double denormalFloor) {
  const Lane* lane[4] = {&lanes[0], &lanes[1], &lanes[2], &lanes[count > 3 ? 3 : 2]};
  Quad b0[kSections], b1[kSections], b2[kSections], a1[kSections], a2[kSections], z0[kSections], z1[kSections];
  for (int s = 0; s < kSections; ++s)
    for (int i = 0; i < 4; ++i) {
      const double* c = lane[i]->sections + 5 * s;
      b0[s][i] = c[0], b1[s][i] = c[1], b2[s][i] = c[2], a1[s][i] = c[3], a2[s][i] = c[4];
      z0[s][i] = lane[i]->states[2 * s], z1[s][i] = lane[i]->states[2 * s + 1];
    }
  const float *in0 = lane[0]->in, *in1 = lane[1]->in, *in2 = lane[2]->in, *in3 = lane[3]->in;
  const long st0 = lane[0]->stride, st1 = lane[1]->stride, st2 = lane[2]->stride, st3 = lane[3]->stride;
  double *out0 = lane[0]->out, *out1 = lane[1]->out, *out2 = lane[2]->out, *out3 = lane[3]->out;
  for (long k = 0; k < n; ++k) {
    Quad x = {in0[k * st0], in1[k * st1], in2[k * st2], in3[k * st3]};
#pragma GCC unroll 8
    for (int s = 0; s < kSections; ++s) {
      const Quad y = b0[s] * x + z0[s];
      z0[s] = (b1[s] * x + z1[s]) - a1[s] * y;
      z1[s] = b2[s] * x - a2[s] * y;
      x = y;
    }
    out3[k] = x[3];  // a fourth lane that repeats the third writes the same values
    out2[k] = x[2];
    out1[k] = x[1];
    out0[k] = x[0];
  }
  for (int i = 3; i >= 0; --i)
    for (int s = 0; s < kSections; ++s) {
      const double from[2] = {z0[s][i], z1[s][i]};
      for (int j = 0; j < 2; ++j)
        lane[i]->states[2 * s + j] = (from[j] < denormalFloor && from[j] > -denormalFloor) ? 0.0 : from[j];
    }
}

#else

bool Available() { return false; }
void Run(const Lane*, int, int, double) {}

#endif

}  // namespace sv::notchwide
