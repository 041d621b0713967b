// The Qt back end's tests run on Qt's offscreen screen. The platform must be
// chosen before the application object exists, and ctest lists the tests by
// running this program before any ENVIRONMENT property applies. The user's
// configuration folder is a fresh one of the run's, so that a settings file
// written by anything in the tests would show there, and not in the home of
// whoever runs them.
#include "tests/qt/qt_fixture.h"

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

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    configHome = std::make_unique<QTemporaryDir>();
    if (!configHome->isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome->path()));
    if (argc > 1 && qstrcmp(argv[1], "--render-scaled") == 0)
        return renderScaledWindow(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    previousHandler = qInstallMessageHandler(quietHandler);
    savedArgc = argc;
    desktop = std::make_unique<ui::qt::QtDesktop>(savedArgc, argv);
    const int result = RUN_ALL_TESTS();
    desktop.reset();
    configHome.reset();
    return result;
}
