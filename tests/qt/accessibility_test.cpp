// What Qt hands AT-SPI of the game's window against the accessibility
// model: Qt's own widgets say their roles and states themselves, so a
// difference between the two shows here before a screen reader hears it.
#include "tests/qt/qt_fixture.h"
#include "ui/accessibility.h"
#include "ui/qt/accessibility.h"
#include "ui/qt/style.h"

#include <QAccessible>
#include <string>
#include <vector>

using qt_testing::QtWindowTest;

namespace {

// Walks the form's controls and holds each one's Qt accessible interface against the
// ui::AccessibleNode built from the same control. One test compares role, name, description and
// chosen states control by control; the other compares each container's list of children. Both
// convert the model's side with the ui::qt helpers, so the comparison is made in Qt's own terms.
class AccessibilityTest : public QtWindowTest {
protected:
    // The interface of a seen control: its widget's, or for a label the one
    // its container hands out.
    QAccessibleInterface* interfaceOf(const ui::Control& c) const
    {
        if (!c.isGraphic())
            return QAccessible::queryAccessibleInterface(widget(c));
        // A graphic control is reached through its parent. For the form that means the client
        // widget, which holds the form's controls, not the window itself.
        QAccessibleInterface* container = QAccessible::queryAccessibleInterface(
            c.parent() == form.get() ? qt_testing::clientWidgetOf(*form) : widget(*c.parent()));
        // The position in the model's list serves as Qt's child index: a label third in kids is
        // fetched with child(2). This holds only while both sides keep the same order, which the
        // second test checks.
        const std::vector<ui::AccessibleNode> kids = ui::AccessibleNode(*c.parent()).children();
        for (std::size_t i = 0; i < kids.size(); ++i)
            if (kids[i].control() == &c)
                return container->child(int(i));
        return nullptr;
    }
};

TEST_F(AccessibilityTest, EveryControlReadsAsTheModelSays)
{
    int compared = 0;
    for (const ui::Control* c : qt_testing::allControls(*form)) {
        const ui::AccessibleNode node(*c);
        // The window and its menus are Qt's own objects, of another shape.
        if (!ui::accessibleSeen(*c) || c == form.get() || c->kind() == ui::ControlKind::MainMenu
            || c->kind() == ui::ControlKind::MenuItem)
            continue;
        const std::string what = c->name();
        QAccessibleInterface* iface = interfaceOf(*c);
        // Stops the test here, since the lines below dereference the interface; interfaceOf gives
        // null for a label its parent's node doesn't list.
        ASSERT_NE(iface, nullptr) << what;
        EXPECT_EQ(iface->role(), ui::qt::toQtRole(node)) << what;
        EXPECT_EQ(iface->text(QAccessible::Name), ui::qt::toQString(node.name())) << what;
        EXPECT_EQ(iface->text(QAccessible::Description), ui::qt::toQString(node.description()))
            << what;
        // Flags are compared one at a time, so a difference in any other state Qt reports doesn't
        // fail the test.
        const QAccessible::State got = iface->state();
        const QAccessible::State want = ui::qt::toQtState(node);
        EXPECT_EQ(got.disabled, want.disabled) << what;
        EXPECT_EQ(got.invisible, want.invisible) << what;
        EXPECT_EQ(got.focusable, want.focusable) << what;
        if (node.role() == ui::AccessibleRole::TextField
            || node.role() == ui::AccessibleRole::MultiLineText) {
            EXPECT_EQ(got.readOnly, want.readOnly) << what;
        }
        if (node.role() == ui::AccessibleRole::TextField) {
            QAccessibleTextInterface* t = iface->textInterface();
            EXPECT_EQ(t->text(0, t->characterCount()), ui::qt::toQString(node.value())) << what;
        }
        ++compared;
    }
    // Without this floor the test would pass even if the filter above skipped every control.
    EXPECT_GT(compared, 20) << "the window's controls were found";
}

TEST_F(AccessibilityTest, ContainersHoldTheModelsChildrenInItsOrder)
{
    for (const ui::Control* c : qt_testing::allControls(*form)) {
        if (c->isGraphic() || c->cellGrid() || !ui::accessibleSeen(*c) || c->children().empty()
            || c->kind() == ui::ControlKind::MainMenu || c->kind() == ui::ControlKind::MenuItem)
            continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(
            c == form.get() ? qt_testing::clientWidgetOf(*form) : widget(*c));
        ASSERT_NE(iface, nullptr) << c->name();
        std::vector<QString> want;
        // Each child becomes one string of name and role number, so a single vector comparison
        // covers count, order, names and roles.
        for (const ui::AccessibleNode& n : ui::AccessibleNode(*c).children())
            if (n.role() != ui::AccessibleRole::MenuBar) // Qt's window holds it
                want.push_back(
                    ui::qt::toQString(n.name()) + " " + QString::number(ui::qt::toQtRole(n)));
        std::vector<QString> got;
        for (int i = 0; i < iface->childCount(); ++i) {
            got.push_back(iface->child(i)->text(QAccessible::Name) + " "
                + QString::number(iface->child(i)->role()));
            // The way back must agree too: the child fetched at i has to report i as its index.
            EXPECT_EQ(iface->indexOfChild(iface->child(i)), i) << c->name();
        }
        EXPECT_EQ(got, want) << c->name();
    }
}

} // namespace
