#include "app/form1.h"
#include "tests/support/game_fixture.h"

#include <benchmark/benchmark.h>

namespace {

// The window's construction: the stored layout and FormCreate with its 4,050
// cells and 90 labels.
void BM_CreateWindow(benchmark::State& state)
{
    for (auto _ : state) {
        resetModuleState();
        TForm1 form;
        benchmark::DoNotOptimize(form.GroupBox3);
    }
}
BENCHMARK(BM_CreateWindow)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
