/*
 * Gives each column of a tree view a bold footer cell and lets callers set, read and measure its
 * summary. A cell cuts its text with "…" to its current width and keeps the whole text as tooltip,
 * deciding both again when the text or the cell's size changes.
 */
#include "FooterRow.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTreeView>

// A summary never loses digits unseen: a cell narrower than its text shows it cut with
// "…" and the whole text as its tooltip.
class FooterCell : public QFrame {
public:
    explicit FooterCell(QWidget* parent) : QFrame(parent)
    {
        setContentsMargins(4, 1, 4, 1);
        QFont bold = font();
        bold.setBold(true);
        setFont(bold);
    }
    void setText(const QString& text, Qt::Alignment alignment)
    {
        text_ = text;
        alignment_ = alignment;
        // An empty cell drops its frame, which also changes the frameWidth counted by neededWidth
        // and sizeHint.
        setFrameShape(text.isEmpty() ? QFrame::NoFrame : QFrame::StyledPanel);  // only summaries are boxed
        showWhole();
    }
    const QString& text() const { return text_; }
    QString shownText() const { return fontMetrics().elidedText(text_, Qt::ElideRight, contentsRect().width()); }
    int neededWidth() const
    {
        const QMargins m = contentsMargins();
        // Text advance plus the 4 px side margins, the frame on both sides and one spare pixel: 50
        // px of text in a 1 px frame needs 50 + 8 + 2 + 1 = 61.
        return fontMetrics().horizontalAdvance(text_) + m.left() + m.right() + 2 * frameWidth() + 1;
    }
    QSize sizeHint() const override
    {
        const QMargins m = contentsMargins();
        return {neededWidth(), fontMetrics().height() + m.top() + m.bottom() + 2 * frameWidth()};
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QFrame::resizeEvent(event);
        // A new width changes how much text fits, so the tooltip is decided again.
        showWhole();
    }
    void paintEvent(QPaintEvent* event) override
    {
        QFrame::paintEvent(event);
        QPainter p(this);
        // Drawn over the frame QFrame painted, inside the margins.
        p.drawText(contentsRect(), static_cast<int>(alignment_), shownText());
    }

private:
    void showWhole()
    {
        // The tooltip is set only when the shown text is cut.
        setToolTip(shownText() == text_ ? QString() : text_);
        update();
    }

    QString text_;
    Qt::Alignment alignment_ = Qt::AlignRight | Qt::AlignVCenter;
};

FooterRow::FooterRow(QTreeView* view, QWidget* parent) : ColumnAlignedRow(view, view->header(), parent) { rebuild(); }

void FooterRow::rebuild()
{
    // A column outside the cells makes setText do nothing and the getters return an empty text or
    // zero.
    cells_.clear();
    QVector<QWidget*> widgets;
    for (int c = 0; c < columnCount(); ++c) {
        auto* cell = new FooterCell(this);
        cells_ << cell;
        widgets << cell;
    }
    setCells(widgets);
}

void FooterRow::setText(int column, const QString& text, Qt::Alignment alignment)
{
    if (FooterCell* cell = cells_.value(column))
        cell->setText(text, alignment);
}

QString FooterRow::text(int column) const
{
    const FooterCell* cell = cells_.value(column);
    return cell ? cell->text() : QString();
}

int FooterRow::neededWidth(int column) const
{
    const FooterCell* cell = cells_.value(column);
    return cell ? cell->neededWidth() : 0;
}

QString FooterRow::shownText(int column) const
{
    const FooterCell* cell = cells_.value(column);
    return cell ? cell->shownText() : QString();
}
