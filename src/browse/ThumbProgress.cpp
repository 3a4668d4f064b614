#include "browse/ThumbProgress.h"

#include "platform/PanelStatusBar.h"
#include "platform/Units.h"
#include "platform/WindowHelpers.h"

#include <QPainter>

namespace {

// The filled part: highlight background, the strip's text in highlight text colour.
class ProgressSlide : public QWidget {
public:
    ProgressSlide(ThumbProgress* strip) : QWidget(strip), strip_(strip) { setObjectName(QStringLiteral("picProgressSlide")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().highlight());
        p.setPen(palette().highlightedText().color());
        const int y = units::roundHalfEven((height() - p.fontMetrics().height()) / 2.0);
        p.drawText(QPoint(3, y + p.fontMetrics().ascent()), strip_->text());
    }

private:
    ThumbProgress* strip_;
};

}  // namespace

ThumbProgress::ThumbProgress(PanelStatusBar* statusBar) : QFrame(statusBar), statusBar_(statusBar)
{
    setObjectName(QStringLiteral("picProgress"));
    slide_ = new ProgressSlide(this);
    slide_->resize(1, 1);
    hide();
}

void ThumbProgress::place()
{
    const QRect panel = statusBar_->panelRect(2);
    setGeometry(panel.left(), 1, panel.width(), statusBar_->height() - 1);
    raise();
}

void ThumbProgress::ResetProgress()
{
    text_.clear();
    place();
    slide_->setGeometry(0, 0, 1, contentsRect().height());
    update();
}

void ThumbProgress::ShowProgress(int16_t percent, const QString& text)
{
    place();
    show();
    slide_->show();
    text_ = text;
    const int inner = contentsRect().width();
    slide_->setGeometry(0, 0, inner * percent / 100, contentsRect().height());
    update();
    slide_->update();
    windows::doEvents();
}

int ThumbProgress::filledWidth() const
{
    return slide_->width();
}

void ThumbProgress::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    p.setPen(palette().buttonText().color());
    const int y = units::roundHalfEven((height() - p.fontMetrics().height()) / 2.0);
    p.drawText(QPoint(3, y + p.fontMetrics().ascent()), text_);
}
