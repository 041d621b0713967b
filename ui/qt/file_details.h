#pragma once

#include "ui/desktop_texts.h"

#include <QIdentityProxyModel>
#include <QLocale>
#include <QString>
#include <array>

namespace ui::qt {

// The file dialogs' list with sizes, dates and column names in the language
// of the application's texts. Qt's file model formats them in the system's
// language ("2 bytes", "12/22/26 6:47 AM"), whatever the program's own
// locale.
class FileDetails : public QIdentityProxyModel {
public:
    FileDetails(const ui::DesktopTexts& texts, QObject* parent);

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The columns of Qt's file model.
    static constexpr int kSizeColumn = 1;
    static constexpr int kDateColumn = 3;
    // "22.12.2026 06:47" in German.
    QString dateText(const QDateTime& time) const;
    // "2 Bytes", "25,29 KiB" in German.
    QString sizeText(qint64 bytes) const;

private:
    QLocale locale_;
    QString dateFormat_;
    std::array<QString, 4> columns_;
};

} // namespace ui::qt
