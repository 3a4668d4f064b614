/*
 * Builds and runs the show's own window: a black window sized 800×585, centred and then made to
 * cover the screen, with a white picture surface 24 pixels from the top and a green label at the
 * top-left corner. The owner feeds it through setLabelText and showPicture. The activated signal
 * fires once, on the first show, and unloaded fires once, on the first close. A left-button
 * release on the window, the picture or the label closes it, and so does Esc.
 */
#include "slideshow/slideform.h"

#include "platform/Colors.h"
#include "platform/PictureBox.h"
#include "platform/WindowHelpers.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

namespace {
constexpr int kImageTop = 24;  // 360 twips
}

slideform::slideform(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("slideform"));
    setWindowTitle(QStringLiteral("Nimbora : Modo Show    - clic con el ratón para salir -"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    // Closing only hides the window; the object lives on until its owner deletes it, so the owner
    // can still reach it after unloaded.
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    // Without auto-fill the black Window colour of the palette would not be painted.
    setAutoFillBackground(true);
    resize(800, 585);
    // Centres the design size on the primary screen. With an available area of 1920×1040 at the
    // origin, (960,520) minus rect().center() (399,292) puts the top-left corner at (561,228).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        windows::placeWindow(this, screen->availableGeometry().center() - rect().center());
    // After the design size and place: moving a hidden window clears the maximized state.
    windows::coverScreen(this, owner);

    Image1 = new PictureBox(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setBackColor(colors::kWhite);
    Image1->setBorderStyle(0);
    Image1->setAutoRedraw(true);
    Image1->setAutoSize(true);
    // Load: the surface starts as large as the screen, so the loading view is a white area.
    const QSize screen = screenSize();
    Image1->Move(0, kImageTop, screen.width(), screen.height());

    Label1show = new QLabel(this);
    Label1show->setObjectName(QStringLiteral("Label1show"));
    QPalette lp = Label1show->palette();
    lp.setColor(QPalette::WindowText, QColor(0, 255, 0));
    Label1show->setPalette(lp);
    Label1show->setAutoFillBackground(false);
    Label1show->move(0, 0);
    Label1show->raise();

    // Clicks on the picture or the label go to those children and never reach mouseReleaseEvent,
    // so the filter below catches them.
    Image1->installEventFilter(this);
    Label1show->installEventFilter(this);
}

QSize slideform::screenSize() const
{
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    // With no screen at all, 800×600 stands in, so callers always get a non-empty size.
    return s ? s->geometry().size() : QSize(800, 600);
}

void slideform::setLabelText(const QString& text)
{
    Label1show->setText(text);
    Label1show->adjustSize();
}

void slideform::showPicture(const QImage& picture)
{
    Image1->setPicture(picture);
}

void slideform::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // showEvent runs on every show, for example after a restore, so the flag limits the fill and
    // activated to the first one.
    if (!m_activated) {
        m_activated = true;
        // Where no window manager maximizes windows, fill the screen ourselves (under Wayland the
        // full-screen state already covers the output).
        QScreen* s = screen();
        if (s && windows::placesOwnWindows()) {
            setGeometry(s->availableGeometry());
            setWindowState(windowState() | Qt::WindowMaximized);
        }
        emit activated();
    }
}

void slideform::closeEvent(QCloseEvent* event)
{
    // closeEvent can run more than once; the flag keeps unloaded to a single emission.
    if (!m_unloaded) {
        m_unloaded = true;
        emit unloaded();
    }
    event->accept();
}

void slideform::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a release inside the window closes it; a press dragged out and released elsewhere does
    // not.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        close();
    else
        QWidget::mouseReleaseEvent(event);
}

bool slideform::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == Image1 || watched == Label1show) && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton) {
            close();
            // Returning true consumes the release, so the child never handles it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void slideform::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape)
        return QWidget::keyPressEvent(event);
    event->accept();
    close();
}
