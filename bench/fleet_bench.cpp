#include "app/form1.h"
#include "runtime/random.h"
#include "tests/support/game_fixture.h"
#include "ui/application.h"
#include "ui/headless_desktop.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>

namespace {

// A whole "Spiel starten" on a reset headless window: reseeding, the phase
// change and ten ships placed on an empty fleet grid. A new clock value each
// time, so that every start places a different fleet.
void BM_GameStart(benchmark::State& state)
{
    ui::HeadlessDesktop desktop;
    resetModuleState();
    ui::Application::instance().setDesktop(&desktop);
    auto form = std::make_unique<TForm1>();

    std::uint64_t clock = 0;
    runtime::random::setClockForTesting([&clock] { return clock; });
    for (auto _ : state) {
        state.PauseTiming();
        form->Button2Click(form->Button2);
        ++clock;
        state.ResumeTiming();
        form->Button1Click(form->Button1);
    }

    runtime::random::setClockForTesting({});
    form.reset();
    ui::Application::instance().setDesktop(nullptr);
    resetModuleState();
}
BENCHMARK(BM_GameStart)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace
