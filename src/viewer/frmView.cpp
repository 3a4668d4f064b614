#include "viewer/frmView.h"

#include "platform/ImageControl.h"
#include "platform/MessageBoxes.h"
#include "platform/Pictures.h"
#include "platform/ProcessInfo.h"
#include "platform/Units.h"
#include "platform/WindowHelpers.h"

#include <QEvent>
#include <QMouseEvent>

namespace {

int twipsToPx(double twips) { return units::roundHalfEven(twips / units::kTwipsPerPixel); }

}  // namespace

frmView::frmView(MessageBoxes& messages, QSize screenPixels, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      messages_(messages)
{
    setObjectName(QStringLiteral("frmView"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Nimbora : Pantalla Completa modo Mini           clic con el ratón para salir "));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    if (screenPixels.isEmpty())
        screenTwips_ = QSize(units::screenWidthTwips(), units::screenHeightTwips());
    else
        screenTwips_ = QSize(units::pixelsToTwips(screenPixels.width()), units::pixelsToTwips(screenPixels.height()));
    resize(384, 307);
    // Load: centred on the screen.
    move((twipsToPx(screenTwips_.width()) - width()) / 2, (twipsToPx(screenTwips_.height()) - height()) / 2);
    imgPic = new ImageControl(this);
    imgPic->setObjectName(QStringLiteral("imgPic"));
    imgPic->hide();
    connect(imgPic, &ImageControl::Click, this, &QWidget::close);
}

void frmView::SetPicture(const QString& path)
{
    if (!path.isEmpty())
        FitPictureToScreen(path);
}

void frmView::FitPictureToScreen(const QString& path)
{
    imgPic->hide();
    imgPic->setStretch(false);
    auto picture = LoadPicture(path);
    if (!picture || picture->isNull()) {
        imgPic->setPicture(QImage());
        messages_.MsgBox(QStringLiteral("Error leyendo la imagen, probablemente no haya leido alguna aun"),
                         msgbox::Buttons::Ok, msgbox::Icon::Information, processinfo::kAppTitle);
        return;
    }
    imgPic->setPicture(*picture);
    const double w = units::pixelsToTwips(picture->width());
    const double h = units::pixelsToTwips(picture->height());
    const double sw = screenTwips_.width();
    const double sh = screenTwips_.height();
    double fw = w;
    double fh = h;
    // One reduction only: a picture brought to the screen's width is not checked against its height.
    if (w > sw) {
        const double ratio = w / sw;
        fw = sw;
        fh = h / ratio;
    } else if (h > sh) {
        const double ratio = h / sh;
        fh = sh;
        fw = w / ratio;
    }
    if (fw != w || fh != h)
        imgPic->setStretch(true);
    pictureTwips_ = QSize(units::roundHalfEven(fw), units::roundHalfEven(fh));
    imgPic->resize(twipsToPx(pictureTwips_.width()), twipsToPx(pictureTwips_.height()));
    fittedTwips_ = QSize(pictureTwips_.width(), pictureTwips_.height() + 330);
    resize(twipsToPx(fittedTwips_.width()), twipsToPx(fittedTwips_.height()));
    imgPic->show();
    centrePicture();
}

void frmView::centrePicture()
{
    if (pictureTwips_.isEmpty())
        return;
    // On the screen's size, not the inner area's.
    imgPic->move(twipsToPx((screenTwips_.width() - pictureTwips_.width()) / 2.0),
                 twipsToPx((screenTwips_.height() - pictureTwips_.height()) / 2.0));
}

void frmView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    centrePicture();
}

void frmView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    close();
}

void frmView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // Only a focus it actually had can be lost.
    if (isActiveWindow())
        wasActive_ = true;
    else if (wasActive_)
        close();
}

frmView* ViewThumbFullScreen(const QString& path, MessageBoxes& messages, QWidget* owner, QSize screenPixels)
{
    auto* view = new frmView(messages, screenPixels, owner);
    view->SetPicture(path);
    view->setWindowState(Qt::WindowMaximized);
    windows::showModeless(view, owner);
    return view;
}
