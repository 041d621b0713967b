#pragma once

#include "ui/desktop_texts.h"

#include <QAbstractFileIconProvider>
#include <QIcon>
#include <QString>

namespace ui::qt {

// Types and icons for the file dialogs, taken from names and kinds alone.
// Qt's own provider reads a file's first bytes when its name does not say
// what it is, and a read of /proc/kmsg or of a FIFO never returns.
class NameOnlyIconProvider : public QAbstractFileIconProvider {
public:
    // Made on the user-interface thread; Qt asks it from its own threads.
    // The types it names without a name's help are the texts'.
    explicit NameOnlyIconProvider(const ui::DesktopTexts& texts);

    QIcon icon(IconType type) const override;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

private:
    QIcon folder_, file_, drive_, computer_, desktop_, trash_, network_;
    QString driveType_, folderType_, fileType_, linkType_, specialType_;
};

} // namespace ui::qt
