#include "sounds/Takes.h"

#include "sounds/Master.h"
#include "sounds/Scenes.h"

namespace sv {

std::unique_ptr<Take> MakeTake(int scene, uint32_t number, uint64_t salt) {
  const gen::SceneModel* model = nullptr;
  if (scene >= 0 && scene < gen::kNoiseModels) model = &gen::NoiseModels()[static_cast<std::size_t>(scene)];
  if (scene >= 100 && scene < 100 + gen::kNatureModels)
    model = &gen::NatureModels()[static_cast<std::size_t>(scene - 100)];
  if (!model) return nullptr;
  // A seed of its own for every take: far from the library's and from every other take's.
  gen::Rng seeds(model->seed ^ (uint64_t{number} << 32) ^ (salt * 0x9E3779B97F4A7C15ull));
  const uint64_t seed = seeds.next();
  auto take = std::make_unique<Take>();
  take->samples = gen::Master(model->make(seed), seed);
  take->frames = static_cast<int32_t>(take->samples.size() / 2);
  take->joinAt = JoinPoint(take->frames, seeds.uniform());
  take->scene = scene;
  take->number = number;
  return take;
}

Take* TakesAtOnce::ready(int, int scene, uint32_t number) { return MakeTake(scene, number, 0).release(); }

}  // namespace sv
