/*
 * Sits between a file model and its view and rewrites the display text of the size and date
 * columns in German, leaving other roles and columns to the base class.
 */
#include "ui/qt/german_file_details.h"

#include <QDateTime>
#include <QFileSystemModel>

namespace ui::qt {

namespace {

QLocale german()
{
    return QLocale(QLocale::German, QLocale::Germany);
}

} // namespace

QString GermanFileDetails::dateText(const QDateTime& time)
{
    // Fixed two-digit fields and a 24-hour clock: five past six on 3 January 2026 gives
    // "03.01.2026 06:05".
    return german().toString(time, QStringLiteral("dd.MM.yyyy HH:mm"));
}

QString GermanFileDetails::sizeText(qint64 bytes)
{
    return german().formattedDataSize(bytes);
}

QVariant GermanFileDetails::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files
        || (index.column() != kSizeColumn && index.column() != kDateColumn))
        return QIdentityProxyModel::data(index, role);
    // The file model understands its own indexes only, not the proxy's.
    const QModelIndex source = mapToSource(index);
    if (index.column() == kSizeColumn) {
        // Folders show no size, as in Qt's own list.
        if (files->isDir(source))
            return QString();
        return sizeText(files->size(source));
    }
    return dateText(files->lastModified(source));
}

} // namespace ui::qt
