/*
 * Builds and runs the slideshow page: drive, folder and file lists pick pictures, a playlist
 * collects them, and a button starts the show. Adding writes entries at the shared state's count,
 * so the count follows the playlist rows; removing and deleting lower it. Starting needs at least
 * two playlist rows. It empties the kept pictures, saves the pause text, and runs the show window
 * modally with a ShowPlayer that reads the entries and emits each frame. The shared timer's ticks
 * drive the player; its interval is the pause from the seconds box, set again after each frame and
 * set to 0 when the window unloads or returns.
 */
#include "slideshow/SlideshowPanel.h"

#include "platform/DesignLook.h"

#include "pictures/FailureLog.h"
#include "pictures/Pictures.h"
#include "pictures/RawFileTypes.h"
#include "platform/DirListBox.h"
#include "platform/DriveListBox.h"
#include "platform/FileListBox.h"
#include "platform/MessageBoxes.h"
#include "platform/SettingNames.h"
#include "platform/UpDown.h"
#include "platform/VbListBox.h"
#include "platform/WindowHelpers.h"
#include "platform/WrapButton.h"
#include "slideshow/ShowPause.h"
#include "slideshow/ShowPlayer.h"
#include "slideshow/SlideshowLog.h"
#include "slideshow/slideform.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

using designlook::placePixels;

// The ';' after the last fixed glob separates it from the raw-file globs appended to the same
// pattern.
const QString kPattern = QStringLiteral("*.bmp;*.jpg;*.gif;*.ico;*.jpe;*.jpeg;*.cur;*.dqv;*.wmf;")
    + QString::fromLatin1(rawpicture::kFileGlobs);
constexpr const char* kShowIcon = ":/icons/show.svg";
// Row 0 of a new playlist; showCount starts at 0, so the first add writes over this row through
// setList instead of appending after it.
const QString kPlaceholder = QStringLiteral("List1show");

}  // namespace

// The frame is the QObject parent; owner parents the show window and the modal run.
SlideshowPanel::SlideshowPanel(QFrame& frame, QTimer& timer, PicturePool& pool, MessageBoxes& messages,
                               SettingsStore& settings, QWidget* owner)
    : QObject(&frame), m_timer(timer), m_pool(pool), m_messages(messages), m_settings(settings), m_owner(owner)
{
    setObjectName(QStringLiteral("SlideshowPanel"));
    m_runModal = [this](slideform& form) { windows::showModal(&form, m_owner); };
    build(frame);

    // The lists start on the working folder, as the classic lists do.
    const QString start = QDir::currentPath();
    {
        // The drive is set without emitting Change, so driveChanged cannot move the folder list
        // before the folder list is set from the working folder.
        const QSignalBlocker block(Driveshow);
        failure::stepOver(lcSlideshow(), Driveshow->setDrive(start),
                          "choosing the working folder's drive (the list keeps its first drive)");
    }
    // If the working folder cannot be opened, the folder list falls back to the top of the drive
    // the drive list holds; failures are only logged.
    if (!Dirshow->setPath(start))
        failure::stepOver(lcSlideshow(), Dirshow->setPath(Driveshow->DrivePath()),
                          "opening the drive's top folder (the list stays empty)");
    // The file list follows the folder list's actual path, which may be that fallback.
    failure::stepOver(lcSlideshow(), File1show->setPath(Dirshow->Path()),
                      "listing the start folder (the file list stays empty)");

    // Connected only after the lists are set, so the start-up changes above run no handlers.
    connectControls();
}

SlideshowPanel::~SlideshowPanel() = default;

slideform* SlideshowPanel::showWindow() const
{
    // Null when no show window is open: m_form is a guarded pointer and is cleared after each
    // show.
    return m_form.data();
}

void SlideshowPanel::build(QFrame& frame)
{
    Driveshow = placePixels(new DriveListBox(&frame), "Driveshow", 0, 8, 161, 21);
    Dirshow = placePixels(new DirListBox(&frame), "Dirshow", 0, 32, 161, 141);
    File1show = placePixels(new FileListBox(&frame), "File1show", 0, 176, 161, 266);
    File1show->setPattern(kPattern);
    File1show->setSystem(true);
    File1show->setHidden(false);
    File1show->setMultiSelect(1);

    FrameShowcmd = placePixels(new QGroupBox(&frame), "FrameShowcmd", 176, 8, 361, 49);
    Commandagre = placePixels(new WrapButton(QStringLiteral("Agregar"), FrameShowcmd), "Commandagre", 8, 8, 57, 33);
    Commandremo = placePixels(new WrapButton(QStringLiteral("Remover"), FrameShowcmd), "Commandremo", 72, 8, 57, 33);
    Commandbor = placePixels(new WrapButton(QStringLiteral("Borrar"), FrameShowcmd), "Commandbor", 136, 8, 49, 33);
    Commandst =
        placePixels(new WrapButton(QStringLiteral("Seleccionar Todo"), FrameShowcmd), "Commandst", 192, 8, 73, 33);
    Commanddst =
        placePixels(new WrapButton(QStringLiteral("Deseleccionar Todo"), FrameShowcmd), "Commanddst", 272, 8, 81, 33);

    Label7 = placePixels(
        new QLabel(QStringLiteral("Seleccione una carpeta con imagenes, haga clic sobre las imagenes que desee "
                                  "ver y presione agregar, luego presione el boton Iniciar(Abajo)."),
                   &frame),
        "Label7", 544, 8, 233, 49);
    Label7->setWordWrap(true);
    Label7->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The design box is a few pixels short of the four lines its text takes in our lettering, so
    // its last line, the one naming the start button, would be cut: it grows into the room left
    // above the playlist.
    Label7->resize(Label7->width(), qBound(Label7->height(), Label7->heightForWidth(Label7->width()), 64 - 8));

    List1show = placePixels(new VbListBox(&frame), "List1show", 168, 64, 617, 329);
    List1show->setSelectionMode(QAbstractItemView::MultiSelection);
    List1show->AddItem(kPlaceholder);

    // Starts at "1". The up-down's range of 0 to 10 writes into this box, and a 0 there becomes 1
    // second when the pause is read.
    Text1show = placePixels(new QLineEdit(QStringLiteral("1"), &frame), "Text1show", 176, 400, 33, 19);
    Text1show->setToolTip(
        QStringLiteral("Aumenta o Disminuye los segundos de espera antes de mostrar la imagen siguiente"));
    UpDown1 = placePixels(new UpDown(&frame), "UpDown1", 208, 400, 16, 17);
    UpDown1->setRange(0, 10);
    UpDown1->setIncrement(1);
    Labelseg = placePixels(new QLabel(QStringLiteral("&Seg. de espera antes de mostrar la imagen siguiente"), &frame),
                           "Labelseg", 232, 400, 337, 17);
    Labelseg->setBuddy(Text1show);
    Check1 = placePixels(new QCheckBox(QStringLiteral("&Mostrar ubicación de la imagen"), &frame), "Check1", 280, 424,
                         209, 17);
    Check1->setChecked(true);
    Check1->setToolTip(QStringLiteral("Mostrar ubicación de la imagen en el disco"));
    Commandini = placePixels(new QPushButton(QStringLiteral("Iniciar &Show"), &frame), "Commandini", 592, 408, 121, 41);
    // The picture comes with the program's resources (absent in the panel's own tests).
    if (QFile::exists(QString::fromLatin1(kShowIcon)))
        Commandini->setIcon(QIcon(QString::fromLatin1(kShowIcon)));
    Commandini->setToolTip(QStringLiteral("Iniciar el Show ! "));
}

void SlideshowPanel::connectControls()
{
    connect(Driveshow, &DriveListBox::Change, this, &SlideshowPanel::driveChanged);
    connect(Dirshow, &DirListBox::Change, this, &SlideshowPanel::folderChanged);
    connect(UpDown1, &UpDown::Change, this, &SlideshowPanel::upDownChanged);
    connect(Commandst, &QPushButton::clicked, this, &SlideshowPanel::selectAll);
    connect(Commanddst, &QPushButton::clicked, this, &SlideshowPanel::deselectAll);
    connect(Commandagre, &QPushButton::clicked, this, &SlideshowPanel::addSelected);
    connect(Commandremo, &QPushButton::clicked, this, &SlideshowPanel::removeAll);
    connect(Commandbor, &QPushButton::clicked, this, &SlideshowPanel::deleteSelected);
    connect(Commandini, &QPushButton::clicked, this, &SlideshowPanel::startShow);
    connect(&m_timer, &QTimer::timeout, this, &SlideshowPanel::timerTick);
}

void SlideshowPanel::driveChanged()
{
    // Set while the drive list is being put back below; that setDrive emits Change again, and this
    // return stops the handler from running inside itself.
    if (m_restoringDrive)
        return;
    const Status opened = Dirshow->setPath(Driveshow->DrivePath());
    if (opened)
        return;
    // Logs the failure with the drive path before telling the user.
    failure::told(lcSlideshow(), "opening the chosen drive", Driveshow->DrivePath(), opened.error());
    m_messages.MsgBox(QStringLiteral("Error en el dipositivo, quizas no haya insertado un disco extraible aun"),
                      msgbox::Buttons::Ok, msgbox::Icon::Information);
    // Back to the drive of the folder list, without moving the folder list itself.
    m_restoringDrive = true;
    failure::stepOver(lcSlideshow(), Driveshow->setDrive(Dirshow->Path()),
                      "choosing the folder's drive again (the drive list keeps the one picked)");
    m_restoringDrive = false;
}

void SlideshowPanel::folderChanged()
{
    failure::stepOver(lcSlideshow(), File1show->setPath(Dirshow->Path()),
                      "listing the chosen folder (the file list stays empty)");
}

void SlideshowPanel::upDownChanged()
{
    // The box, not the up-down, is what the show reads, so the up-down only writes its value here
    // as text.
    Text1show->setText(QString::number(UpDown1->Value()));
}

void SlideshowPanel::selectAll()
{
    for (int i = 0; i < File1show->ListCount(); ++i)
        File1show->setSelected(i, true);
}

void SlideshowPanel::deselectAll()
{
    for (int i = 0; i < File1show->ListCount(); ++i)
        File1show->setSelected(i, false);
}

QString SlideshowPanel::folderWithSlash(const QString& folder)
{
    // For example, "C:/pics" becomes "C:/pics/", and "C:/" is kept as it is.
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

void SlideshowPanel::addSelected()
{
    // The playlist's selection is cleared, so after adding no earlier row stays selected.
    for (int i = 0; i < List1show->ListCount(); ++i)
        List1show->setSelected(i, false);
    // Every entry of this add is built from the file list's current folder.
    m_state.showFolder = folderWithSlash(File1show->Path());
    for (int i = 0; i < File1show->ListCount(); ++i) {
        if (!File1show->Selected(i))
            continue;
        const QString entry = m_state.showFolder + File1show->List(i);
        // If the row at the count cannot be written, the entry is appended and the count is set to
        // the list's last row before the increment below. For example, with 5 rows the count
        // becomes 4, then 5. After removeAll the list is empty, so the first add takes this path:
        // the count becomes 0, then 1.
        if (!List1show->setList(m_state.showCount, entry)) {
            // The count lost step with the list: append, and count from the list again.
            List1show->AddItem(entry);
            m_state.showCount = List1show->ListCount() - 1;
        }
        ++m_state.showCount;
    }
    // Scrolls so that the last row added is in view.
    if (List1show->ListCount() > 0)
        List1show->setTopIndex(List1show->ListCount() - 1);
    File1show->Refresh();
    List1show->Refresh();
}

void SlideshowPanel::removeAll()
{
    List1show->Clear();
    m_state.showCount = 0;
}

void SlideshowPanel::deleteSelected()
{
    int i = 0;
    // After a removal, i is not advanced, because the next row has moved up into i.
    while (i < List1show->ListCount()) {
        if (!List1show->Selected(i)) {
            ++i;
            continue;
        }
        List1show->RemoveItem(i);
        // The placeholder is not counted, so removing it leaves the count at 0.
        m_state.showCount = std::max(0, m_state.showCount - 1);
    }
}

void SlideshowPanel::startShow()
{
    // Only one show at a time; a start while the window is open does nothing.
    if (m_form)
        return;
    m_state.showIndex = 0;
    m_state.showLoaded = false;
    const int entries = List1show->ListCount();
    // With fewer than two rows the earlier show's pictures are kept. Swapping with an empty vector
    // releases their memory before the new slots are sized.
    if (entries >= 2) {
        // Drop the pictures of an earlier show before reading this one's.
        std::vector<ShowSlot>().swap(m_state.showPictures);
        m_state.showPictures.resize(size_t(entries));
    }
    File1show->Refresh();
    List1show->Refresh();
    // The pause text is saved even when the show is refused below.
    failure::stepOver(lcSlideshow(), writeSetting(m_settings, settingnames::kShowPause, Text1show->text()),
                      "saving the pause (only ever written: the show goes on without it)");
    if (entries >= 2) {
        // A short interval until the window's activation sets the typed pause.
        windows::setInterval(m_timer, 100);
        runShow();
    } else {
        m_messages.MsgBox(QStringLiteral("Tenes que selecionar como minimo 2 imagenes para  iniciar el Show"),
                          msgbox::Buttons::Ok, msgbox::Icon::Information, QStringLiteral("Nimbora -"));
    }
}

void SlideshowPanel::runShow()
{
    // The player takes a copy of the rows, so the playlist can change during the show without
    // moving it.
    QStringList entries;
    entries.reserve(List1show->ListCount());
    for (int i = 0; i < List1show->ListCount(); ++i)
        entries.append(List1show->List(i));

    auto* form = new slideform(m_owner);
    // With the path hidden, the label starts empty and each frame's label comes from the player as
    // an empty string.
    if (!Check1->isChecked())
        form->setLabelText(QString());
    // The window's screen size limits how much of each picture is kept.
    m_player = std::make_unique<ShowPlayer>(m_state, entries, Check1->isChecked(), form->screenSize(), m_pool);
    m_form = form;
    // On activation the window shows an empty picture and the loading text. The pause is read from
    // the seconds box now, and the player reads the first entry during that pause.
    connect(form, &slideform::activated, this, [this, form] {
        form->showPicture(LoadPicture());
        form->setLabelText(QStringLiteral("Cargando, Espere Por Favor..."));
        m_pause = showpause::intervalFromText(Text1show->text());
        windows::setInterval(m_timer, m_pause);
        m_player->start();
    });
    // The timer is set again on each frame, so the next tick is one full pause after this picture
    // appeared.
    connect(m_player.get(), &ShowPlayer::frame, this, [this, form](const QImage& picture, const QString& label) {
        form->showPicture(picture);
        form->setLabelText(label);
        // The pause counts from the moment the picture is shown, however long it took to read.
        windows::setInterval(m_timer, m_pause);
    });
    // The timer stops first, so no tick reaches a player whose reads are dropped.
    connect(form, &slideform::unloaded, this, [this] {
        windows::setInterval(m_timer, 0);
        // A picture still being read is dropped, never waited for.
        if (m_player)
            m_player->stop();
    });

    // Blocks until the show window closes.
    m_runModal(*form);

    // However the window went, the ticks end with it.
    windows::setInterval(m_timer, 0);
    // The player goes before the window, so no frame can reach a lambda holding a deleted window.
    // data() is null if the window is already destroyed, and deleting null does nothing.
    m_player.reset();
    delete m_form.data();
    m_form = nullptr;
}

void SlideshowPanel::timerTick()
{
    // Ticks outside a show, with no player or no window, do nothing.
    if (m_player && m_form)
        m_player->tick();  // false only when no entry can be shown: the window stays until a click
}
