/*
 * Answers a file dialog's requests for icons and type names from members filled once in the
 * constructor. The lookups only read those members, so calls from several threads meet no changing
 * state. An entry is sorted by kind, root before folder before file, and type() alone goes on to
 * ask the MIME database.
 */
#include "ui/qt/name_only_icon_provider.h"

#include "ui/qt/style.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStyle>

namespace ui::qt {

NameOnlyIconProvider::NameOnlyIconProvider(const ui::DesktopTexts& texts)
    : driveType_(toQString(texts.driveType))
    , folderType_(toQString(texts.folderType))
    , fileType_(toQString(texts.fileType))
    , linkType_(toQString(texts.linkType))
    , specialType_(toQString(texts.specialFileType))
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
    // A root is a folder too, so this test must come first: "/" gets the drive icon, "/home" the
    // folder's.
    if (info.isRoot())
        return drive_;
    if (info.isDir())
        return folder_;
    return file_;
}

QString NameOnlyIconProvider::type(const QFileInfo& info) const
{
    if (info.isRoot())
        return driveType_;
    if (info.isDir())
        return folderType_;
    if (info.isFile()) {
        // The name only: never the content.
        const QMimeType mime
            = QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        // An unknown extension yields the default type, application/octet-stream, whose
        // description would say little.
        if (mime.isDefault() || mime.comment().isEmpty())
            return fileType_;
        return mime.comment();
    }
    // isDir() and isFile() follow links, so only a link whose target is neither, such as a broken
    // one, gets here.
    if (info.isSymLink())
        return linkType_;
    // Devices, FIFOs and sockets.
    return specialType_;
}

} // namespace ui::qt
