#pragma once

#include "app/form1.h"
#include "app/module_state.h"
#include "ui/headless_desktop.h"
#include "ui/mouse.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>

namespace testing_support {

// A fresh window on a headless desktop, as the program has it right after
// start-up, with the random generator's clock fixed.
class GameFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // "Spiel starten" with the generator seeded by the given clock value.
    void startGame(std::uint64_t clock = 1);
    // A press as the player gives it, at the centre of cell k.
    bool press(int k, ui::MouseButton button = ui::MouseButton::Left);

    ui::HeadlessDesktop desktop;
    std::unique_ptr<TForm1> form;
};

} // namespace testing_support
