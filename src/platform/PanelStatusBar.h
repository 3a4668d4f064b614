#pragma once

#include <QFrame>
#include <QList>

class QLabel;

// A panel with a row of its own under the others (see PanelStatusBar).
struct PanelOwnRow {
    int panel = 0;           // 0: every panel in one row
    int firstRowHeight = 0;  // the height of the other panels' row
};

// A status bar of fixed panels (1-based, as the callers count them), each showing one text.
// One panel may have a row of its own under the others, as wide as the bar: its text wraps (at
// blanks, or anywhere in a long name) and the bar grows by the lines it needs, so the text is
// always read whole.
class PanelStatusBar : public QFrame {
    Q_OBJECT
public:
    explicit PanelStatusBar(const QList<int>& panelWidths, QWidget* parent = nullptr, PanelOwnRow ownRow = {});

    int panelCount() const;
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);
    void setPanelFont(int panel, const QFont& font);
    // Takes the height its texts need now, window and all, rather than when the window's
    // layout next runs: before painting ahead of long work.
    void settleNow();
    // The panel's rectangle in this bar's coordinates, for drawing laid over it.
    QRect panelRect(int panel) const;
    // The rectangle of the row that holds the panel, in this bar's coordinates.
    QRect rowRect(int panel) const;

private:
    QList<QLabel*> m_panels;
    QWidget* m_firstRow = nullptr;  // with a panel on a row of its own
};
