#include "ui/memo.h"
#include "ui/qt/style.h"
#include "ui/qt/widget_peer.h"

#include <QPlainTextEdit>
#include <QTimer>
#include <memory>

namespace ui::qt {

namespace {

class MemoPeer : public WidgetPeer {
public:
    MemoPeer(ui::Memo& memo, QWidget* parent)
        : WidgetPeer(memo, new QPlainTextEdit(parent))
        , memo_(memo)
    {
        QPlainTextEdit* t = text();
        t->setReadOnly(memo.readOnly());
        t->setLineWrapMode(QPlainTextEdit::NoWrap);
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        t->document()->setDocumentMargin(1);
        // The text is the memo's; nothing typed or dropped may change it
        // behind the memo's back.
        t->setUndoRedoEnabled(false);
    }

protected:
    QPlainTextEdit* text() const { return static_cast<QPlainTextEdit*>(widget_.data()); }
    void syncColors() override
    {
        QPalette p;
        setRole(p, QPalette::Text, control_.font().color, ui::clWindowText);
        setRole(p, QPalette::Base, control_.color(), std::nullopt);
        text()->setPalette(p);
    }
    // A file's worth of lines arrives one line at a time: a hidden memo
    // takes them when it is shown, a visible one once the burst is over.
    void syncLines() override
    {
        stale_ = true;
        if (!memo_.visible() || pending_)
            return;
        pending_ = true;
        QTimer::singleShot(0, widget_, [this] {
            pending_ = false;
            if (memo_.visible())
                applyLines();
        });
    }
    void syncVisible() override
    {
        if (memo_.visible() && stale_)
            applyLines();
        WidgetPeer::syncVisible();
    }

private:
    void applyLines()
    {
        QStringList lines;
        lines.reserve(qsizetype(memo_.lineCount()));
        for (const std::string& l : memo_.lines())
            lines.append(toQString(l));
        text()->setPlainText(lines.join(QLatin1Char('\n')));
        stale_ = false;
    }

    ui::Memo& memo_;
    bool stale_ = true;
    bool pending_ = false;
};

} // namespace

std::unique_ptr<WidgetPeer> makeMemoPeer(ui::Control& control, QWidget* parent)
{
    return std::make_unique<MemoPeer>(static_cast<ui::Memo&>(control), parent);
}

} // namespace ui::qt
