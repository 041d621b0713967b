// The Qt back end's tests run on Qt's offscreen screen. The platform must be
// chosen before the application object exists, and ctest lists the tests by
// running this program before any ENVIRONMENT property applies. The user's
// configuration folder is a fresh one of the run's, so that a settings file
// written by anything in the tests would show there, and not in the home of
// whoever runs them. The offscreen screen is a large one, so that the window
// fits at the layout's own size even on a desktop scaled by 2; a window made
// smaller to fit a small screen is tested on purpose.
#include "app/desktop_texts.h"
#include "board/colors.h"
#include "tests/qt/qt_fixture.h"
#include "ui/application.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <gtest/gtest.h>
#include <memory>

namespace {

int savedArgc = 0;
std::unique_ptr<QTemporaryDir> configHome;
std::unique_ptr<ui::qt::QtDesktop> desktop;
QtMessageHandler previousHandler = nullptr;

// The offscreen screen's and the sandbox's chatter, not ours to fix.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("does not support propagateSizeHints"))
        || message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    previousHandler(type, context, message);
}

} // namespace

ui::qt::QtDesktop& qtTestDesktop()
{
    return *desktop;
}

QString qtTestConfigHome()
{
    return configHome->path();
}

// A screen of 3840 x 2400 pixels at 96 dpi, and right of it a laptop's of
// 1366 x 768 at twice the scale, on which the window must shrink to fit.
bool useLargeOffscreenScreen(const QString& folder)
{
    const QString path = folder + QStringLiteral("/offscreen.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(R"({"screens": [{"name": "large", "x": 0, "y": 0, "width": 3840,
        "height": 2400, "logicalDpi": 96, "logicalBpi": 96, "dpr": 1},
        {"name": "laptop", "x": 3840, "y": 0, "width": 1366, "height": 768,
        "logicalDpi": 96, "logicalBpi": 96, "dpr": 2}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(path));
    return true;
}

int main(int argc, char** argv)
{
    configHome = std::make_unique<QTemporaryDir>();
    if (!configHome->isValid())
        return 1;
    // The screen's description lies beside the configuration folder, not in
    // it: that folder must stay empty.
    static QTemporaryDir screenDir;
    if (!screenDir.isValid() || !useLargeOffscreenScreen(screenDir.path()))
        return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome->path()));
    // The program's own texts, as its entry hands them over.
    ui::Application::instance().setTexts(germanDesktopTexts());
    if (argc > 1 && qstrcmp(argv[1], "--render-scaled") == 0)
        return renderScaledWindow(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    previousHandler = qInstallMessageHandler(quietHandler);
    savedArgc = argc;
    desktop = std::make_unique<ui::qt::QtDesktop>(savedArgc, argv);
    // The colours the game's window hands the desktop, for the tests that
    // resolve them before or without one.
    ui::Application::instance().setHighlightUnlike(
        { board::kShotColors.begin(), board::kShotColors.end() }, board::kUnshotInstead);
    ui::Application::instance().pinSystemColor(
        ui::SystemColor::WindowFrame, board::kSettledHitGray);
    const int result = RUN_ALL_TESTS();
    desktop.reset();
    configHome.reset();
    return result;
}
