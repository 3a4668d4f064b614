#include "platform/StatusLine.h"

#include "platform/PanelStatusBar.h"

#include <QLabel>

StatusLine::StatusLine(QLabel& label, PanelStatusBar& bar, int panel, int notePanel)
    : m_label(label), m_bar(bar), m_panel(panel), m_notePanel(notePanel)
{
}

QString StatusLine::text() const
{
    return m_label.text();
}

void StatusLine::setText(const QString& text)
{
    m_label.setText(text);
    m_bar.setPanelText(m_panel, text);
    if (m_notePanel > 0)
        m_bar.setPanelText(m_notePanel, QString());
}

void StatusLine::addNote(const QString& note)
{
    m_label.setText(m_label.text() + QStringLiteral("   ") + note);
    if (m_notePanel > 0)
        m_bar.setPanelText(m_notePanel, note);
}

void StatusLine::paintNow()
{
    m_label.repaint();
    m_bar.repaint();
}
