#include "ui/qt/qt_desktop.h"

#include "ui/application.h"
#include "ui/desktop_texts.h"
#include "ui/form.h"
#include "ui/qt/accessibility.h"
#include "ui/qt/file_details.h"
#include "ui/qt/name_only_icon_provider.h"
#include "ui/qt/realise.h"
#include "ui/qt/style.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTranslator>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>
#include <xcb/xproto.h>

namespace ui::qt {

namespace {

// "Textdateien|*.txt|Alle|*.*" becomes "Textdateien (*.txt);;Alle (*.*)".
QString toNameFilters(const std::string& filter)
{
    const QStringList parts = toQString(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

// The patterns of the first filter: "Textdateien|*.txt" gives "*.txt".
QStringList filterPatterns(const std::string& filter)
{
    const QStringList parts = toQString(filter).split(QLatin1Char('|'));
    if (parts.size() < 2)
        return {};
    return parts[1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// Qt's file dialog keeps its history, last folder and sidebar in the user's
// QtProject.conf whenever one closes, and reads them back at the next open;
// the program keeps no settings. That dialog always asks for the native format,
// whatever the default format, so the paths of Qt's own formats point into
// /dev/null instead: no one can make a folder there, so no settings file is
// ever read or written, and QSettings fails quietly.
void keepNoSettings()
{
    const QString nowhere = QStringLiteral("/dev/null");
    for (QSettings::Format format : { QSettings::NativeFormat, QSettings::IniFormat })
        for (QSettings::Scope scope : { QSettings::UserScope, QSettings::SystemScope })
            QSettings::setPath(format, scope, nowhere);
}

// What the program says, and then ends with status 1, when Qt can reach no
// desktop to show its window on; made before Qt connects.
std::string noDesktopMessage;

std::string noDesktopMessageFor(const std::string& name)
{
    const ui::DesktopTexts& texts = ui::Application::instance().texts();
    return ui::withArgument(texts.noDesktop, name.empty() ? texts.anyProgram : name);
}

std::string noWaylandPluginMessageFor(const std::string& name)
{
    const ui::DesktopTexts& texts = ui::Application::instance().texts();
    return ui::withArgument(texts.noWaylandPlugin, name.empty() ? texts.anyProgram : name);
}
std::string noWaylandPluginMessage;

// Whether a Wayland compositor takes connections where a client looks for
// it: a socket file alone may be left over from one that has ended.
bool waylandCompositorRuns()
{
    const char* display = std::getenv("WAYLAND_DISPLAY");
    std::string path = display && *display ? display : "wayland-0";
    if (path.front() != '/') {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (!runtime || !*runtime)
            return false;
        path = std::string(runtime) + "/" + path;
    }
    sockaddr_un address {};
    if (path.size() >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool reached
        = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return reached;
}

// Whether Qt would find its Wayland platform plugin in any folder it looks
// in for platform plugins.
bool waylandPluginPresent()
{
    auto listed = [](const char* variable) {
        return qEnvironmentVariable(variable).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    };
    QStringList folders = listed("QT_QPA_PLATFORM_PLUGIN_PATH");
    QStringList roots = listed("QT_PLUGIN_PATH");
    roots << QLibraryInfo::path(QLibraryInfo::PluginsPath);
    for (const QString& root : roots)
        folders << root + QStringLiteral("/platforms");
    for (const QString& folder : folders)
        if (!QDir(folder).entryList({ QStringLiteral("libqwayland*.so") }, QDir::Files).isEmpty())
            return true;
    return false;
}

// Said when no desktop could be reached: that the plugin is missing when a
// compositor runs without it, that no desktop is there otherwise.
const std::string& cannotConnectMessage()
{
    return waylandCompositorRuns() && !waylandPluginPresent() ? noWaylandPluginMessage
                                                              : noDesktopMessage;
}

// While Qt connects to the desktop, its messages are held back: when no
// desktop can be reached, Qt names its plugins, suggests a reinstall and
// aborts, and the user should read one line of the program's own instead.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::mutex heldMutex;
std::vector<HeldMessage> held;
QtMessageHandler outerHandler = nullptr;

void holdWhileConnecting(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        std::fputs(cannotConnectMessage().c_str(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
        // Before Qt aborts; nothing of the program's own exists yet.
        std::_Exit(1);
    }
    const std::lock_guard lock(heldMutex);
    held.push_back({ type, QByteArray(context.category ? context.category : ""), text });
}

// Qt tries Wayland first where the session names it, and says so at length
// when its compositor has gone (a WAYLAND_DISPLAY left over from an ended
// session) before it falls back to X11. Where no compositor answers and an
// X server is named, the program goes there at once, quietly; a platform
// the user chose stays.
void skipAGoneCompositor()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    const bool waylandNamed = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
    if (waylandNamed && !waylandCompositorRuns())
        qputenv("QT_QPA_PLATFORM", "xcb");
}

std::unique_ptr<QApplication> connectToDesktop(int& argc, char** argv)
{
    skipAGoneCompositor();
    outerHandler = qInstallMessageHandler(holdWhileConnecting);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(outerHandler);
    std::vector<HeldMessage> messages;
    {
        const std::lock_guard lock(heldMutex);
        messages.swap(held);
    }
    for (const HeldMessage& m : messages) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.constData());
        outerHandler(m.type, context, m.text);
    }
    return app;
}

// The widest name the dialog opens with: the one in its name field and those
// of the folders and matching files it lists first. A folder of thousands
// is looked at only so far; the column can still be widened by hand.
int widestName(const QFileDialog& box, const QFontMetrics& metrics, const QStringList& patterns,
    const QString& typed)
{
    int widest = metrics.horizontalAdvance(typed);
    QDirIterator entries(box.directory().path(), patterns,
        QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Readable);
    for (int seen = 0; seen < 1000 && entries.hasNext(); ++seen)
        widest = std::max(widest, metrics.horizontalAdvance(entries.nextFileInfo().fileName()));
    return widest;
}

// Qt sizes the list's columns for English texts ("10/29/81 02:02PM"), and
// a longer type or a German size ("1.023,98 KiB") would be cut short. The
// columns get room for the texts they show: the names in the folder, and the
// longest sizes, types and dates of the texts' language; the dialog gets
// room for the columns.
void fitToShownTexts(
    QFileDialog& box, const FileDetails& details, const QStringList& patterns, const QString& typed)
{
    const ui::DesktopTexts& texts = ui::Application::instance().texts();
    auto* list = box.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!list)
        return;
    const QFontMetrics metrics(list->font());
    // Room for the icon, the cell's margins and the sort arrow.
    const int padding = metrics.height() + 2 * list->style()->pixelMetric(QStyle::PM_HeaderMargin)
        + list->style()->pixelMetric(QStyle::PM_HeaderMarkSize);
    const QString type = toQString(texts.widestType);
    // A name column never narrower than the type's, nor so wide that the
    // other columns leave the dialog.
    const int name = std::clamp(widestName(box, metrics, patterns, typed),
        metrics.horizontalAdvance(type), 60 * metrics.averageCharWidth());
    const int widest[] = {
        name,
        metrics.horizontalAdvance(details.sizeText(1023 * 1024 + 1000)),
        metrics.horizontalAdvance(type),
        metrics.horizontalAdvance(details.dateText(QDateTime(QDate(2026, 12, 22), QTime(20, 48)))),
    };
    QHeaderView* header = list->header();
    int columns = 0;
    for (int i = 0; i < 4; ++i) {
        const int width = widest[i] + padding;
        header->resizeSection(i, width);
        columns += width;
    }
    // The list shares the dialog's width with the side bar of places.
    int beside = metrics.horizontalAdvance(toQString(texts.widestPlace)) + 4 * padding;
    if (auto* sidebar = box.findChild<QWidget*>(QStringLiteral("sidebar")))
        beside = std::max(beside, sidebar->sizeHint().width());
    const QSize wanted(columns + beside + 4 * padding, metrics.height() * 30);
    box.resize(box.sizeHint().expandedTo(wanted));
}

// The X windows destroyed from outside while their dialog was open. Qt
// still unmaps and destroys them when the dialog ends, and the X server
// answers each with an error, which says nothing to the user.
std::set<unsigned> vanishedWindows;
QtMessageHandler beforeVanished = nullptr;

void quietAboutVanished(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (context.category && qstrcmp(context.category, "qt.qpa.xcb") == 0
        && text.contains(QLatin1String("BadWindow")))
        for (unsigned id : vanishedWindows)
            if (text.contains(QStringLiteral("resource id: %1,").arg(id)))
                return;
    beforeVanished(type, context, text);
}

// A dialog whose native window is destroyed from outside (a window
// manager's kill, "xdotool windowclose", a session closing it) would wait
// for ever for an answer no one can give, and the window behind it would
// take no input: it ends as Escape would end it. On Wayland only the
// compositor's close request reaches a window, which the dialog answers as
// its close box.
class EndsIfDestroyed : public QAbstractNativeEventFilter {
public:
    explicit EndsIfDestroyed(QDialog& dialog)
        : dialog_(dialog)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~EndsIfDestroyed() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    EndsIfDestroyed(const EndsIfDestroyed&) = delete;
    EndsIfDestroyed& operator=(const EndsIfDestroyed&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
            return false;
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        const WId own = dialog_.internalWinId();
        if (own == 0 || destroyed->window != own || !dialog_.isVisible())
            return false;
        vanishedWindows.insert(destroyed->window);
        if (!beforeVanished)
            beforeVanished = qInstallMessageHandler(quietAboutVanished);
        dialog_.reject();
        return false;
    }

private:
    QDialog& dialog_;
};

} // namespace

QtDesktop::QtDesktop(int& argc, char** argv, const Identity& identity)
{
    // Before any dialog, or anything else of Qt's, opens its settings.
    keepNoSettings();
    if (!QApplication::instance()) {
        noDesktopMessage = noDesktopMessageFor(identity.name);
        noWaylandPluginMessage = noWaylandPluginMessageFor(identity.name);
        app_ = connectToDesktop(argc, argv);
    }
    // Only the main form's closing ends the application.
    QApplication::setQuitOnLastWindowClosed(false);
    // Costs nothing until a screen reader asks.
    installAccessibility();

    // The user reads the texts' language, whatever the system's.
    const QLocale language(toQString(ui::Application::instance().texts().locale));
    QLocale::setDefault(language);
    translator_ = std::make_unique<QTranslator>();
    translationsLoaded_ = translator_->load(
        QStringLiteral("qtbase_") + language.name().section(QLatin1Char('_'), 0, 0),
        QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (translationsLoaded_)
        QCoreApplication::installTranslator(translator_.get());
    setIdentity(identity);
}

QtDesktop::~QtDesktop()
{
    if (translationsLoaded_)
        QCoreApplication::removeTranslator(translator_.get());
    // Qt 6.4's Wayland client can hang for good in its own teardown: when
    // its event thread is stopped before it took up a read the main thread
    // had prepared, that read is never cancelled, and its second event
    // thread, which the teardown waits for, waits for that read for ever.
    // A busy machine hits this often. The windows are gone by now and
    // nothing is left to write: the connection ends with the process.
    if (app_ && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        static_cast<void>(app_.release());
}

void QtDesktop::setIdentity(const Identity& identity)
{
    // Qt would take the class from the program's file name otherwise.
    if (identity.className.empty())
        return;
    QCoreApplication::setApplicationName(toQString(identity.className));
    QGuiApplication::setDesktopFileName(toQString(identity.desktopFileName));
    // Pictures compiled into the program: no icon theme is searched, so
    // start-up reads no files for them. (An empty QDir is the working folder.)
    if (identity.iconFolder.empty())
        return;
    QIcon icon;
    const QDir folder(toQString(identity.iconFolder));
    for (const QString& name : folder.entryList({ QStringLiteral("*.png") }, QDir::Files))
        icon.addFile(folder.filePath(name));
    QApplication::setWindowIcon(icon);
}

QWidget* QtDesktop::dialogParent() const
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (ui::Form* form = ui::Application::instance().mainForm())
        if (QWidget* w = widgetOf(*form); w && w->isVisible())
            return w;
    return QApplication::activeWindow();
}

ui::FileDialogOutcome QtDesktop::showFileDialog(const ui::FileDialogRequest& request)
{
    const ui::DesktopTexts& texts = ui::Application::instance().texts();
    // Declared before the dialog: its model asks the provider from a thread
    // of its own until the dialog is gone.
    NameOnlyIconProvider icons(texts);
    // Qt's own dialog, so that it looks and behaves the same everywhere and
    // speaks the texts' language with Qt's translations.
    QFileDialog box(dialogParent());
    box.setWindowTitle(toQString(request.title));
    box.setOption(QFileDialog::DontUseNativeDialog);
    // The save commands ask before overwriting, not the dialog.
    box.setOption(QFileDialog::DontConfirmOverwrite);
    // The chosen name as it is, links unresolved: saving judges every link
    // itself, refusing those planted in folders that all may write.
    box.setOption(QFileDialog::DontResolveSymlinks);
    box.setIconProvider(&icons);
    box.setOption(QFileDialog::DontUseCustomDirectoryIcons);
    auto* details = new FileDetails(texts, &box);
    box.setProxyModel(details);
    // Named as the filter is; it still takes its pattern in any case.
    box.setOption(QFileDialog::HideNameFilterDetails);
    box.setNameFilter(toNameFilters(request.filter));
    // Qt completes a name without any dot, which is the first step of the
    // layer's own completion (ui::chosenFileName).
    box.setDefaultSuffix(toQString(request.defaultExt));
    // The name of a file that does not exist is let through too; opening it
    // reports the error.
    box.setFileMode(QFileDialog::AnyFile);
    box.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    box.setDirectory(toQString(request.folder));
    if (!request.offeredName.empty())
        box.selectFile(QDir(toQString(request.folder)).filePath(toQString(request.offeredName)));
    fitToShownTexts(box, *details, filterPatterns(request.filter), toQString(request.offeredName));
    ui::FileDialogOutcome outcome;
    const EndsIfDestroyed vanishing(box);
    outcome.accepted = box.exec() == QDialog::Accepted;
    // Where the user went, even to cancel there.
    outcome.leftIn = box.directory().absolutePath().toStdString();
    const QStringList chosen = box.selectedFiles();
    if (outcome.accepted && !chosen.isEmpty())
        outcome.chosen = chosen.first().toStdString();
    return outcome;
}

std::size_t QtDesktop::showBox(const ui::BoxDescription& description)
{
    QMessageBox box(dialogParent());
    box.setWindowTitle(toQString(description.title));
    box.setText(toQString(description.text));
    switch (description.icon) {
    case ui::BoxIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case ui::BoxIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case ui::BoxIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    }
    // A file name is shown as it is, never read as markup.
    box.setTextFormat(Qt::PlainText);
    std::vector<QPushButton*> buttons;
    for (std::size_t i = 0; i < description.buttons.size(); ++i) {
        // Roles only place the buttons as the desktop's style does; the
        // answer is the button itself.
        const QMessageBox::ButtonRole role = description.buttons.size() == 1
            ? QMessageBox::AcceptRole
            : i == description.cancelButton ? QMessageBox::NoRole
                                            : QMessageBox::YesRole;
        buttons.push_back(box.addButton(toQString(description.buttons[i].caption), role));
    }
    if (description.defaultButton < buttons.size())
        box.setDefaultButton(buttons[description.defaultButton]);
    if (description.cancelButton < buttons.size())
        box.setEscapeButton(buttons[description.cancelButton]);
    const EndsIfDestroyed vanishing(box);
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i])
            return i;
    return description.cancelButton;
}

void QtDesktop::runEventLoop(ui::Form& mainForm)
{
    if (mainForm.isClosed())
        return;
    QWidget* window = realise(mainForm);
    window->show();
    QApplication::exec();
}

void QtDesktop::quit()
{
    // Ends the event loop and any dialog's loop inside it.
    QCoreApplication::exit(0);
}

} // namespace ui::qt
