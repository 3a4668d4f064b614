#include "rotate/MForm.h"

#include "pictures/FailureLog.h"
#include "pictures/RawFileTypes.h"
#include "rotate/RotateLog.h"

#include "pictures/PictureDocument.h"
#include "pictures/PicturePool.h"
#include "pictures/Pictures.h"
#include "platform/BusyCursor.h"
#include "platform/ImageControl.h"
#include "platform/MessageBoxes.h"
#include "platform/OverwriteQuestion.h"
#include "platform/PictureBox.h"
#include "platform/PixelAccess.h"
#include "platform/Units.h"
#include "platform/WindowHelpers.h"
#include "rotate/Mirror.h"
#include "rotate/Rotation.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {

const QString kFilter =
    QStringLiteral("Todos los formatos de Imagen soportados|*.bmp;*.jpg;*.jpeg;*.gif;*.wmf;*.emf;*.ico;*.cur;")
    + QString::fromUtf8(rawpicture::kFileGlobs)
    + QStringLiteral(
        "|Bitmaps (*.bmp;*.dib)|*.bmp;*.dib|Imagen GIF (*.gif)|*.gif|Imagen JPEG(*.jpg;*.jpeg)|*.jpg;*.jpeg"
        "|Metal Filas (*.wmf;*.emf)|*.wmf;*.emf|")
    + QString::fromUtf8(rawpicture::kFilterEntry) + QStringLiteral("|Iconos (*.ico;*.cur)|*.ico;*");

// A picture over the surface's own pixels, without a copy: NewImage paints the result as it
// grows while the operation keeps writing to the surface.
QImage viewOf(const QImage& pixels)
{
    if (pixels.isNull())
        return QImage();
    return QImage(pixels.constBits(), pixels.width(), pixels.height(), pixels.bytesPerLine(), pixels.format());
}

}  // namespace

MForm::MForm(PicturePool& pool, MessageBoxes& messages, FileDialogs& dialogs, const QuitFlag& quitting, QWidget* parent)
    : QMainWindow(parent), Dialog(dialogs, this), m_messages(messages), m_model(pool, PicturePool::Shown),
      m_runner(quitting)
{
    setObjectName(QStringLiteral("MForm"));
    setWindowTitle(QStringLiteral("Nimbora: Rotar y Voltear imagen "));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    buildLayout();
    buildMenu();
    adjustSize();
    setFixedSize(sizeHint());
    windows::placeWindow(this, QPoint(units::twipsToPixels(5160), units::twipsToPixels(2220)));

    connect(&m_model, &PictureModel::loadingChanged, this, [this](bool loading) {
        if (!loading)
            unsetCursor();
    });
    connect(&m_model, &PictureModel::changed, this, [this] {
        if (m_model.shown())
            pictureOpened(*m_model.shown());
    });
    connect(&m_model, &PictureModel::failed, this,
            [this](const std::shared_ptr<PictureDocument>& document) { pictureOpened(*document); });

    Dialog.DialogTitle = QStringLiteral("Nimbora : guardar como. Rotar y Voltear imagen...");
    Dialog.Filter = kFilter;
    Dialog.CancelError = false;

    connect(mnuOpen, &QAction::triggered, this, &MForm::openPicture);
    connect(mnuSave, &QAction::triggered, this, &MForm::save);
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);
    connect(cmdRotate, &QPushButton::clicked, this, &MForm::RotateIt);
    connect(cmdFlip, &QPushButton::clicked, this, &MForm::FlipIt);
    connect(cmdUpDown, &QScrollBar::valueChanged, this, &MForm::showAngle);
    connect(&m_runner, &ColumnRunner::refresh, this, &MForm::showProgress);
    connect(&m_runner, &ColumnRunner::finished, this, &MForm::operationEnded);
}

MForm::~MForm()
{
    // NewImage may still show a view of NPB's pixels; drop it before the surfaces go.
    NewImage->setPicture(QImage());
}

void MForm::showAngle()
{
    DegreeL->setText(QString::number(cmdUpDown->value()) + QStringLiteral("Grados"));
}

void MForm::openPicture()
{
    if (busy())
        return;
    const Status shown = Dialog.ShowOpen();
    if (shown && Dialog.Cancelled())
        return;  // a cancelled open changes nothing
    // The name as chosen now: a save dialog may change the dialog's name before the picture comes.
    const QString title = Dialog.FileTitle();
    if (!shown) {
        refuseOpen(Dialog.FileName, title, shown.error());
        return;
    }
    setCursor(Qt::WaitCursor);
    m_openedTitle = title;
    m_model.load(Dialog.FileName);
}

void MForm::refuseOpen(const QString& path, const QString& title, const VbError& error)
{
    failure::told(lcRotate(), "opening a picture to turn", path, error);
    m_messages.MsgBox(QStringLiteral("Error - no se puede cargar : ") + title, msgbox::Buttons::Ok,
                      msgbox::Icon::Exclamation, QStringLiteral("Error!"));
}

void MForm::pictureOpened(const PictureDocument& document)
{
    const QString title = m_openedTitle;
    if (!document.isShown()) {
        refuseOpen(document.path(), title, document.error());
        return;
    }
    const QImage& picture = document.picture();
    Original->setPicture(picture);
    setWindowTitle(QStringLiteral("Nimbora 1.08 - ") + title);
    OPB->setPicture(picture);
    NewImage->setPicture(LoadPicture());
    NPB->setPicture(LoadPicture());
    NPB->resize(OPB->width(), OPB->height());
    NPB->Cls();  // a hidden box gets no resize event: make its pixels the new size now
    mnuSave->setEnabled(false);
    cmdFlip->setEnabled(true);
    cmdRotate->setEnabled(true);
    m_imageSaved = true;
}

void MForm::startOperation(int columns, ColumnRunner::Step step)
{
    // The window's own pointer, not the application's: the operation spans many turns of the
    // event loop, and the main window stays usable meanwhile.
    setCursor(Qt::WaitCursor);
    NewImage->setPicture(viewOf(NPB->hDC()));
    m_runner.start(columns, std::move(step));
}

void MForm::RotateIt()
{
    if (busy() || opening() || OPB->Picture().isNull())
        return;
    NewImage->setPicture(LoadPicture());
    NPB->setPicture(LoadPicture());
    m_source = toSurfaceFormat(OPB->Image());
    const int degrees = pixelops::turnDegrees(ClockO->isChecked(), cmdUpDown->value());
    auto rotation = std::make_shared<pixelops::Rotation>(m_source.size(), degrees);
    startOperation(rotation->columnCount(),
                   [this, rotation](int column) { rotation->column(m_source, NPB->hDC(), column); });
}

void MForm::FlipIt()
{
    if (busy() || opening() || OPB->Picture().isNull())
        return;
    NPB->Cls();  // the previous result stays underneath until each column covers it
    m_source = toSurfaceFormat(OPB->Image());
    const auto axis = HFlipO->isChecked() ? pixelops::MirrorAxis::Horizontal : pixelops::MirrorAxis::Vertical;
    auto mirror = std::make_shared<pixelops::Mirror>(m_source.size(), axis);
    startOperation(mirror->columnCount(), [this, mirror](int column) { mirror->column(m_source, NPB->hDC(), column); });
}

void MForm::showProgress()
{
    NewImage->setPicture(viewOf(NPB->hDC()));
}

void MForm::operationEnded()
{
    // The result becomes NPB's picture and NewImage's: what Save writes and what a mirror
    // starts from underneath.
    const QImage result = NPB->Image();
    NewImage->setPicture(result);
    NPB->setPicture(result);
    m_source = QImage();
    mnuSave->setEnabled(true);
    m_imageSaved = false;
    unsetCursor();
    emit operationFinished();
    if (m_closePending) {
        m_closePending = false;
        close();
    }
}

void MForm::save()
{
    if (busy())
        return;
    const Status shown = Dialog.ShowSave();
    if (shown && Dialog.Cancelled())
        return;  // a cancelled save writes nothing and keeps ImageSaved
    // The dialog may offer the opened file's own name: never write over a file unasked.
    if (shown && !confirmOverwrite(m_messages, Dialog.FileName))
        return;
    Status written = shown;
    if (shown) {
        BusyCursor cursor;
        written = SavePicture(NewImage->Picture(), Dialog.FileName);
    }
    if (!written) {
        failure::told(lcRotate(), "saving the turned picture", Dialog.FileName, written.error());
        m_messages.MsgBox(QStringLiteral("Error - no se puede guardar : ") + Dialog.FileTitle(), msgbox::Buttons::Ok,
                          msgbox::Icon::Exclamation, QStringLiteral("Error!"));
        return;
    }
    m_imageSaved = true;
}

void MForm::closeEvent(QCloseEvent* event)
{
    if (busy()) {
        // Asked once the running operation has ended.
        m_closePending = true;
        event->ignore();
        return;
    }
    if (m_imageSaved) {
        closeNow(event);
        return;
    }
    const int answer =
        m_messages.MsgBox(QStringLiteral("La actual imagen no ha sido guardada. Guardar ahora ?"),
                          msgbox::Buttons::YesNoCancel, msgbox::Icon::Question, QStringLiteral("Sin guardar"));
    if (answer == msgbox::kNo) {
        closeNow(event);
        return;
    }
    event->ignore();
    if (answer == msgbox::kYes)
        save();
}

void MForm::closeNow(QCloseEvent* event)
{
    // A picture still being decoded is dropped, never waited for.
    m_model.cancel();
    unsetCursor();
    event->accept();
}
