#pragma once

#include <QFrame>
#include <QList>

class QLabel;

// A status bar of fixed panels (1-based, as the callers count them), each showing one text.
class PanelStatusBar : public QFrame {
    Q_OBJECT
public:
    explicit PanelStatusBar(const QList<int>& panelWidths, QWidget* parent = nullptr);

    int panelCount() const;
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);
    // The panel's rectangle in this bar's coordinates, for drawing laid over it.
    QRect panelRect(int panel) const;

private:
    QList<QLabel*> m_panels;
};
