#pragma once

#include <QString>

class PanelStatusBar;
class QLabel;

// The main window's status text: the status label, and the same text in one panel of the
// status bar, where it stays readable whatever lies over the label.
class StatusLine {
public:
    StatusLine(QLabel& label, PanelStatusBar& bar, int panel);

    QString text() const;
    void setText(const QString& text);
    // `note` after the text, three blanks between.
    void addNote(const QString& note);
    // Paints the text now, before long work on the window's thread, without running other events.
    void paintNow();

private:
    QLabel& m_label;
    PanelStatusBar& m_bar;
    int m_panel;
};
