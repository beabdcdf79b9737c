// Reading a JSON object of many members and looking every one of them up: the cost a large
// settings or content file puts on start-up (at most 65,536 members an object).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Value.h"

namespace {

std::string objectText(int members) {
    std::string text = "{";
    for (int i = 0; i < members; ++i) {
        text += (i ? ",\"key" : "\"key") + std::to_string(i) + "\":" + std::to_string(i);
    }
    return text + "}";
}

void BM_ReadAndLookUpLargeObject(benchmark::State& state) {
    const int members = static_cast<int>(state.range(0));
    const std::string text = objectText(members);
    std::string error;
    for (auto _ : state) {
        cloudhop::Value v;
        if (!cloudhop::json::parse(text, v, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        int64_t sum = 0;
        for (int i = 0; i < members; ++i) { sum += v.find("key" + std::to_string(i))->asInt(); }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * members);
}
BENCHMARK(BM_ReadAndLookUpLargeObject)->Arg(1000)->Arg(65536)->Unit(benchmark::kMillisecond);

}  // namespace
