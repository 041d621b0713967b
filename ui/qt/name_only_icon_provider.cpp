/*
 * Answers the file dialog from the kind of an entry and its name. The constructor fetches seven
 * icons from the application's style, so the QApplication must exist first; afterwards the icon
 * lookups only hand out copies of these members. Both lookups by file and the type text test root,
 * then directory, then the rest.
 */
#include "ui/qt/name_only_icon_provider.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStyle>

namespace ui::qt {

NameOnlyIconProvider::NameOnlyIconProvider()
{
    QStyle* style = QApplication::style();
    folder_ = style->standardIcon(QStyle::SP_DirIcon);
    file_ = style->standardIcon(QStyle::SP_FileIcon);
    drive_ = style->standardIcon(QStyle::SP_DriveHDIcon);
    computer_ = style->standardIcon(QStyle::SP_ComputerIcon);
    desktop_ = style->standardIcon(QStyle::SP_DesktopIcon);
    trash_ = style->standardIcon(QStyle::SP_TrashIcon);
    network_ = style->standardIcon(QStyle::SP_DriveNetIcon);
}

QIcon NameOnlyIconProvider::icon(IconType type) const
{
    switch (type) {
    case Computer:
        return computer_;
    case Desktop:
        return desktop_;
    case Trashcan:
        return trash_;
    case Network:
        return network_;
    case Drive:
        return drive_;
    case Folder:
        return folder_;
    case File:
        return file_;
    }
    return file_;
}

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const
{
    // The root is a directory too, so this test must come first or "/" would get the folder icon.
    if (info.isRoot())
        return drive_;
    if (info.isDir())
        return folder_;
    return file_;
}

QString NameOnlyIconProvider::type(const QFileInfo& info) const
{
    if (info.isRoot())
        return QStringLiteral("Laufwerk");
    if (info.isDir())
        return QStringLiteral("Verzeichnis");
    if (info.isFile()) {
        // The name only: never the content.
        const QMimeType mime
            = QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        // A name whose extension says nothing, such as "README" without one, yields the default
        // type.
        if (mime.isDefault() || mime.comment().isEmpty())
            return QStringLiteral("Datei");
        return mime.comment();
    }
    // Links to files and directories were answered above, since those tests follow links; a
    // dangling one ends here.
    if (info.isSymLink())
        return QStringLiteral("Verknüpfung");
    // Devices, FIFOs and sockets.
    return QStringLiteral("Sonderdatei");
}

} // namespace ui::qt
