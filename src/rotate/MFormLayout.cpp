/*
 * Builds MForm's fixed-size contents and its File menu: two stretched image controls show the
 * opened picture and the result, and two hidden picture boxes hold the pixels the operations read
 * and write. A rotate frame offers a direction, a degree bar and a button, and a flip frame offers
 * an axis and a button. Both buttons and the Save entry start disabled: pictureOpened enables the
 * buttons, and operationEnded enables Save. The constructor calls buildLayout before buildMenu,
 * then fixes the window to its size hint, so these sizes set the window's size.
 */
#include "rotate/MForm.h"

#include "platform/Colors.h"
#include "platform/DesignLook.h"
#include "platform/ImageControl.h"
#include "platform/PictureBox.h"
#include "platform/Units.h"
#include "platform/WrapButton.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

using units::twipsRect;

namespace {

using designlook::place;

// The command buttons share one size and face, and stay disabled until a picture has been opened.
QPushButton* cyanButton(QWidget* parent, const char* name, const QString& caption, int left, int top)
{
    auto* b = place(new WrapButton(caption, parent), name, left, top, 2172, 492);
    designlook::commandFace(b, 8.25, true);
    b->setEnabled(false);
    return b;
}

// Option buttons have a place only: they reach to their frame's inner edge.
QRadioButton* option(QWidget* parent, const char* name, const QString& caption, int left, int top, int frameWidth)
{
    // Example: in a frame 3015 wide, a button at 240 gets a width of 3015 - 240 - 30 = 2745.
    return place(new QRadioButton(caption, parent), name, left, top, frameWidth - left - 30, 300);
}

// Stretching draws a picture of any size scaled into the fixed box.
ImageControl* stretchedImage(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* image = place(new ImageControl(parent), name, left, top, width, height);
    image->setStretch(true);
    image->setBorderStyle(1);
    return image;
}

// The box stays hidden and only holds pixels: NPB is the surface whose hDC the column steps write
// into, while NewImage shows a view of it.
PictureBox* workSurface(QWidget* parent, const char* name, int left, int top)
{
    auto* box = place(new PictureBox(parent), name, left, top, 612, 732);
    box->setBorderStyle(0);
    box->setBackColor(colors::kWhite);
    box->setAutoRedraw(true);
    box->setAutoSize(true);
    box->hide();
    return box;
}

}  // namespace

void MForm::buildLayout()
{
    auto* centre = new QWidget(this);
    centre->setObjectName(QStringLiteral("centre"));
    // This fixed size is what the constructor's adjustSize and setFixedSize turn into the window's
    // size.
    centre->setFixedSize(units::twipsToPixels(6240), units::twipsToPixels(4755));
    designlook::setLook(centre, designlook::Look::Surface);
    setCentralWidget(centre);

    Original = stretchedImage(centre, "Original", 240, 240, 2640, 2520);
    NewImage = stretchedImage(centre, "NewImage", 3240, 240, 2760, 2520);
    OPB = workSurface(centre, "OPB", 120, 1080);
    NPB = workSurface(centre, "NPB", 3120, 1080);

    RotateF = place(new QGroupBox(QStringLiteral("Rotar la imagen"), centre), "RotateF", 3120, 2760, 3015, 1932);
    designlook::setLook(RotateF, designlook::Look::Surface);
    ClockO = option(RotateF, "ClockO", QStringLiteral("Sentido agujas del reloj"), 240, 240, 3015);
    AntiClockO = option(RotateF, "AntiClockO", QStringLiteral("Sentido Contrario agujas del reloj"), 240, 600, 3015);
    // RotateIt passes ClockO->isChecked() to turnDegrees, so AntiClockO only matters by leaving
    // ClockO unchecked.
    ClockO->setChecked(true);
    Label1 = place(new QLabel(QStringLiteral("de :"), RotateF), "Label1", 240, 960, 360, 252);
    // showAngle replaces this text once the bar's value changes.
    DegreeL = place(new QLabel(QStringLiteral("90 grados"), RotateF), "DegreeL", 600, 960, 972, 252);
    DegreeL->setToolTip(QStringLiteral("The Amount in Degrees that the Pictue will be Rotated"));
    cmdUpDown = place(new QScrollBar(Qt::Vertical, RotateF), "cmdUpDown", 2040, 960, 135, 255);
    // A vertical bar grows downwards, so its lower arrow raises the value, as the design wants.
    cmdUpDown->setRange(0, 32767);
    cmdUpDown->setSingleStep(1);
    // With both steps at 1, every click moves the turn by one degree.
    cmdUpDown->setPageStep(1);
    cmdUpDown->setValue(0);
    cmdRotate = cyanButton(RotateF, "cmdRotate", QStringLiteral("Rotar ahora!"), 480, 1320);

    FlipF = place(new QGroupBox(QStringLiteral("Voltear la Imagen"), centre), "FlipF", 120, 2760, 2892, 1932);
    designlook::setLook(FlipF, designlook::Look::Surface);
    HFlipO = option(FlipF, "HFlipO", QStringLiteral("Horizontalmente"), 240, 360, 2892);
    VFlipO = option(FlipF, "VFlipO", QStringLiteral("Verticalmente"), 240, 840, 2892);
    // FlipIt mirrors horizontally while HFlipO is checked and vertically otherwise.
    HFlipO->setChecked(true);
    cmdFlip = cyanButton(FlipF, "cmdFlip", QStringLiteral("Voltear ahora !"), 360, 1320);
}

void MForm::buildMenu()
{
    mnuFile = menuBar()->addMenu(QStringLiteral("&Abrir"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    // Each entry gets its object name and its starting enabled state in one place.
    auto entry = [this](const char* name, const QString& caption, bool enabled) {
        auto* action = mnuFile->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(enabled);
        return action;
    };
    mnuOpen = entry("mnuOpen", QStringLiteral("&Imagen"), true);
    // Save stays disabled until a turn or mirror ends.
    mnuSave = entry("mnuSave", QStringLiteral("&Guardar"), false);
    mnuExit = entry("mnuExit", QStringLiteral("&Salir"), true);
}
