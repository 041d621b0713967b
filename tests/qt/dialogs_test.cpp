// The desktop's dialogs and boxes, driven as the player drives them.
#include "tests/qt/qt_fixture.h"
#include "ui/file_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QUrl>
#include <fcntl.h>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using qt_testing::whenModal;

// Compares the full text including the ampersand of the access key, so callers pass "&Ja" and not
// "Ja". Returns null when no button matches.
QAbstractButton* buttonWithText(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* b : box->buttons())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Without a loaded catalogue translate() hands back the English source text, so this fails with
// "Open" or "Cancel". The other tests here look for German texts and depend on the same catalogue.
TEST(QtDesktop, LoadsQtsGermanTexts)
{
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Open"), QStringLiteral("Öffnen"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
}

// One way of answering the question box, with the result confirm() must then return.
struct ConfirmCase {
    const char* name;
    std::function<void(QMessageBox*)> answer;
    bool yes;
};

// Found by GoogleTest through the argument's type; without it a failing case would be printed as
// raw bytes.
void PrintTo(const ConfirmCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConfirmTest : public testing::TestWithParam<ConfirmCase> { };

TEST_P(ConfirmTest, OnlyYesIsYes)
{
    QString title, text, yesText, noText;
    bool question = false, yesIsDefault = false, noEscapes = false;
    // The callback has to be registered before confirm() is called, because that call returns only
    // once the box is answered. What the box shows is copied into locals, so that it can be
    // checked after the call without touching the box again.
    whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        // Inside a lambda ASSERT leaves only the lambda and not the test; the checks after
        // confirm() still run.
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
        // The answer comes last, after both buttons are known to exist. The cases that click a
        // button use the result of buttonWithText without checking it and rely on this order.
        GetParam().answer(box);
    });
    // The angle brackets look like a markup tag. The text must come back character for character,
    // so a name of this kind may be neither escaped nor changed on its way into the box.
    const std::string asked = "Die Datei /tmp/<a>.txt existiert bereits. Überschreiben?";
    EXPECT_EQ(qtTestDesktop().confirm(asked), GetParam().yes);
    EXPECT_EQ(title, QStringLiteral("Bestätigung"));
    EXPECT_EQ(text.toStdString(), asked);
    EXPECT_TRUE(question);
    EXPECT_TRUE(yesIsDefault);
    EXPECT_TRUE(noEscapes);
}

// Three ways to say yes and three to say no. Enter goes through the default button, Escape and the
// close box through the escape button. The last argument turns each case's name into part of the
// test name, so the names must be unique and consist of letters and digits.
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
        // Enter closes the box through its default button, which lets showError() return.
        QTest::keyClick(box, Qt::Key_Return);
    });
    qtTestDesktop().showError("Datei /tmp/<fehlt>.txt kann nicht geöffnet werden.");
    EXPECT_EQ(title, QStringLiteral("Fehler"));
    EXPECT_EQ(text, QStringLiteral("Datei /tmp/<fehlt>.txt kann nicht geöffnet werden."));
    EXPECT_TRUE(critical);
}

// Gives each test a temporary folder of its own, which is removed with the fixture, and the
// helpers to run a dialog, type into it and read its list.
class FileDialogTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    // Runs the dialog; `act` sees it up and answers it.
    bool run(ui::FileDialog& dialog, std::function<void(QFileDialog*)> act)
    {
        // Registered first, since runFileDialog() does not return before the dialog is answered.
        // The action is captured by value, so the callback does not depend on the parameter's
        // lifetime.
        whenModal([act](QWidget* w) {
            auto* box = qobject_cast<QFileDialog*>(w);
            ASSERT_TRUE(box);
            act(box);
        });
        // True when a file was chosen, false when the dialog was cancelled. The chosen name is
        // left in the ui::FileDialog itself.
        return qtTestDesktop().runFileDialog(dialog);
    }

    static QLineEdit* nameField(QFileDialog* box)
    {
        // This is the object name inside Qt's own dialog, so the lookup works only while the
        // desktop uses that one and not the platform's native dialog.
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
        // A dialog may already offer a name. Selecting it makes insert() replace it; otherwise the
        // new name would be added to the old one.
        edit->selectAll();
        edit->insert(name);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Not the framework's SetUp: this gives a dialog the same filter and default extension that
    // the window test expects of the game's two dialogs.
    static void setUp(ui::FileDialog& d)
    {
        d.setFilter("Textdateien|*.txt");
        d.setDefaultExt("txt");
    }

    void write(const char* name, const QByteArray& bytes) const
    {
        // The file is flushed and closed when f goes out of scope, so the contents are complete on
        // return. With empty bytes this simply creates an empty file.
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // One row of the dialog's list as the player reads it.
    struct Row {
        std::string name, size, type, date;
        // Whether every text fits its column.
        bool fits = false;
    };

    // The rows of the folder the dialog shows, once its list has every
    // file's type; the list's texts are read as its view shows them.
    static std::map<std::string, Row> rowsShown(QFileDialog* box, int expected)
    {
        std::map<std::string, Row> rows;
        auto* list = box->findChild<QTreeView*>(QStringLiteral("treeView"));
        EXPECT_TRUE(list);
        if (!list)
            return rows;
        // One attempt at reading the whole list, repeated until it succeeds. It starts from an
        // empty map each time, so rows from an earlier, half-filled list cannot remain.
        const auto read = [&] {
            rows.clear();
            QAbstractItemModel* model = list->model();
            // Only the children of the view's root are read; the model itself may know folders
            // outside the one shown.
            const QModelIndex root = list->rootIndex();
            const QFontMetrics metrics(list->font());
            for (int r = 0; r < model->rowCount(root); ++r) {
                const auto text
                    = [&](int column) { return model->index(r, column, root).data().toString(); };
                Row row { text(0).toStdString(), text(1).toStdString(), text(2).toStdString(),
                    text(3).toStdString() };
                // An empty type means that the file's details have not arrived yet, so the attempt
                // is given up and repeated.
                if (row.type.empty())
                    return false;
                row.fits = true;
                for (int column = 0; column < 4; ++column) {
                    // The room for a text is the column's width less 8 pixels, and in the first
                    // column also less the icon. With an icon 16 pixels wide, a first column of
                    // 200 pixels leaves 200 - (16 + 8) = 176 for the name.
                    const int room = list->header()->sectionSize(column)
                        - (column == 0 ? list->iconSize().width() + 8 : 8);
                    row.fits = row.fits && metrics.horizontalAdvance(text(column)) <= room;
                }
                rows[row.name] = row;
            }
            // The count must match exactly: too few rows mean the list is still filling, too many
            // that something is listed which should not be. In both cases the wait goes on until
            // it times out.
            return int(rows.size()) == expected;
        };
        // A timeout is recorded but does not end the test; the caller then gets the rows read by
        // the last attempt.
        EXPECT_TRUE(QTest::qWaitFor(read, 3000)) << rows.size() << " of " << expected;
        // The list shows every column without scrolling sideways.
        EXPECT_LE(list->header()->length(), list->viewport()->width());
        return rows;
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
        bool anyFile = false, ownDialog = false, noQuestion = false, hidesDetails = false;
        // The dialog is only looked at and then cancelled with Escape, hence the false result.
        EXPECT_FALSE(run(dialog, [&](QFileDialog* box) {
            accept = box->acceptMode();
            title = box->windowTitle();
            filters = box->nameFilters();
            suffix = box->defaultSuffix();
            anyFile = box->fileMode() == QFileDialog::AnyFile;
            ownDialog = box->testOption(QFileDialog::DontUseNativeDialog);
            // The dialog must not ask about overwriting, because that question has its own box,
            // the one ConfirmTest covers. Otherwise the player could be asked twice.
            noQuestion = box->testOption(QFileDialog::DontConfirmOverwrite);
            hidesDetails = box->testOption(QFileDialog::HideNameFilterDetails);
            auto* buttons = box->findChild<QDialogButtonBox*>();
            ASSERT_TRUE(buttons);
            // The buttons are found by their role, since their texts are what is being checked.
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
        // Drops the access key's ampersand, so the check holds wherever in the word Qt puts it.
        EXPECT_EQ(acceptText.remove(QLatin1Char('&')), c.acceptButton);
        EXPECT_EQ(cancelText, QStringLiteral("Abbrechen"));
        // The game's form "Textdateien|*.txt" has to arrive as Qt's form, with the pattern in
        // brackets.
        EXPECT_EQ(filters, QStringList { QStringLiteral("Textdateien (*.txt)") });
        EXPECT_TRUE(hidesDetails);
        EXPECT_EQ(suffix, QStringLiteral("txt"));
        EXPECT_TRUE(anyFile);
        EXPECT_TRUE(ownDialog);
        EXPECT_TRUE(noQuestion);
        // No name was set before, and a cancelled dialog must not leave one behind.
        EXPECT_EQ(dialog.fileName(), "");
    }
}

TEST_F(FileDialogTest, ReturnsTheTypedFullPath)
{
    // Three files that exist: one with the extension, one without any dot, and one whose dot is
    // part of its name. The last two show that the dialog's rule looks at the dot and not at
    // whether the file is there.
    for (const char* name : { "alt.txt", "ohne", "stand 22.12" }) {
        QFile existing(path(name));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    }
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
             // A name without any dot gets ".txt" from the dialog, even where
             // a file of that very name exists; one with a dot comes back as
             // typed (the game completes it only where no such file exists).
             { ui::FileDialog::Mode::Open, path("ohne"), path("ohne.txt") },
             { ui::FileDialog::Mode::Open, path("stand 22.12"), path("stand 22.12") },
         }) {
        SCOPED_TRACE(c.typed.toStdString());
        ui::FileDialog dialog(c.mode);
        setUp(dialog);
        // Each name is entered as a full path, so the result does not depend on the folder the
        // dialog happens to open in.
        EXPECT_TRUE(run(dialog, [&](QFileDialog* box) { enter(box, c.typed); }));
        EXPECT_EQ(dialog.fileName(), c.chosen.toStdString());
    }
}

// Sizes and dates in German whatever the system's language; ctest runs this
// under LANG=C and LANG=en_US.UTF-8 as well. The columns are wide enough
// for their German texts.
TEST_F(FileDialogTest, ListsSizesDatesAndTypesInGerman)
{
    write("spiel.txt", "ab");
    // 25 * 1024 + 300 = 25900 bytes, and 25900 / 1024 = 25.293, which must be shown as "25,29 KiB"
    // with a decimal comma.
    write("gross.txt", QByteArray(25 * 1024 + 300, 'x'));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Spiele")));
    // A one-digit hour and odd seconds: the list has to show "06:47", with the leading zero and
    // without the seconds.
    const QDateTime when(QDate(2026, 12, 22), QTime(6, 47, 52));
    QFile stamped(path("spiel.txt"));
    ASSERT_TRUE(stamped.open(QIODevice::ReadWrite));
    // Set after the contents were written, because a later write would replace the time stamp.
    ASSERT_TRUE(stamped.setFileTime(when, QFileDevice::FileModificationTime));
    stamped.close();

    for (ui::FileDialog::Mode mode : { ui::FileDialog::Mode::Open, ui::FileDialog::Mode::Save }) {
        ui::FileDialog dialog(mode);
        setUp(dialog);
        // The name makes the dialog open in the temporary folder, where the files to be listed
        // are.
        dialog.setFileName(path("spiel.txt").toStdString());
        std::map<std::string, Row> rows;
        EXPECT_FALSE(run(dialog, [&](QFileDialog* box) {
            // Two files and one folder: the filter for text files does not hide folders.
            rows = rowsShown(box, 3);
            QTest::keyClick(box, Qt::Key_Escape);
        }));
        EXPECT_EQ(rows["spiel.txt"].size, "2 Bytes");
        EXPECT_EQ(rows["gross.txt"].size, "25,29 KiB");
        // A folder has no size, so the column must stay empty for it.
        EXPECT_EQ(rows["Spiele"].size, "");
        EXPECT_EQ(rows["spiel.txt"].date, "22.12.2026 06:47");
        EXPECT_EQ(rows["spiel.txt"].type, "Einfaches Textdokument");
        EXPECT_EQ(rows["Spiele"].type, "Verzeichnis");
        for (const auto& [name, row] : rows)
            EXPECT_TRUE(row.fits) << name << ": " << row.size << " | " << row.type << " | "
                                  << row.date;
    }
}

TEST_F(FileDialogTest, FilterReadsTextdateienAndTakesTxtInAnyCase)
{
    // Two names that differ only in case, so the file system must tell them apart for both to
    // appear. The third file must be filtered out, which leaves the two rows awaited below.
    write("Spiel.TXT", "");
    write("spiel.txt", "");
    write("spiel.dat", "");
    ui::FileDialog dialog(ui::FileDialog::Mode::Open);
    setUp(dialog);
    dialog.setFileName(path("spiel.txt").toStdString());
    QStringList shownFilters;
    std::map<std::string, Row> rows;
    EXPECT_FALSE(run(dialog, [&](QFileDialog* box) {
        auto* combo = box->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_TRUE(combo);
        for (int i = 0; i < combo->count(); ++i)
            shownFilters << combo->itemText(i);
        rows = rowsShown(box, 2);
        QTest::keyClick(box, Qt::Key_Escape);
    }));
    // The pattern is left out here, though nameFilters() still holds it; this is the visible
    // effect of hiding the filter's details.
    EXPECT_EQ(shownFilters, QStringList { QStringLiteral("Textdateien") });
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows.count("Spiel.TXT"));
    EXPECT_TRUE(rows.count("spiel.txt"));
}

// Qt's own provider reads a file's first bytes when its name says nothing,
// and such a read of /proc/kmsg or of a FIFO never returns. Nothing in the
// list may be opened: inotify reports every open of a file in the folder,
// and a FIFO with a reader takes a writer.
TEST_F(FileDialogTest, TypesComeFromNamesAndNoFileIsOpened)
{
    // Name and content disagree on purpose in the first two files: text without an extension must
    // be listed as "Datei" and text named .png as "PNG-Bild". A type guessed from the content
    // would differ.
    write("liesmich", "Nur Text, ohne Endung.\n");
    write("bild.png", "Kein Bild.\n");
    write("spiel.txt", "");
    ASSERT_EQ(::mkfifo(path("rohr").toLocal8Bit().constData(), 0600), 0);
    // The watch starts only after the files were written, so the test's own opens are not counted.
    // Being non-blocking, a read ends the loop in look() when the queue is empty instead of
    // waiting for the next event.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(
        ::inotify_add_watch(watch, dir.path().toLocal8Bit().constData(), IN_OPEN | IN_ACCESS), 0);
    QStringList opened;
    const auto look = [&] {
        // The events are read in place through a cast pointer, which needs the buffer aligned like
        // the event type.
        alignas(inotify_event) char buffer[4096];
        ssize_t n;
        while ((n = ::read(watch, buffer, sizeof buffer)) > 0) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                // Events about the watched folder itself carry no name, and those marked as
                // directories are left out too: listing a folder has to open it, which is allowed.
                if (e->len > 0 && !(e->mask & IN_ISDIR))
                    opened << QString::fromLocal8Bit(e->name);
                // Events vary in length: the name follows the fixed part and takes len bytes,
                // padding included.
                p += sizeof(inotify_event) + e->len;
            }
        }
        // A non-blocking open for writing fails on a FIFO as long as nobody reads from it, so
        // success means that someone has opened it. It also releases a reader that is stuck in its
        // own open, so that the test can go on and report it.
        const int writer = ::open(path("rohr").toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) {
            opened << QStringLiteral("rohr");
            ::close(writer);
        }
    };

    ui::FileDialog dialog(ui::FileDialog::Mode::Open);
    setUp(dialog);
    dialog.setFileName(path("spiel.txt").toStdString());
    std::map<std::string, Row> rows;
    EXPECT_FALSE(run(dialog, [&](QFileDialog* box) {
        // Every kind of file, not only the filter's.
        box->setNameFilter(QStringLiteral("Alle (*)"));
        // The FIFO is a system file, which the list leaves out, though Qt
        // still looks at it.
        rows = rowsShown(box, 3);
        // Keeps the dialog up for at least another 200 ms (20 times 10) with events being
        // processed, so that an open which comes after the list has filled is noticed as well.
        for (int i = 0; i < 20; ++i) {
            look();
            QTest::qWait(10);
        }
        QTest::keyClick(box, Qt::Key_Escape);
    }));
    // A last look for opens that happened while the dialog was closing.
    look();
    ::close(watch);
    // Comparing the joined names makes a failure say which files were opened.
    EXPECT_EQ(opened.join(QStringLiteral(", ")).toStdString(), "");
    EXPECT_EQ(rows["liesmich"].type, "Datei");
    EXPECT_EQ(rows["bild.png"].type, "PNG-Bild");
    EXPECT_EQ(rows["spiel.txt"].type, "Einfaches Textdokument");
}

// As root, Qt's own provider hung for good on /proc/kmsg. Every system
// folder lists at once, also when a dialog starts in it, where the one
// before was left.
TEST_F(FileDialogTest, SystemFoldersListAtOnce)
{
    // The order matters: the last pass sets no file name and has to open in /proc, where the
    // dialog before it was left.
    for (const char* folder : { "/sys", "/dev", "/proc", "" }) {
        SCOPED_TRACE(folder);
        ui::FileDialog dialog(ui::FileDialog::Mode::Open);
        setUp(dialog);
        if (*folder)
            dialog.setFileName(std::string(folder) + "/spiel.txt");
        int listed = 0;
        QString shown;
        EXPECT_FALSE(run(dialog, [&](QFileDialog* box) {
            box->setNameFilter(QStringLiteral("Alle (*)"));
            auto* list = box->findChild<QTreeView*>(QStringLiteral("treeView"));
            ASSERT_TRUE(list);
            (void)QTest::qWaitFor(
                [&] { return list->model()->rowCount(list->rootIndex()) > 0; }, 3000);
            // The result of the wait is ignored because the count taken here decides: it is still
            // 0 if nothing was listed within three seconds.
            listed = list->model()->rowCount(list->rootIndex());
            shown = box->directory().absolutePath();
            QTest::keyClick(box, Qt::Key_Escape);
        }));
        EXPECT_GT(listed, 0);
        EXPECT_EQ(shown.toStdString(), *folder ? folder : "/proc");
    }
}

TEST_F(FileDialogTest, RemembersTheNameAndKeepsItOnCancel)
{
    for (ui::FileDialog::Mode mode : { ui::FileDialog::Mode::Save, ui::FileDialog::Mode::Open }) {
        ui::FileDialog dialog(mode);
        setUp(dialog);
        // The file is never created. The dialog only returns a name, and in the Open mode it
        // accepts one that does not exist.
        ASSERT_TRUE(run(dialog, [&](QFileDialog* box) { enter(box, path("erste.txt")); }));

        // The next time it offers the same file again, in its folder.
        QString offered, folder;
        // Enter without any typing has to accept the name that is offered, so the second result
        // equals the first. The field holds only the bare name, while the dialog object keeps the
        // full path.
        EXPECT_TRUE(run(dialog, [&](QFileDialog* box) {
            offered = nameField(box)->text();
            folder = box->directory().absolutePath();
            QTest::keyClick(nameField(box), Qt::Key_Return);
        }));
        EXPECT_EQ(offered, QStringLiteral("erste.txt"));
        // Compared as directories and not as text, so that a different spelling of the same path
        // does not matter.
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

// Each dialog opens in the folder it is asked to, else in that of the name
// it offers again, else in the one where the last dialog of this run was
// left; the name it offers goes into that folder.
TEST_F(FileDialogTest, OpensWhereAskedElseWhereTheLastDialogWasLeft)
{
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    // Accepting a name in the temporary folder makes that folder the one where the last dialog was
    // left, which the first case below builds on.
    ui::FileDialog save(ui::FileDialog::Mode::Save);
    setUp(save);
    ASSERT_TRUE(run(save, [&](QFileDialog* box) { enter(box, path("erste.txt")); }));

    struct Case {
        const char* name;
        ui::FileDialog::Mode mode;
        std::string initialDir;
        std::string fileName;
        QString folder;
        QString offered;
    };
    // The cases build on each other and must keep their order. The second is cancelled in the
    // other folder, and the third has to open there without being told. The fourth holds a name
    // from the first folder but is asked for the other one, so only the bare name is taken over.
    const std::vector<Case> cases = {
        { "a new dialog, where the save went", ui::FileDialog::Mode::Open, "", "", dir.path(), "" },
        { "asked for another folder", ui::FileDialog::Mode::Open, other.path().toStdString(), "",
            other.path(), "" },
        { "a new dialog, where the last one was cancelled", ui::FileDialog::Mode::Open, "", "",
            other.path(), "" },
        { "its own name, in the folder asked for", ui::FileDialog::Mode::Save,
            other.path().toStdString(), path("erste.txt").toStdString(), other.path(),
            "erste.txt" },
        { "not asked, in its own name's folder", ui::FileDialog::Mode::Save, "",
            other.filePath(QStringLiteral("zweite.txt")).toStdString(), other.path(),
            "zweite.txt" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::FileDialog dialog(c.mode);
        setUp(dialog);
        dialog.setInitialDir(c.initialDir);
        dialog.setFileName(c.fileName);
        QString folder, offered;
        EXPECT_FALSE(run(dialog, [&](QFileDialog* box) {
            folder = box->directory().absolutePath();
            offered = nameField(box)->text();
            // Cancelled on purpose: the folder must be remembered for the next dialog even when
            // nothing was chosen.
            QTest::keyClick(box, Qt::Key_Escape);
        }));
        EXPECT_EQ(QDir(folder), QDir(c.folder));
        EXPECT_EQ(offered, c.offered);
    }
}

// Qt's own dialog would keep its history, last folder, sidebar and view in
// the user's QtProject.conf, which every Qt program shares, and take them up
// again at the next start. The game keeps no settings: none are written, and
// none that another program's dialog left are read.
TEST_F(FileDialogTest, KeepsNoSettings)
{
    const QDir config(qtTestConfigHome());
    // Hidden and system entries are included, so that a settings file written under a dotted name
    // would be seen too.
    auto contents = [&config] {
        return config
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
            .join(QLatin1Char(' '))
            .toStdString();
    };
    // The later check proves something only if the folder is empty to begin with, so no dialog run
    // earlier in this process may have written there either.
    EXPECT_EQ(contents(), "");
    // Accepting and cancelling are both tried in each mode, as either could be the moment at which
    // settings are saved.
    for (ui::FileDialog::Mode mode : { ui::FileDialog::Mode::Save, ui::FileDialog::Mode::Open }) {
        ui::FileDialog dialog(mode);
        setUp(dialog);
        ASSERT_TRUE(run(dialog, [&](QFileDialog* box) { enter(box, path("spiel.txt")); }));
        EXPECT_FALSE(run(dialog, [](QFileDialog* box) { QTest::keyClick(box, Qt::Key_Escape); }));
    }
    EXPECT_EQ(contents(), "");

    const QString remembered = path("gemerkt");
    // The folder really exists, so that its absence from the dialog cannot be explained by a
    // missing path.
    ASSERT_TRUE(QDir().mkpath(remembered));
    const QByteArray url = QUrl::fromLocalFile(remembered).toString().toUtf8();
    // The contents another program's dialog could leave, naming the folder as history entry, last
    // visited folder and sidebar entry at once.
    const QByteArray left = "[FileDialog]\nhistory=" + url + "\nlastVisited=" + url
        + "\nshortcuts=" + url + "\nsidebarWidth=90\nviewMode=Detail\n";
    QFile other(config.filePath(QStringLiteral("QtProject.conf")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(left);
    // Closed before the dialog runs, so that the complete text is on disk where a dialog could
    // read it.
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
    // The file must be the same byte for byte: the dialog may neither take over the settings nor
    // write them anew.
    EXPECT_EQ(other.readAll(), left);
    other.close();
    // Leaves the shared settings folder empty again, as the first check of this test needs it when
    // the test is repeated in the same run.
    other.remove();
}

} // namespace
