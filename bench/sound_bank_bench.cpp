#include <benchmark/benchmark.h>

#include "content/sounds/SoundBank.h"

namespace cueless {
namespace {

// The whole start-up cost of the game's sound: every clip, the music included.
void BM_BuildSoundBank(benchmark::State& state) {
  for (auto _ : state) {
    SoundBank bank;
    benchmark::DoNotOptimize(bank.get("menuMusic").samples.data());
  }
}
BENCHMARK(BM_BuildSoundBank)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cueless
