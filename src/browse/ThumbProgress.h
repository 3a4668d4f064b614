#pragma once

#include <QFrame>

class PanelStatusBar;

// The progress strip `picProgress` laid over the second panel of the status bar, with its
// filled part `picProgressSlide`; the same text is drawn on both, so it reads in the highlight
// text colour over the filled part and in the button text colour elsewhere.
class ThumbProgress : public QFrame {
    Q_OBJECT
public:
    explicit ThumbProgress(PanelStatusBar* statusBar);

    // Places and clears the strip before the first file (it stays hidden).
    void ResetProgress();
    // Redraws the strip for one file (painted at the next pass of the event loop).
    void ShowProgress(int16_t percent, const QString& text);

    int filledWidth() const;
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    PanelStatusBar* m_statusBar;
    QWidget* m_slide;  // picProgressSlide
    QString m_text;
};
