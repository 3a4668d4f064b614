#include "platform/PanelStatusBar.h"

#include <QHBoxLayout>
#include <QLabel>

PanelStatusBar::PanelStatusBar(const QList<int>& panelWidths, QWidget* parent) : QFrame(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(2);
    for (int i = 0; i < panelWidths.size(); ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setTextFormat(Qt::PlainText);
        const bool last = i + 1 == panelWidths.size();
        if (last)
            panel->setMinimumWidth(panelWidths[i]);
        else
            panel->setFixedWidth(panelWidths[i]);
        row->addWidget(panel, last ? 1 : 0);
        m_panels.append(panel);
    }
}

int PanelStatusBar::panelCount() const { return int(m_panels.size()); }

QString PanelStatusBar::panelText(int panel) const
{
    return panel >= 1 && panel <= m_panels.size() ? m_panels[panel - 1]->text() : QString();
}

void PanelStatusBar::setPanelText(int panel, const QString& text)
{
    if (panel >= 1 && panel <= m_panels.size()) {
        m_panels[panel - 1]->setText(text);
        m_panels[panel - 1]->setToolTip(text);
    }
}

QRect PanelStatusBar::panelRect(int panel) const
{
    return panel >= 1 && panel <= m_panels.size() ? m_panels[panel - 1]->geometry() : QRect();
}
