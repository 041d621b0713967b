/*
 * Stands between Qt's file model and a view and rewrites only what is shown: sizes, dates and
 * column headings. The constructor copies the locale, date pattern and headings, and data() and
 * headerData() then answer from those copies. Other roles and columns go to the base proxy
 * unchanged.
 */
#include "ui/qt/file_details.h"

#include "ui/qt/style.h"

#include <QDateTime>
#include <QFileSystemModel>

namespace ui::qt {

FileDetails::FileDetails(const ui::DesktopTexts& texts, QObject* parent)
    : QIdentityProxyModel(parent)
    , locale_(toQString(texts.locale))
    , dateFormat_(toQString(texts.dateFormat))
{
    for (std::size_t i = 0; i < columns_.size(); ++i)
        columns_[i] = toQString(texts.columns[i]);
}

QString FileDetails::dateText(const QDateTime& time) const
{
    return locale_.toString(time, dateFormat_);
}

QString FileDetails::sizeText(qint64 bytes) const
{
    return locale_.formattedDataSize(bytes);
}

QVariant FileDetails::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Section 4, or a column whose text is empty, keeps the heading of the source model.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && std::size_t(section) < columns_.size() && !columns_[std::size_t(section)].isEmpty())
        return columns_[std::size_t(section)];
    return QIdentityProxyModel::headerData(section, orientation, role);
}

QVariant FileDetails::data(const QModelIndex& index, int role) const
{
    // Null for any other source model, or none; the base class then answers.
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files
        || (index.column() != kSizeColumn && index.column() != kDateColumn))
        return QIdentityProxyModel::data(index, role);
    // The file model understands only its own indexes, not the proxy's.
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
