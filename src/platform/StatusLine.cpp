#include "platform/StatusLine.h"

#include "platform/PanelStatusBar.h"

#include <QLabel>

StatusLine::StatusLine(QLabel& label, PanelStatusBar& bar, int panel) : m_label(label), m_bar(bar), m_panel(panel) {}

QString StatusLine::text() const
{
    return m_label.text();
}

void StatusLine::setText(const QString& text)
{
    m_label.setText(text);
    m_bar.setPanelText(m_panel, text);
}

void StatusLine::addNote(const QString& note)
{
    setText(m_label.text() + QStringLiteral("   ") + note);
}

void StatusLine::paintNow()
{
    // A text that needs another line of the bar gets it before it is painted.
    m_bar.settleNow();
    m_label.repaint();
    m_bar.repaint();
}
