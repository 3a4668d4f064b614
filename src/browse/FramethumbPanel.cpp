/*
 * Runs the thumbnail mode: it builds the drive and folder lists, the grid with its scroll bar and
 * labels, and wires them to a ThumbBuilder that fills the grid from a folder and to a
 * ThumbRestorer that gives cells back their pictures when the grid asks. A folder change records
 * the chosen folder, moves m_listed only when the folder passes the listing checks, saves the
 * setting and rebuilds from m_listed. A click measures the clicked file on its own loader with the
 * smallest decode, writes the size into the dimensions label, then drops the measured picture.
 */
#include "browse/FramethumbPanel.h"

#include "browse/BrowseLog.h"
#include "browse/ThumbCell.h"
#include "browse/ThumbGrid.h"
#include "browse/ThumbProgress.h"
#include "browse/ThumbRestorer.h"
#include "pictures/FailureLog.h"
#include "pictures/PicturePool.h"
#include "platform/DesignLook.h"
#include "platform/DirListBox.h"
#include "platform/DriveListBox.h"
#include "platform/MessageBoxes.h"
#include "platform/PanelStatusBar.h"
#include "platform/ProcessInfo.h"
#include "platform/SettingNames.h"
#include "platform/WindowHelpers.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>

namespace {

using designlook::placePixels;

// The checks a folder list makes before it lists a folder.
Status listable(const QString& folder)
{
    const QFileInfo info(folder);
    // An empty or non-directory path gives kPathNotFound; a folder lacking read or execute
    // permission gives kPathFileAccess; an empty Status means it can be listed.
    if (folder.isEmpty() || !info.isDir())
        return VbError::fromNumber(vberr::kPathNotFound);
    if (!info.isReadable() || !info.isExecutable())
        return VbError::fromNumber(vberr::kPathFileAccess);
    return {};
}

}  // namespace

FramethumbPanel::FramethumbPanel(FramethumbControls controls, PicturePool& pool, MessageBoxes& messages,
                                 SettingsStore& settings, QObject* parent)
    : QObject(parent), m_c(controls), m_messages(messages), m_settings(settings), m_measure(pool, PicturePool::Preview),
      m_popup([](QMenu* menu, QAction* entry, const QPoint& at) { windows::popupMenu(menu, entry, at); })
{
    // buildControls must run first: the builder's targets and every connection below dereference
    // the controls it creates.
    buildControls();
    picSlide->setScreen(&pool.screen());
    m_builder = std::make_unique<ThumbBuilder>(ThumbBuildTargets{*picSlide, *lblCount, *picProgress, *Dir1, *Drive1,
                                                                 m_c.View1, m_c.stopThumbs, m_c.quitting, m_state},
                                               pool);

    connect(Drive1, &DriveListBox::Change, this, &FramethumbPanel::driveChanged);
    connect(Dir1, &DirListBox::Change, this, &FramethumbPanel::folderChanged);
    connect(picSlide, &ThumbGrid::cellClicked, this, &FramethumbPanel::thumbClicked);
    connect(picSlide, &ThumbGrid::cellRightPressed, this, &FramethumbPanel::thumbRightPressed);
    connect(picSlide, &ThumbGrid::cellDoubleClicked, this, [this] { emit fullScreenRequested(); });
    // Cells far from the view hold no picture; they get it again when they come near.
    m_restorer = new ThumbRestorer(pool, m_builder->cache(), this);
    connect(picSlide, &ThumbGrid::pictureWanted, this, [this](int index, const QString& tag) {
        // The cells are the files of the folder their build read, whatever is listed since, and
        // show what that build drew of them.
        m_restorer->request(index, m_builder->builtFolder() + tag, picSlide->palette().color(QPalette::Button),
                            m_builder->kept(index), picSlide->devicePixelRatioF());
    });
    connect(picSlide, &ThumbGrid::nearChanged, m_restorer, &ThumbRestorer::setWanted);
    connect(picSlide, &ThumbGrid::cleared, m_restorer, &ThumbRestorer::clear);
    connect(m_restorer, &ThumbRestorer::restored, picSlide, &ThumbGrid::restorePicture);
    // Both signals move the grid: sliderMoved fires during a drag even when tracking is off, so
    // the grid follows the thumb live either way.
    connect(vsbSlide, &QScrollBar::valueChanged, this, &FramethumbPanel::scrolled);
    connect(vsbSlide, &QScrollBar::sliderMoved, this, &FramethumbPanel::scrolled);
    // Command12 and mnuparar may be null; whichever is present stops the build.
    if (m_c.Command12)
        connect(m_c.Command12, &QAbstractButton::clicked, this, &FramethumbPanel::stop);
    if (m_c.mnuparar)
        connect(m_c.mnuparar, &QAction::triggered, this, &FramethumbPanel::stop);
}

FramethumbPanel::~FramethumbPanel() = default;

void FramethumbPanel::buildControls()
{
    QFrame* f = m_c.Framethumb;
    Drive1 = placePixels(new DriveListBox(f), "Drive1", 0, 8, 158, 21);
    Dir1 = placePixels(new DirListBox(f), "Dir1", 0, 32, 160, 396);
    lblCount = placePixels(new QLabel(QStringLiteral("Cantidad de Imagenes"), f), "lblCount", 16, 432, 129, 17);
    lblCount->setTextFormat(Qt::PlainText);
    picFrame = placePixels(new QFrame(f), "picFrame", 168, 8, 609, 425);
    picFrame->setFrameShape(QFrame::Panel);
    picFrame->setFrameShadow(QFrame::Sunken);
    picFrame->setLineWidth(2);
    picFrame->setFocusPolicy(Qt::StrongFocus);
    // Children of a bordered box are placed inside its border.
    auto* inner = new QWidget(picFrame);
    // inner takes the frame's contents rectangle, so the bar and grid placed at 0,0 sit inside the
    // sunken border.
    inner->setGeometry(picFrame->contentsRect());
    vsbSlide = placePixels(new QScrollBar(Qt::Vertical, inner), "vsbSlide", 592, 0, 14, 420);
    picSlide = new ThumbGrid(inner, vsbSlide);
    picSlide->hide();
    vsbSlide->setMaximum(0);
    vsbSlide->setEnabled(false);
    // The grid was created after the bar in the same parent and would otherwise be stacked above
    // it.
    vsbSlide->raise();
    lblDimensions = new QLabel(QStringLiteral("Dimensiones de la imagen"), f);
    lblDimensions->setObjectName(QStringLiteral("lblDimensions"));
    lblDimensions->setTextFormat(Qt::PlainText);
    lblDimensions->setAlignment(Qt::AlignCenter);
    lblDimensions->move(336, 432);
    lblDimensions->adjustSize();
    picProgress = new ThumbProgress(m_c.sbrMain);

    const QString start = QDir::homePath();
    // m_listed starts at the home folder, so rebuild and selectedPicturePath have a folder before
    // any change.
    m_listed = QDir::cleanPath(start);
    // Signals are blocked so setting the start folder and drive does not run folderChanged or
    // driveChanged, which would save the setting and start a build during construction.
    Dir1->blockSignals(true);
    Drive1->blockSignals(true);
    failure::stepOver(lcBrowse(), Dir1->setPath(start), "opening the start folder");
    failure::stepOver(lcBrowse(), Drive1->setDrive(start), "choosing the start folder's drive");
    Dir1->blockSignals(false);
    Drive1->blockSignals(false);
}

QString FramethumbPanel::completedPath(const QString& path) const
{
    // "/home/a" becomes "/home/a/"; "/" and an empty path are returned as they are.
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        return path + QLatin1Char('/');
    return path;
}

void FramethumbPanel::driveChanged()
{
    const Status opened = Dir1->setPath(Drive1->DrivePath());
    if (opened)
        return;
    failure::told(lcBrowse(), "opening the chosen drive", Drive1->DrivePath(), opened.error());
    m_messages.MsgBox(QStringLiteral("Error en el dipositivo, quizas no haya insertado un disco extraible aun"),
                      msgbox::Buttons::Ok, msgbox::Icon::Information, processinfo::kAppTitle);
    // The drive list is put back on the folder still shown, with its signal blocked so this
    // handler does not run again for that change.
    Drive1->blockSignals(true);
    failure::stepOver(lcBrowse(), Drive1->setDrive(Dir1->Path()), "choosing the folder's drive again");
    Drive1->blockSignals(false);
}

void FramethumbPanel::folderChanged()
{
    const QString folder = Dir1->Path();
    // thumbPath records the chosen folder even when it cannot be listed; m_listed changes only
    // when the checks pass, so an unreadable folder leaves the build below on the previously
    // listed folder.
    m_state.thumbPath = folder;
    const Status listed = listable(folder);
    if (listed) {
        m_listed = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
        listPathChanged();
    }
    failure::stepOver(lcBrowse(), listed, "listing the thumbnail folder");
    // The chosen folder is saved whether or not it could be listed.
    failure::stepOver(lcBrowse(), writeSetting(m_settings, settingnames::kLastThumbFolder, m_state.thumbPath),
                      "saving the last thumbnail folder");
    m_builder->BuildThumbnails(m_listed);
}

void FramethumbPanel::rebuild()
{
    if (!m_listed.isEmpty())
        m_builder->BuildThumbnails(m_listed);
}

void FramethumbPanel::listPathChanged()
{
    // For m_listed "/home/a" the status panel shows "/home/a/" and the count label goes back to 0.
    m_state.thumbPath = completedPath(m_listed);
    m_c.sbrMain->setPanelText(2, m_state.thumbPath);
    lblCount->setText(QStringLiteral("Images: 0"));
}

void FramethumbPanel::thumbClicked(int index)
{
    picProgress->hide();
    m_state.thumbPath = completedPath(m_listed);
    ThumbCell* cell = picSlide->cell(index);
    const QString tag = cell ? cell->Tag() : QString();
    // The status panel shows the full path of the clicked file; an index with no cell shows the
    // folder alone.
    m_c.sbrMain->setPanelText(2, m_state.thumbPath + tag);
    m_state.selectedThumb = index;
    // The size alone is wanted: the smallest decode the format allows measures the same. A
    // newer click drops this one.
    const auto measured =
        m_measure.load(m_state.thumbPath + tag, PictureRequest::reduced([](QSize) { return QSize(1, 1); }));
    // The callback holds a weak pointer: once the loader has let the document go, for a newer
    // click or after measuring, the label is not touched.
    measured->whenDone(this, [this, document = std::weak_ptr<PictureDocument>(measured)] {
        if (const auto done = document.lock())
            showDimensions(done);
    });
    // The label shows at once with its current text; the size replaces it when the measure ends.
    lblDimensions->adjustSize();
    lblDimensions->show();
}

void FramethumbPanel::showDimensions(const std::shared_ptr<PictureDocument>& measured)
{
    // A file that cannot be read any more leaves the label as it was.
    if (measured->isShown()) {
        const QSize natural = measured->naturalSize();
        lblDimensions->setText(QString::number(natural.width()) + QStringLiteral(" x ")
                               + QString::number(natural.height()));
        lblDimensions->adjustSize();
    }
    // Only the size was wanted: the picture goes once its announcement is over.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_measure.loading())
                m_measure.cancel();
        },
        Qt::QueuedConnection);
}

void FramethumbPanel::thumbRightPressed(int index, const QPoint& globalPos)
{
    // The right press selects the cell first, so the popup acts on it, with View1 as the default
    // entry.
    thumbClicked(index);
    if (m_popup)
        m_popup(m_c.mnuvis, m_c.View1, globalPos);
}

void FramethumbPanel::scrolled(int value)
{
    // The grid moves up by the bar's value: a value of 120 puts its top at -120 inside the frame.
    picSlide->move(picSlide->x(), -value);
    picFrame->setFocus();
}

void FramethumbPanel::stop()
{
    // If a build runs, its finish clears the flag again; if none runs, the flag stays set until
    // the next build clears it.
    m_c.stopThumbs = true;
    m_builder->stop();
}

std::optional<QString> FramethumbPanel::selectedPicturePath() const
{
    const QString& folder = m_listed;
    if (folder.isEmpty())
        return std::nullopt;
    const int index = m_state.selectedThumb;
    // An index at or past the cell count gives the folder alone, ending in '/'.
    ThumbCell* cell = index < picSlide->count() ? picSlide->cell(index) : nullptr;
    return completedPath(folder) + (cell ? cell->Tag() : QString());
}
