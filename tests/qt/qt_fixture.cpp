/*
 * Puts up the game's window for each test, drives it with synthetic mouse input and records what
 * gets painted. SetUp builds the form, realises it as a widget tree and waits until it is exposed;
 * the input helpers then map a container's points into that window. Tests call settle() around a
 * change so that a PaintRecorder sees only the paints that change caused. TearDown drops the form
 * while the desktop is still set, then resets the shared application and module state for the next
 * test.
 */
#include "tests/qt/qt_fixture.h"

#include "runtime/random.h"
#include "tests/support/game_fixture.h"
#include "ui/application.h"
#include "ui/qt/form_peer.h"
#include "ui/qt/menu_peer.h"
#include "ui/qt/realise.h"

#include <QApplication>
#include <QPaintEvent>
#include <QTest>
#include <QTimer>

namespace qt_testing {

void QtWindowTest::SetUp()
{
    resetModuleState();
    ui::Application& app = ui::Application::instance();
    app.resetForTesting();
    app.setDesktop(&qtTestDesktop());
    form = std::make_unique<TForm1>();
    app.setMainForm(form.get());
    window = ui::qt::realise(*form);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    settle();
}

void QtWindowTest::TearDown()
{
    ui::Application& app = ui::Application::instance();
    form.reset();
    window = nullptr;
    app.resetForTesting();
    app.setDesktop(nullptr);
    runtime::random::setClockForTesting({});
    resetModuleState();
    settle();
}

QWidget* QtWindowTest::widget(const ui::Control& control) const
{
    QWidget* w = ui::qt::widgetOf(control);
    EXPECT_NE(w, nullptr) << control.name();
    return w;
}

QPoint QtWindowTest::inWindow(const ui::Control& container, QPoint p) const
{
    return widget(container)->mapTo(window, p);
}

void QtWindowTest::mousePress(
    const ui::Control& container, QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // Sent to the native window, not to a widget, so Qt itself picks the receiver under the point,
    // disabled widgets and overlaps included.
    QTest::mousePress(window->windowHandle(), button, modifiers, inWindow(container, p));
}

void QtWindowTest::mouseRelease(const ui::Control& container, QPoint p, Qt::MouseButton button)
{
    QTest::mouseRelease(window->windowHandle(), button, Qt::NoModifier, inWindow(container, p));
}

void QtWindowTest::settle()
{
    // Handling one event may post others, so a single pass could leave repaints pending.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Returns at once, so call it before the action that opens the dialog: the timer fires inside the
// dialog's own event loop.
void whenModal(std::function<void(QWidget*)> act)
{
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // Stopped before act runs, as act may spin the event loop and would otherwise be entered
        // again.
        poll->stop();
        poll->deleteLater();
        act(modal);
        // Whatever is still open a while later was not meant to be. The
        // timer dies with the dialog.
        QTimer::singleShot(5000, modal, [modal] {
            ADD_FAILURE() << "a dialog stayed open: " << modal->windowTitle().toStdString();
            for (int i = 0; i < 5; ++i)
                if (QWidget* open = QApplication::activeModalWidget())
                    open->close();
        });
    });
    poll->start();
}

QRect toQRect(const ui::Rect& r)
{
    return QRect(r.left, r.top, r.width, r.height);
}

PaintRecorder::PaintRecorder(QWidget* window)
    : window_(window)
{
    qApp->installEventFilter(this);
}

PaintRecorder::~PaintRecorder()
{
    qApp->removeEventFilter(this);
}

bool PaintRecorder::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::Paint && o->isWidgetType()) {
        auto* w = static_cast<QWidget*>(o);
        // The filter sits on the application and sees other windows too. Repeated paints of a
        // widget merge into one region.
        if (w->window() == window_)
            painted[w] += static_cast<QPaintEvent*>(e)->region();
    }
    // False lets the event go on, so the widget still paints.
    return false;
}

std::vector<const ui::Control*> allControls(const ui::Control& root)
{
    std::vector<const ui::Control*> all { &root };
    // Goes by index because the vector grows, and may reallocate, during the walk.
    for (std::size_t i = 0; i < all.size(); ++i)
        for (const ui::Control* child : all[i]->children())
            all.push_back(child);
    return all;
}

QWidget* clientWidgetOf(const ui::Form& form)
{
    auto* peer = dynamic_cast<ui::qt::FormPeer*>(form.peer());
    return peer ? peer->clientWidget() : nullptr;
}

QAction* actionOf(const ui::MenuItem& item)
{
    auto* peer = dynamic_cast<ui::qt::MenuItemPeer*>(item.peer());
    return peer ? peer->action() : nullptr;
}

} // namespace qt_testing
