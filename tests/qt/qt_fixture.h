#pragma once

#include "app/form1.h"
#include "ui/qt/qt_desktop.h"

#include <QAction>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

// The one desktop of the test program, made in its main().
ui::qt::QtDesktop& qtTestDesktop();
// The run's own, at first empty, $XDG_CONFIG_HOME.
QString qtTestConfigHome();
// The child run behind "--render-scaled SCALE FOLDER": shows the window on a
// desktop scaled by SCALE and saves it and its board as pictures in FOLDER.
int renderScaledWindow(int& argc, char** argv);

namespace qt_testing {

// The game's window realised on the Qt desktop and shown offscreen, as the
// program has it right after start-up.
class QtWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QWidget* widget(const ui::Control& control) const;
    // A point of a container's client area in the window's coordinates.
    QPoint inWindow(const ui::Control& container, QPoint p) const;
    // A press (and release) as the mouse gives it, through the window.
    void mousePress(const ui::Control& container, QPoint p, Qt::MouseButton button = Qt::LeftButton,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void mouseRelease(
        const ui::Control& container, QPoint p, Qt::MouseButton button = Qt::LeftButton);
    // Lets pending repaints and posted events run.
    static void settle();

    std::unique_ptr<TForm1> form;
    QWidget* window = nullptr;
};

// Runs `act` on the modal dialog as soon as one is up. A dialog still open
// a few seconds after that is closed and the test fails, so a test never
// hangs on a box it did not expect.
void whenModal(std::function<void(QWidget*)> act);

QRect toQRect(const ui::Rect& r);

// The area below a form's menu bar that holds its controls.
QWidget* clientWidgetOf(const ui::Form& form);
// The action of a menu command; for a menu title, the action of its menu.
QAction* actionOf(const ui::MenuItem& item);

// Records every paint of every widget in the window while it lives.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* window);
    ~PaintRecorder() override;

    std::map<QWidget*, QRegion> painted;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* window_;
};

// The control and everything inside it, parents before children.
std::vector<const ui::Control*> allControls(const ui::Control& root);

} // namespace qt_testing
