/*
 * Checks three rules of the controls: a peer hears of a property only when its value really
 * changes, a press goes to the topmost child able to take it, and an exception from a handler ends
 * as an error message on the desktop. The controls are built without a real window; a recording
 * peer and a headless desktop collect what would otherwise be shown.
 */
#include "runtime/error.h"
#include "ui/application.h"
#include "ui/button.h"
#include "ui/form.h"
#include "ui/group_box.h"
#include "ui/headless_desktop.h"
#include "ui/input.h"
#include "ui/label.h"
#include "ui/shape.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// Records into vectors held by the test, because the peer itself is moved into the control and is
// then out of the test's reach.
struct RecordingPeer : ui::ControlPeer {
    std::vector<ui::Property>* own;
    std::vector<std::pair<const ui::Control*, ui::Property>>* children;
    void changed(ui::Property p) override { own->push_back(p); }
    void childChanged(ui::Control& c, ui::Property p) override { children->push_back({ &c, p }); }
};

TEST(Control, ChangesReachThePeerOnlyWhenAValueChanges)
{
    ui::Form form;
    auto* box = form.make<ui::GroupBox>(&form);
    std::vector<ui::Property> own;
    std::vector<std::pair<const ui::Control*, ui::Property>> children;
    auto peer = std::make_unique<RecordingPeer>();
    peer->own = &own;
    peer->children = &children;
    box->setPeer(std::move(peer));

    box->setCaption("Spielfeld");
    box->setCaption("Spielfeld");
    box->setEnabled(false);
    EXPECT_EQ(own, (std::vector { ui::Property::Caption, ui::Property::Enabled }));

    // A painted child reports to its parent's peer.
    auto* cell = form.make<ui::Shape>(box);
    // Drops whatever was reported while the cell was being made, so that only the calls below
    // count.
    children.clear();
    cell->setBrushColor(ui::clGreen);
    cell->setBrushColor(ui::clGreen);
    cell->hide();
    // Three calls give two reports, as the repeated green changes nothing. ASSERT ends the test on
    // another count, since the indexing below needs both entries.
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0],
        std::make_pair(static_cast<const ui::Control*>(cell), ui::Property::BrushColor));
    EXPECT_EQ(children[1].second, ui::Property::Visible);
}

TEST(Control, TopmostEnabledVisibleGraphicChildTakesThePress)
{
    ui::Form form;
    auto* box = form.make<ui::GroupBox>(&form);
    auto* below = form.make<ui::Shape>(box);
    auto* above = form.make<ui::Shape>(box);
    below->setBounds({ 0, 0, 10, 10 });
    above->setBounds({ 0, 0, 10, 10 });
    // Both shapes cover the same area, and the one made later lies on top.
    EXPECT_EQ(box->graphicChildAt(5, 5), above);
    above->setEnabled(false);
    EXPECT_EQ(box->graphicChildAt(5, 5), below);
    below->hide();
    EXPECT_EQ(box->graphicChildAt(5, 5), nullptr);
    EXPECT_EQ(box->graphicChildAt(10, 5), nullptr); // right edge is outside
}

TEST(Application, ErrorsEscapingAHandlerAreShownWithAFullStop)
{
    ui::HeadlessDesktop desktop;
    ui::Application& app = ui::Application::instance();
    app.setDesktop(&desktop);
    ui::Form form;
    auto* button = form.make<ui::Button>(&form);
    int runs = 0;
    button->onClick = [&](ui::Control*) {
        ++runs;
        throw runtime::ConvertError("'x' ist kein gültiger Integerwert");
    };
    // The click counts as delivered although its handler throws: the exception is caught on the
    // way and does not reach the test.
    EXPECT_TRUE(ui::sendClick(*button));
    // A full stop is added only where the message has none, so this text is shown unchanged.
    app.guard([] { throw runtime::Error("Schon mit Punkt."); });
    EXPECT_EQ(desktop.errors,
        (std::vector<std::string> { "'x' ist kein gültiger Integerwert.", "Schon mit Punkt." }));

    button->setEnabled(false);
    EXPECT_FALSE(ui::sendClick(*button));
    button->setEnabled(true);
    // The button itself is enabled again, so the form alone stops this click. runs stays at 1
    // because neither refused click reached the handler.
    form.setEnabled(false); // a disabled container passes nothing on
    EXPECT_FALSE(ui::sendClick(*button));
    EXPECT_EQ(runs, 1);
    app.setDesktop(nullptr);
}

} // namespace
