// The desktop's dialogs and boxes, driven as the player drives them.
#include "tests/qt/qt_fixture.h"
#include "ui/file_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using qt_testing::whenModal;

QAbstractButton* buttonWithText(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* b : box->buttons())
        if (b->text() == text)
            return b;
    return nullptr;
}

TEST(QtDesktop, LoadsQtsGermanTexts)
{
    EXPECT_TRUE(qtTestDesktop().translationsLoaded());
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Open"), QStringLiteral("Öffnen"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
}

struct ConfirmCase {
    const char* name;
    std::function<void(QMessageBox*)> answer;
    bool yes;
};

void PrintTo(const ConfirmCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConfirmTest : public testing::TestWithParam<ConfirmCase> { };

TEST_P(ConfirmTest, OnlyYesIsYes)
{
    QString title, text, yesText, noText;
    bool question = false, yesIsDefault = false, noEscapes = false;
    whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(box);
        title = box->windowTitle();
        text = box->text();
        question = box->icon() == QMessageBox::Question;
        QAbstractButton* yes = buttonWithText(box, QStringLiteral("&Ja"));
        QAbstractButton* no = buttonWithText(box, QStringLiteral("&Nein"));
        ASSERT_TRUE(yes && no);
        EXPECT_EQ(box->buttons().size(), 2);
        yesIsDefault = box->defaultButton() == yes;
        noEscapes = box->escapeButton() == no;
        GetParam().answer(box);
    });
    const std::string asked = "Die Datei /tmp/<a>.txt existiert bereits. Überschreiben?";
    EXPECT_EQ(qtTestDesktop().confirm(asked), GetParam().yes);
    EXPECT_EQ(title, QStringLiteral("Bestätigung"));
    EXPECT_EQ(text.toStdString(), asked);
    EXPECT_TRUE(question);
    EXPECT_TRUE(yesIsDefault);
    EXPECT_TRUE(noEscapes);
}

INSTANTIATE_TEST_SUITE_P(Qt, ConfirmTest,
    testing::Values(
        ConfirmCase { "Enter", [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Return); }, true },
        ConfirmCase {
            "Ja", [](QMessageBox* b) { buttonWithText(b, QStringLiteral("&Ja"))->click(); }, true },
        ConfirmCase { "AltJ",
            [](QMessageBox* b) {
                // Access keys work in the active window.
                b->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(b));
                QTest::keyClick(b, Qt::Key_J, Qt::AltModifier);
            },
            true },
        ConfirmCase { "Escape", [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); }, false },
        ConfirmCase { "Nein",
            [](QMessageBox* b) { buttonWithText(b, QStringLiteral("&Nein"))->click(); }, false },
        ConfirmCase { "CloseBox", [](QMessageBox* b) { b->close(); }, false }),
    [](const testing::TestParamInfo<ConfirmCase>& info) { return std::string(info.param.name); });

TEST(QtDesktop, ErrorBoxShowsTheMessage)
{
    QString title, text;
    bool critical = false;
    whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(box);
        title = box->windowTitle();
        text = box->text();
        critical = box->icon() == QMessageBox::Critical;
        QTest::keyClick(box, Qt::Key_Return);
    });
    qtTestDesktop().showError("Datei /tmp/<fehlt>.txt kann nicht geöffnet werden.");
    EXPECT_EQ(title, QStringLiteral("Fehler"));
    EXPECT_EQ(text, QStringLiteral("Datei /tmp/<fehlt>.txt kann nicht geöffnet werden."));
    EXPECT_TRUE(critical);
}

class FileDialogTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    // Runs the dialog; `act` sees it up and answers it.
    bool run(ui::FileDialog& dialog, std::function<void(QFileDialog*)> act)
    {
        whenModal([act](QWidget* w) {
            auto* box = qobject_cast<QFileDialog*>(w);
            ASSERT_TRUE(box);
            act(box);
        });
        return qtTestDesktop().runFileDialog(dialog);
    }

    static QLineEdit* nameField(QFileDialog* box)
    {
        auto* edit = box->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        EXPECT_TRUE(edit);
        return edit;
    }

    // Puts a name into the dialog's name field, as pasting does, and
    // presses Enter.
    static void enter(QFileDialog* box, const QString& name)
    {
        QLineEdit* edit = nameField(box);
        edit->setFocus();
        edit->selectAll();
        edit->insert(name);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    static void setUp(ui::FileDialog& d)
    {
        d.setFilter("Textdateien|*.txt");
        d.setDefaultExt("txt");
    }

    QTemporaryDir dir;
};

TEST_F(FileDialogTest, SettingsAsTheGameAsks)
{
    struct Case {
        ui::FileDialog::Mode mode;
        QFileDialog::AcceptMode accept;
        QString title;
        QString acceptButton;
    };
    for (const Case& c : std::vector<Case> {
             { ui::FileDialog::Mode::Open, QFileDialog::AcceptOpen, QStringLiteral("Öffnen"),
                 QStringLiteral("Öffnen") },
             { ui::FileDialog::Mode::Save, QFileDialog::AcceptSave,
                 QStringLiteral("Speichern unter"), QStringLiteral("Speichern") },
         }) {
        ui::FileDialog dialog(c.mode);
        setUp(dialog);
        QFileDialog::AcceptMode accept {};
        QString title, acceptText, cancelText, suffix;
        QStringList filters;
        bool anyFile = false, ownDialog = false, noQuestion = false;
        EXPECT_FALSE(run(dialog, [&](QFileDialog* box) {
            accept = box->acceptMode();
            title = box->windowTitle();
            filters = box->nameFilters();
            suffix = box->defaultSuffix();
            anyFile = box->fileMode() == QFileDialog::AnyFile;
            ownDialog = box->testOption(QFileDialog::DontUseNativeDialog);
            noQuestion = box->testOption(QFileDialog::DontConfirmOverwrite);
            auto* buttons = box->findChild<QDialogButtonBox*>();
            ASSERT_TRUE(buttons);
            for (QAbstractButton* b : buttons->buttons()) {
                if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole)
                    acceptText = b->text();
                else if (buttons->buttonRole(b) == QDialogButtonBox::RejectRole)
                    cancelText = b->text();
            }
            QTest::keyClick(box, Qt::Key_Escape);
        }));
        EXPECT_EQ(accept, c.accept);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(acceptText.remove(QLatin1Char('&')), c.acceptButton);
        EXPECT_EQ(cancelText, QStringLiteral("Abbrechen"));
        EXPECT_EQ(filters, QStringList { QStringLiteral("Textdateien (*.txt)") });
        EXPECT_EQ(suffix, QStringLiteral("txt"));
        EXPECT_TRUE(anyFile);
        EXPECT_TRUE(ownDialog);
        EXPECT_TRUE(noQuestion);
        EXPECT_EQ(dialog.fileName(), "");
    }
}

TEST_F(FileDialogTest, ReturnsTheTypedFullPath)
{
    QFile existing(path("alt.txt"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    struct Case {
        ui::FileDialog::Mode mode;
        QString typed;
        QString chosen;
    };
    for (const Case& c : std::vector<Case> {
             // No extension typed: ".txt" is added.
             { ui::FileDialog::Mode::Save, path("spiel"), path("spiel.txt") },
             { ui::FileDialog::Mode::Save, path("spiel.txt"), path("spiel.txt") },
             // An existing file: the dialog itself asks nothing.
             { ui::FileDialog::Mode::Save, path("alt.txt"), path("alt.txt") },
             // Open lets a name through whose file does not exist.
             { ui::FileDialog::Mode::Open, path("fehlt.txt"), path("fehlt.txt") },
             { ui::FileDialog::Mode::Open, path("fehlt"), path("fehlt.txt") },
             { ui::FileDialog::Mode::Open, path("alt.txt"), path("alt.txt") },
         }) {
        SCOPED_TRACE(c.typed.toStdString());
        ui::FileDialog dialog(c.mode);
        setUp(dialog);
        EXPECT_TRUE(run(dialog, [&](QFileDialog* box) { enter(box, c.typed); }));
        EXPECT_EQ(dialog.fileName(), c.chosen.toStdString());
    }
}

TEST_F(FileDialogTest, RemembersTheNameAndKeepsItOnCancel)
{
    for (ui::FileDialog::Mode mode : { ui::FileDialog::Mode::Save, ui::FileDialog::Mode::Open }) {
        ui::FileDialog dialog(mode);
        setUp(dialog);
        ASSERT_TRUE(run(dialog, [&](QFileDialog* box) { enter(box, path("erste.txt")); }));

        // The next time it offers the same file again, in its folder.
        QString offered, folder;
        EXPECT_TRUE(run(dialog, [&](QFileDialog* box) {
            offered = nameField(box)->text();
            folder = box->directory().absolutePath();
            QTest::keyClick(nameField(box), Qt::Key_Return);
        }));
        EXPECT_EQ(offered, QStringLiteral("erste.txt"));
        EXPECT_EQ(QDir(folder), QDir(dir.path()));
        EXPECT_EQ(dialog.fileName(), path("erste.txt").toStdString());

        // Cancelling, even after typing, changes nothing.
        EXPECT_FALSE(run(dialog, [&](QFileDialog* box) {
            nameField(box)->setText(QStringLiteral("zweite.txt"));
            QTest::keyClick(box, Qt::Key_Escape);
        }));
        EXPECT_EQ(dialog.fileName(), path("erste.txt").toStdString());
    }
}

// Qt's own dialog would keep its history, last folder, sidebar and view in
// the user's QtProject.conf, which every Qt program shares, and take them up
// again at the next start. The game keeps no settings: none are written, and
// none that another program's dialog left are read.
TEST_F(FileDialogTest, KeepsNoSettings)
{
    const QDir config(qtTestConfigHome());
    auto contents = [&config] {
        return config
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
            .join(QLatin1Char(' '))
            .toStdString();
    };
    EXPECT_EQ(contents(), "");
    for (ui::FileDialog::Mode mode : { ui::FileDialog::Mode::Save, ui::FileDialog::Mode::Open }) {
        ui::FileDialog dialog(mode);
        setUp(dialog);
        ASSERT_TRUE(run(dialog, [&](QFileDialog* box) { enter(box, path("spiel.txt")); }));
        EXPECT_FALSE(run(dialog, [](QFileDialog* box) { QTest::keyClick(box, Qt::Key_Escape); }));
    }
    EXPECT_EQ(contents(), "");

    const QString remembered = path("gemerkt");
    ASSERT_TRUE(QDir().mkpath(remembered));
    const QByteArray url = QUrl::fromLocalFile(remembered).toString().toUtf8();
    const QByteArray left = "[FileDialog]\nhistory=" + url + "\nlastVisited=" + url
        + "\nshortcuts=" + url + "\nsidebarWidth=90\nviewMode=Detail\n";
    QFile other(config.filePath(QStringLiteral("QtProject.conf")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(left);
    other.close();

    QStringList history;
    QList<QUrl> sidebar;
    ui::FileDialog fresh(ui::FileDialog::Mode::Open);
    setUp(fresh);
    EXPECT_FALSE(run(fresh, [&](QFileDialog* box) {
        history = box->history();
        sidebar = box->sidebarUrls();
        QTest::keyClick(box, Qt::Key_Escape);
    }));
    EXPECT_FALSE(history.contains(remembered));
    EXPECT_FALSE(sidebar.contains(QUrl::fromLocalFile(remembered)));
    EXPECT_EQ(contents(), "QtProject.conf");
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), left);
    other.close();
    other.remove();
}

} // namespace
