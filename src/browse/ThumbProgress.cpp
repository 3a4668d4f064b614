/*
 * A status-bar progress strip made of two widgets. The frame paints the button-coloured ground and
 * the text. A child slide, sized to the filled fraction, paints the same text at the same spot in
 * highlight colours, so the text changes colour where the fill ends.
 */
#include "browse/ThumbProgress.h"

#include "platform/PanelStatusBar.h"
#include "platform/Units.h"

#include <QPainter>

namespace {

// The filled part: highlight background, the strip's text in highlight text colour.
class ProgressSlide : public QWidget {
public:
    ProgressSlide(ThumbProgress* strip) : QWidget(strip), m_strip(strip)
    {
        setObjectName(QStringLiteral("picProgressSlide"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().highlight());
        p.setPen(palette().highlightedText().color());
        // This is the same vertical placement as the strip's paintEvent, so the two texts line up
        // exactly.
        const int y = units::roundHalfEven((height() - p.fontMetrics().height()) / 2.0);
        p.drawText(QPoint(3, y + p.fontMetrics().ascent()), m_strip->text());
    }

private:
    ThumbProgress* m_strip;
};

}  // namespace

ThumbProgress::ThumbProgress(PanelStatusBar* statusBar) : QFrame(statusBar), m_statusBar(statusBar)
{
    setObjectName(QStringLiteral("picProgress"));
    m_slide = new ProgressSlide(this);
    // The slide starts one pixel wide, the same width ResetProgress gives it.
    m_slide->resize(1, 1);
    hide();
}

void ThumbProgress::place()
{
    // The strip takes panel 2's horizontal span and the row's height less its top pixel. It is
    // placed again on each reset and show, so it follows the status bar's current geometry.
    const QRect panel = m_statusBar->panelRect(2);
    const QRect row = m_statusBar->rowRect(2);
    setGeometry(panel.left(), row.top() + 1, panel.width(), row.height() - 1);
    // Raising keeps the strip above the status bar's own panels.
    raise();
}

void ThumbProgress::ResetProgress()
{
    m_text.clear();
    place();
    m_slide->setGeometry(0, 0, 1, contentsRect().height());
    update();
}

void ThumbProgress::ShowProgress(int16_t percent, const QString& text)
{
    place();
    show();
    m_slide->show();
    m_text = text;
    const int inner = contentsRect().width();
    // The multiplication comes before the division, so an inner width of 200 at 37 percent fills
    // 74 pixels.
    m_slide->setGeometry(0, 0, inner * percent / 100, contentsRect().height());
    update();
    m_slide->update();
}

int ThumbProgress::filledWidth() const
{
    return m_slide->width();
}

void ThumbProgress::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    p.setPen(palette().buttonText().color());
    const int y = units::roundHalfEven((height() - p.fontMetrics().height()) / 2.0);
    p.drawText(QPoint(3, y + p.fontMetrics().ascent()), m_text);
}
