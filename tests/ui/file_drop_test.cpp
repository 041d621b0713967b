/*
 * Checks which button of a form receives dropped files: a speed button with the open-folder glyph,
 * as long as it and its container are enabled and it is visible, and otherwise none.
 */
#include "ui/file_drop.h"
#include "ui/form.h"
#include "ui/group_box.h"
#include "ui/speed_button.h"

#include <gtest/gtest.h>

namespace {

TEST(FileDropTest, GoesToTheReachableButtonThatOpensFiles)
{
    ui::Form form;
    auto* box = form.make<ui::GroupBox>(&form);
    auto* save = form.make<ui::SpeedButton>(box);
    save->setGlyph(ui::Glyph::SaveDisk);
    // A button with another glyph does not serve as a substitute.
    EXPECT_EQ(ui::fileDropTarget(form), nullptr);
    auto* open = form.make<ui::SpeedButton>(box);
    open->setGlyph(ui::Glyph::OpenFolder);
    EXPECT_EQ(ui::fileDropTarget(form), open);
    // Not while input cannot reach it, itself or through its container.
    box->setEnabled(false);
    EXPECT_EQ(ui::fileDropTarget(form), nullptr);
    box->setEnabled(true);
    open->setVisible(false);
    EXPECT_EQ(ui::fileDropTarget(form), nullptr);
}

} // namespace
