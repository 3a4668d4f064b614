#include "platform/PanelStatusBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A panel whose text wraps at blanks, or anywhere in a word longer than the line (a path), and
// which asks for the height of the lines its text needs at its width.
class WrappingPanel : public QLabel {
public:
    using QLabel::QLabel;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const QMargins m = contentsMargins();
        return layoutAt(width - m.left() - m.right() - 2 * kPadding, nullptr) + m.top() + m.bottom();
    }
    // A top-level layout asks sizeHint only: it is the height at the present width.
    QSize sizeHint() const override { return {minimumWidth(), heightForWidth(width())}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        drawFrame(&painter);
        painter.setPen(palette().color(foregroundRole()));
        const QRect area = contentsRect().adjusted(kPadding, 0, -kPadding, 0);
        painter.setClipRect(contentsRect());
        layoutAt(area.width(), &painter, area.topLeft());
    }

private:
    static constexpr int kPadding = 2;

    // The height the text takes at `width`, one line at least; drawn when a painter is given.
    int layoutAt(int width, QPainter* painter, QPoint at = {}) const
    {
        QTextLayout layout(text(), font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal height = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(qMax(1, width));
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
        if (painter)
            layout.draw(painter, at);
        return qMax(int(std::ceil(height)), QFontMetrics(font()).height());
    }
};

QLabel* makePanel(QWidget* parent, int number, bool wrapping)
{
    QLabel* panel = wrapping ? new WrappingPanel(parent) : new QLabel(parent);
    panel->setObjectName(QStringLiteral("panel%1").arg(number));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setTextFormat(Qt::PlainText);
    return panel;
}

}  // namespace

PanelStatusBar::PanelStatusBar(const QList<int>& panelWidths, QWidget* parent, PanelOwnRow ownRow) : QFrame(parent)
{
    QWidget* firstRow = this;
    QVBoxLayout* rows = nullptr;
    if (ownRow.panel > 0) {
        rows = new QVBoxLayout(this);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        firstRow = m_firstRow = new QWidget(this);
        firstRow->setObjectName(QStringLiteral("firstRow"));
        firstRow->setFixedHeight(ownRow.firstRowHeight);
        rows->addWidget(firstRow);
    }
    auto* row = new QHBoxLayout(firstRow);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(2);
    int lastInRow = int(panelWidths.size());
    if (ownRow.panel == lastInRow)
        --lastInRow;
    for (int i = 0; i < panelWidths.size(); ++i) {
        const int number = i + 1;
        if (number == ownRow.panel) {
            QLabel* panel = makePanel(this, number, true);
            panel->setMinimumWidth(panelWidths[i]);
            auto* own = new QHBoxLayout;
            own->setContentsMargins(1, 0, 1, 1);
            own->addWidget(panel);
            rows->addLayout(own);
            m_panels.append(panel);
            continue;
        }
        QLabel* panel = makePanel(firstRow, number, false);
        // The last panel of the row takes what is left, unless a panel has a row of its own:
        // then every panel of the first row keeps its width.
        const bool last = number == lastInRow && ownRow.panel == 0;
        if (last)
            panel->setMinimumWidth(panelWidths[i]);
        else
            panel->setFixedWidth(panelWidths[i]);
        row->addWidget(panel, last ? 1 : 0);
        m_panels.append(panel);
    }
    if (ownRow.panel > 0)
        row->addStretch(1);
}

int PanelStatusBar::panelCount() const
{
    return int(m_panels.size());
}

QString PanelStatusBar::panelText(int panel) const
{
    return panel >= 1 && panel <= m_panels.size() ? m_panels[panel - 1]->text() : QString();
}

void PanelStatusBar::setPanelText(int panel, const QString& text)
{
    if (panel >= 1 && panel <= m_panels.size()) {
        m_panels[panel - 1]->setText(text);
        m_panels[panel - 1]->setToolTip(text);
        m_panels[panel - 1]->updateGeometry();
    }
}

void PanelStatusBar::setPanelFont(int panel, const QFont& font)
{
    if (panel >= 1 && panel <= m_panels.size())
        m_panels[panel - 1]->setFont(font);
}

void PanelStatusBar::settleNow()
{
    // Each layout up to the window's forgets its sizes; the window's then asks them all afresh
    // and resizes down the chain at once.
    for (QWidget* w = this; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (w->layout())
            w->layout()->invalidate();
        if (!w->isWindow())
            w->updateGeometry();
    }
    if (QLayout* top = window()->layout())
        top->activate();
}

QRect PanelStatusBar::panelRect(int panel) const
{
    if (panel < 1 || panel > m_panels.size())
        return {};
    const QLabel* label = m_panels[panel - 1];
    return QRect(label->mapTo(this, QPoint(0, 0)), label->size());
}

QRect PanelStatusBar::rowRect(int panel) const
{
    if (panel < 1 || panel > m_panels.size() || !m_firstRow)
        return panel >= 1 && panel <= m_panels.size() ? rect() : QRect();
    if (m_panels[panel - 1]->parentWidget() == m_firstRow)
        return m_firstRow->geometry();
    return QRect(0, m_firstRow->height(), width(), height() - m_firstRow->height());
}
