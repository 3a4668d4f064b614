/*
 * Shows one picture alone in a black window that deletes itself when closed. The constructor
 * centres the window, hides the picture control and connects the model's signals. SetPicture
 * starts the load, and pictureLoaded either fits the picture to the screen or reports the failure;
 * both then call the opener. Sizes are kept in twips and turned into pixels only when applied. A
 * click, Esc, or losing focus it once had closes the window, and closing cancels a pending decode.
 */
#include "viewer/frmView.h"

#include "pictures/FailureLog.h"
#include "viewer/ViewerLog.h"

#include "pictures/PictureDocument.h"
#include "pictures/PicturePool.h"
#include "pictures/PictureViews.h"
#include "platform/BusyWhileLoading.h"
#include "platform/ImageControl.h"
#include "platform/MessageBoxes.h"
#include "platform/ProcessInfo.h"
#include "platform/Units.h"
#include "platform/WindowHelpers.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

namespace {

int twipsToPx(double twips)
{
    // Rounds half to even, so 2.5 pixels gives 2.
    return units::roundHalfEven(twips / units::kTwipsPerPixel);
}

}  // namespace

frmView::frmView(PicturePool& pool, MessageBoxes& messages, QSize screenPixels, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_model(pool, PicturePool::Shown), m_messages(messages)
{
    setObjectName(QStringLiteral("frmView"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Nimbora : Pantalla Completa modo Mini           clic con el ratón para salir "));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    // An empty size falls back to the screen size from the units module; a given size is turned
    // into twips.
    if (screenPixels.isEmpty())
        m_screenTwips = QSize(units::screenWidthTwips(), units::screenHeightTwips());
    else
        m_screenTwips = QSize(units::pixelsToTwips(screenPixels.width()), units::pixelsToTwips(screenPixels.height()));
    // A starting size, so the window can be centred before any picture has come.
    resize(384, 307);
    // Load: centred on the screen.
    windows::placeWindow(
        this,
        QPoint((twipsToPx(m_screenTwips.width()) - width()) / 2, (twipsToPx(m_screenTwips.height()) - height()) / 2));
    imgPic = new ImageControl(this);
    imgPic->setObjectName(QStringLiteral("imgPic"));
    imgPic->hide();
    connect(imgPic, &ImageControl::Click, this, &QWidget::close);

    new BusyWhileLoading(m_model);
    // changed can come without a shown document, so only a document that is there gets fitted.
    connect(&m_model, &PictureModel::changed, this, [this] {
        if (m_model.shown())
            pictureLoaded(*m_model.shown());
    });
    // A failed load goes the same way; pictureLoaded finds it not shown and tells the user.
    connect(&m_model, &PictureModel::failed, this,
            [this](const std::shared_ptr<PictureDocument>& document) { pictureLoaded(*document); });
    // Left before its picture came: the window never opens.
    connect(&m_model, &PictureModel::dropped, this, [this] {
        if (!isVisible())
            deleteLater();
    });
}

void frmView::SetPicture(const QString& path)
{
    // With no path nothing is loaded, and the window opens empty at once through the opener.
    if (path.isEmpty()) {
        open();
        return;
    }
    FitPictureToScreen(path);
}

void frmView::open()
{
    if (m_open)
        m_open();
}

void frmView::FitPictureToScreen(const QString& path)
{
    imgPic->hide();
    // Stretch is reset so an unreduced picture shows at its own size; pictureLoaded turns it back
    // on when it reduces the picture.
    imgPic->setStretch(false);
    m_model.load(path);
}

void frmView::pictureLoaded(const PictureDocument& document)
{
    const QImage& picture = document.screenPicture();
    if (!document.isShown() || picture.isNull()) {
        imgPic->setPicture(QImage());
        // The message first, then the empty black window.
        m_telling = true;
        failure::told(lcViewer(), "showing the picture full screen", document.path(), document.error());
        m_messages.MsgBox(QStringLiteral("Error leyendo la imagen, probablemente no haya leido alguna aun"),
                          msgbox::Buttons::Ok, msgbox::Icon::Information, processinfo::kAppTitle);
        m_telling = false;
        open();
        return;
    }
    imgPic->setPicture(picture);
    const double w = units::pixelsToTwips(picture.width());
    const double h = units::pixelsToTwips(picture.height());
    const double sw = m_screenTwips.width();
    const double sh = m_screenTwips.height();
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
    // Stretching is needed only when one of the sides changed.
    if (fw != w || fh != h)
        imgPic->setStretch(true);
    m_pictureTwips = QSize(units::roundHalfEven(fw), units::roundHalfEven(fh));
    imgPic->resize(twipsToPx(m_pictureTwips.width()), twipsToPx(m_pictureTwips.height()));
    m_fittedTwips = QSize(m_pictureTwips.width(), m_pictureTwips.height() + 330);
    // A window already covering the screen keeps filling it; only one that does not takes the fit.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        resize(twipsToPx(m_fittedTwips.width()), twipsToPx(m_fittedTwips.height()));
    imgPic->show();
    centrePicture();
    open();
}

void frmView::centrePicture()
{
    // There is nothing to place before the first fit.
    if (m_pictureTwips.isEmpty())
        return;
    // On the screen's size, not the inner area's.
    imgPic->move(twipsToPx((m_screenTwips.width() - m_pictureTwips.width()) / 2.0),
                 twipsToPx((m_screenTwips.height() - m_pictureTwips.height()) / 2.0));
}

void frmView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Each resize places the picture again against the screen's size.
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
    // The window closes on deactivation only after it has been active, so it is not closed before
    // it first gets focus. While the message is up, losing focus clears m_wasActive, so the window
    // then waits to become active again.
    if (event->type() != QEvent::ActivationChange)
        return;
    // Only a focus it actually had can be lost.
    if (isActiveWindow())
        m_wasActive = true;
    else if (m_telling)
        m_wasActive = false;
    else if (m_wasActive)
        close();
}

void frmView::closeEvent(QCloseEvent* event)
{
    // Closed during the load: the decode is dropped, never waited for.
    m_model.cancel();
    QWidget::closeEvent(event);
}

void frmView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape)
        return QWidget::keyPressEvent(event);
    event->accept();
    close();
}

frmView* ViewThumbFullScreen(const QString& path, PicturePool& pool, PictureViews* views, MessageBoxes& messages,
                             QWidget* owner, QSize screenPixels)
{
    // The screen the window covers is its owner's.
    if (screenPixels.isEmpty() && owner && owner->screen())
        screenPixels = owner->screen()->size();
    auto* view = new frmView(pool, messages, screenPixels, owner);
    if (views) {
        view->model().setGate(&views->gate());
        views->add(view->model());
    }
    // The window covers the screen and shows only when this runs, after the picture or the message
    // has come.
    view->setOpener([view, owner] {
        windows::coverScreen(view, owner);
        windows::showModeless(view, owner);
    });
    // This call must come after setOpener, because an empty path opens the window at once through
    // the opener.
    view->SetPicture(path);
    return view;
}
