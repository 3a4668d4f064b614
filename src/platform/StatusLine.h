#pragma once

#include <QString>

class PanelStatusBar;
class QLabel;

// The main window's status text: the status label, and the same text in one panel of the
// status bar, where it stays readable whatever lies over the label. A note added to the text
// also gets a panel of its own, where the status panel is too narrow for both.
class StatusLine {
public:
    // notePanel 0: notes only join the label's text.
    StatusLine(QLabel& label, PanelStatusBar& bar, int panel, int notePanel = 0);

    QString text() const;
    // Clears the note's panel.
    void setText(const QString& text);
    // `note` after the text, three blanks between.
    void addNote(const QString& note);
    // Paints the text now, before long work on the window's thread, without running other events.
    void paintNow();

private:
    QLabel& m_label;
    PanelStatusBar& m_bar;
    int m_panel;
    int m_notePanel;
};
