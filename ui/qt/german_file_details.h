#pragma once

#include <QIdentityProxyModel>
#include <QLocale>

namespace ui::qt {

// The file dialogs' list with sizes and dates in German. Qt's file model
// formats them in the system's language ("2 bytes", "12/22/26 6:47 AM"),
// whatever the program's own locale.
class GermanFileDetails : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override;

    // The columns of Qt's file model.
    static constexpr int kSizeColumn = 1;
    static constexpr int kDateColumn = 3;
    // "22.12.2026 06:47"
    static QString dateText(const QDateTime& time);
    // "2 Bytes", "25,29 KiB"
    static QString sizeText(qint64 bytes);
};

} // namespace ui::qt
