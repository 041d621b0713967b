#include "ui/qt/qt_desktop.h"

#include "ui/application.h"
#include "ui/file_dialog.h"
#include "ui/form.h"
#include "ui/qt/accessibility.h"
#include "ui/qt/german_file_details.h"
#include "ui/qt/name_only_icon_provider.h"
#include "ui/qt/realise.h"
#include "ui/qt/style.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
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
#include <vector>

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

// Qt's file dialog keeps its history, last folder and sidebar in the user's
// QtProject.conf whenever one closes, and reads them back at the next open;
// the game keeps no settings. That dialog always asks for the native format,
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
// desktop to show its window on.
constexpr const char* kNoDesktopMessage
    = "Tovrandel braucht eine grafische Oberfläche, aber es ist keine erreichbar.";

// While Qt connects to the desktop, its messages are held back: when no
// desktop can be reached, Qt names its plugins, suggests a reinstall and
// aborts, and the player should read one German line instead.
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
        std::fputs(kNoDesktopMessage, stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
        // Before Qt aborts; nothing of the game exists yet.
        std::_Exit(1);
    }
    const std::lock_guard lock(heldMutex);
    held.push_back({ type, QByteArray(context.category ? context.category : ""), text });
}

std::unique_ptr<QApplication> connectToDesktop(int& argc, char** argv)
{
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

// Qt sizes the list's columns for English texts ("10/29/81 02:02PM"), and
// "Einfaches Textdokument" or "1.023,98 KiB" would be cut short. The columns
// get room for the longest German texts, the dialog room for the columns.
void fitToGermanTexts(QFileDialog& box)
{
    auto* list = box.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!list)
        return;
    const QFontMetrics metrics(list->font());
    // Room for the icon, the cell's margins and the sort arrow.
    const int padding = metrics.height() + 2 * list->style()->pixelMetric(QStyle::PM_HeaderMargin)
        + list->style()->pixelMetric(QStyle::PM_HeaderMarkSize);
    const QString widest[] = {
        QStringLiteral("Spielstand vom 22.12.2026 abends.txt"),
        GermanFileDetails::sizeText(1023 * 1024 + 1000),
        QStringLiteral("Einfaches Textdokument"),
        GermanFileDetails::dateText(QDateTime(QDate(2026, 12, 22), QTime(20, 48))),
    };
    QHeaderView* header = list->header();
    int columns = 0;
    for (int i = 0; i < 4; ++i) {
        const int width = metrics.horizontalAdvance(widest[i]) + padding;
        header->resizeSection(i, width);
        columns += width;
    }
    // The list shares the dialog's width with the side bar of places.
    int beside = metrics.horizontalAdvance(QStringLiteral("Dateisystem")) + 4 * padding;
    if (auto* sidebar = box.findChild<QWidget*>(QStringLiteral("sidebar")))
        beside = std::max(beside, sidebar->sizeHint().width());
    const QSize wanted(columns + beside + 4 * padding, metrics.height() * 30);
    box.resize(box.sizeHint().expandedTo(wanted));
}

} // namespace

QtDesktop::QtDesktop(int& argc, char** argv)
{
    // Before any dialog, or anything else of Qt's, opens its settings.
    keepNoSettings();
    if (!QApplication::instance())
        app_ = connectToDesktop(argc, argv);
    // Only the main form's closing ends the application.
    QApplication::setQuitOnLastWindowClosed(false);
    // Costs nothing until a screen reader asks.
    installAccessibility();

    // The player reads German, whatever the system's language.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    translator_ = std::make_unique<QTranslator>();
    translationsLoaded_ = translator_->load(
        QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (translationsLoaded_)
        QCoreApplication::installTranslator(translator_.get());
}

QtDesktop::~QtDesktop()
{
    if (translationsLoaded_)
        QCoreApplication::removeTranslator(translator_.get());
}

void QtDesktop::setIdentity(const Identity& identity)
{
    // Qt would take the class from the program's file name otherwise.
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

bool QtDesktop::runFileDialog(ui::FileDialog& dialog)
{
    // Declared before the dialog: its model asks the provider from a thread
    // of its own until the dialog is gone.
    NameOnlyIconProvider icons;
    // Qt's own dialog, so that it looks and behaves the same everywhere and
    // speaks German with Qt's translations. Title and folder are the
    // standard ones.
    QFileDialog box(dialogParent());
    box.setOption(QFileDialog::DontUseNativeDialog);
    // The save commands ask before overwriting, not the dialog.
    box.setOption(QFileDialog::DontConfirmOverwrite);
    box.setIconProvider(&icons);
    box.setOption(QFileDialog::DontUseCustomDirectoryIcons);
    box.setProxyModel(new GermanFileDetails(&box));
    // "Textdateien", as the filter is named; it still takes *.txt in any case.
    box.setOption(QFileDialog::HideNameFilterDetails);
    box.setNameFilter(toNameFilters(dialog.filter()));
    box.setDefaultSuffix(toQString(dialog.defaultExt()));
    if (dialog.mode() == ui::FileDialog::Mode::Open) {
        // The name of a file that does not exist is let through too; opening
        // it reports the error.
        box.setFileMode(QFileDialog::AnyFile);
        box.setAcceptMode(QFileDialog::AcceptOpen);
    } else {
        box.setFileMode(QFileDialog::AnyFile);
        box.setAcceptMode(QFileDialog::AcceptSave);
    }
    if (!dialog.fileName().empty())
        box.selectFile(toQString(dialog.fileName()));
    fitToGermanTexts(box);
    if (box.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = box.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return false;
    dialog.setFileName(chosen.first().toStdString());
    return true;
}

bool QtDesktop::confirm(const std::string& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Bestätigung"), toQString(text),
        QMessageBox::Yes | QMessageBox::No, dialogParent());
    // A file name is shown as it is, never read as markup.
    box.setTextFormat(Qt::PlainText);
    QAbstractButton* yes = box.button(QMessageBox::Yes);
    QAbstractButton* no = box.button(QMessageBox::No);
    yes->setText(QStringLiteral("&Ja"));
    no->setText(QStringLiteral("&Nein"));
    box.setDefaultButton(static_cast<QPushButton*>(yes));
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void QtDesktop::showError(const std::string& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Fehler"), toQString(text),
        QMessageBox::Ok, dialogParent());
    box.setTextFormat(Qt::PlainText);
    box.exec();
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
