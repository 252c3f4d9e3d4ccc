#include "sounds/Takes.h"

#include "sounds/Master.h"
#include "sounds/Scenes.h"

namespace sv {

namespace {

const gen::SceneModel* ModelOf(int scene) {
  if (scene >= 0 && scene < gen::kNoiseModels) return &gen::NoiseModels()[static_cast<std::size_t>(scene)];
  if (scene >= 100 && scene < 100 + gen::kNatureModels)
    return &gen::NatureModels()[static_cast<std::size_t>(scene - 100)];
  return nullptr;
}

}  // namespace

int32_t JoinGrid(int scene) {
  const gen::SceneModel* model = ModelOf(scene);
  return model && model->joinGrid > 0 ? static_cast<int32_t>(gen::frames(model->joinGrid)) : 1;
}

std::unique_ptr<Take> MakeTake(int scene, uint32_t number, uint64_t salt, const std::atomic<bool>* stop) {
  const gen::SceneModel* model = ModelOf(scene);
  if (!model) return nullptr;
  // A seed of its own for every take: far from the library's and from every other take's.
  gen::Rng seeds(model->seed ^ (uint64_t{number} << 32) ^ (salt * 0x9E3779B97F4A7C15ull));
  const uint64_t seed = seeds.next();
  // Made the cheap way: the library's recording keeps the arithmetic it was made with.
  const gen::QuickArithmetic quick(stop);
  auto take = std::make_unique<Take>();
  try {
    take->samples = gen::Master((model->take ? model->take : model->make)(seed), seed);
  } catch (const gen::Stopped&) {
    return nullptr;
  }
  take->frames = static_cast<int32_t>(take->samples.size() / 2);
  take->joinAt = JoinPoint(take->frames, seeds.uniform(), JoinGrid(scene));
  take->scene = scene;
  take->number = number;
  return take;
}

Take* TakesAtOnce::ready(int, int scene, uint32_t number) { return MakeTake(scene, number, 0).release(); }

}  // namespace sv
