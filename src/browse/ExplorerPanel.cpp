#include "browse/ExplorerPanel.h"

#include "browse/BrowseLog.h"
#include "browse/ExplorerArgument.h"
#include "browse/ExplorerFileList.h"
#include "browse/ExplorerPreview.h"
#include "contracts/ShellPort.h"
#include "pictures/FailureLog.h"
#include "pictures/PictureDocument.h"
#include "pictures/PicturePool.h"
#include "pictures/PictureViews.h"
#include "pictures/RawFileTypes.h"
#include "platform/DesignLook.h"
#include "platform/DirListBox.h"
#include "platform/DriveListBox.h"
#include "platform/MessageBoxes.h"
#include "platform/StatusLine.h"

#include <QEvent>
#include <QWidget>

#include <utility>

using designlook::placePixels;

namespace {
// A picture too big to decode whole is previewed at the decoder's smallest reduction (a JPEG at
// 1/8), rather than not at all: wanting one pixel asks for exactly that.
QSize smallestReduction(QSize)
{
    return QSize(1, 1);
}
}  // namespace

ExplorerPanel::ExplorerPanel(QWidget* frame, PicturePool& pool, PictureViews* views, MessageBoxes& messages,
                             ShellPort& shell, StatusLine& status, const QString& startFolder)
    : QObject(frame), m_messages(messages), m_shell(shell), m_status(status),
      m_model(pool, PicturePool::Preview, views ? &views->gate() : nullptr)
{
    // The preview is white beneath the picture: it comes laid on white from the decode.
    m_model.setOnWhite(true);
    if (views)
        views->add(m_model);
    connect(&m_model, &PictureModel::changed, this, &ExplorerPanel::shownChanged);
    connect(&m_model, &PictureModel::failed, this, &ExplorerPanel::loadFailed);
    connect(&m_model, &PictureModel::dropped, this, [this] {
        m_done = {};
        m_busy.reset();
    });
    frame->installEventFilter(this);
    Drive2 = placePixels(new DriveListBox(frame), "Drive2", 8, 16, 145, 21);
    Dir2 = placePixels(new DirListBox(frame), "Dir2", 8, 48, 145, 126);
    File1 = placePixels(new ExplorerFileList(frame), "File1", 8, 176, 145, 279);
    File1->setPattern(QString::fromLatin1(kFilePattern) + QLatin1Char(';')
                      + QString::fromLatin1(rawpicture::kFileGlobs));
    File1->setHidden(true);
    preview = new ExplorerPreview(frame);

    connect(Drive2, &DriveListBox::Change, this, &ExplorerPanel::driveChange);
    connect(Dir2, &DirListBox::Change, this, &ExplorerPanel::folderChange);
    connect(File1, &FileListBox::Click, this, &ExplorerPanel::fileClick);

    if (!Dir2->setPath(startFolder))
        failure::stepOver(lcBrowse(), File1->setPath(Dir2->Path()), "listing the start folder");
    const QSignalBlocker quiet(Drive2);
    failure::stepOver(lcBrowse(), Drive2->setDrive(DriveListBox::volumeOf(Dir2->Path())),
                      "choosing the start folder's drive");
}

void ExplorerPanel::ShowExplorerFile(Shown done)
{
    preview->resetScroll();
    settle({});
    m_done = std::move(done);
    m_busy.emplace();
    m_reduced = false;
    m_model.load(explorerFile);
}

void ExplorerPanel::loadFailed(const std::shared_ptr<PictureDocument>& document)
{
    if (m_reduced || document->error().number != vberr::kOutOfMemory) {
        settle(document->error());
        return;
    }
    m_reduced = true;
    m_model.load(explorerFile, PictureRequest::reduced(smallestReduction));
}

void ExplorerPanel::shownChanged()
{
    const auto& document = m_model.shown();
    if (!document)
        return;
    showPicture(document->screenPicture(), document->naturalSize());
}

void ExplorerPanel::showPicture(const QImage& picture, QSize natural)
{
    // The picture leaving is freed off this thread once the preview lets it go.
    QImage leaving = preview->picture();
    preview->setPicture(picture);
    m_model.pool().release(std::move(leaving));
    m_shell.setCaption(QStringLiteral("Nimbora -") + explorerFile);
    preview->setRanges();
    m_reduction = picture.width() > 0 && natural.width() > picture.width()
        ? qRound(double(natural.width()) / picture.width())
        : 1;
    tellReduction();
    settle({});
}

bool ExplorerPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The note belongs to the preview: it leaves with the explorer view and comes back with it.
    if (event->type() == QEvent::Hide)
        untellReduction();
    else if (event->type() == QEvent::Show)
        tellReduction();
    return QObject::eventFilter(watched, event);
}

void ExplorerPanel::tellReduction()
{
    untellReduction();
    const auto* frame = static_cast<const QWidget*>(parent());
    if (m_reduction <= 1 || !frame->isVisible())
        return;
    m_statusBefore = m_status.text();
    m_statusTold = QStringLiteral("Vista reducida a 1/%1").arg(m_reduction);
    m_status.setText(m_statusTold);
}

void ExplorerPanel::untellReduction()
{
    // Only our own note is taken back: a text written since stays.
    if (!m_statusTold.isEmpty() && m_status.text() == m_statusTold)
        m_status.setText(m_statusBefore);
    m_statusTold.clear();
}

void ExplorerPanel::settle(const Status& outcome)
{
    m_busy.reset();
    if (const Shown done = std::exchange(m_done, {}))
        done(outcome);
}

void ExplorerPanel::PaintExplorerView()
{
    preview->PaintExplorerView();
}

void ExplorerPanel::driveChange()
{
    // The folder list stays where it is when it already lies on the chosen volume: a volume
    // has no current folder of its own to return to, and its root would lose the folder just set.
    const QString drive = Drive2->DrivePath();
    if (DriveListBox::volumeOf(Dir2->Path()) == drive)
        return;
    const Status opened = Dir2->setPath(drive);
    if (opened)
        return;
    failure::told(lcBrowse(), "opening the chosen drive", drive, opened.error());
    m_messages.MsgBox(QStringLiteral("Error en el dipositivo, quizas no haya insertado un disco extraible aun"),
                      msgbox::Buttons::Ok, msgbox::Icon::Information);
    const QSignalBlocker quiet(Drive2);
    failure::stepOver(lcBrowse(), Drive2->setDrive(DriveListBox::volumeOf(Dir2->Path())),
                      "choosing the folder's drive again");
}

void ExplorerPanel::folderChange()
{
    failure::stepOver(lcBrowse(), File1->setPath(Dir2->Path()), "listing the chosen folder");
}

void ExplorerPanel::fileClick()
{
    explorerFile = explorerargument::joined(File1->Path(), File1->FileName());
    ShowExplorerFile([this](const Status& shown) {
        if (!shown) {
            failure::told(lcBrowse(), "previewing the picture", explorerFile, shown.error());
            m_messages.MsgBox(shown.error().description + QStringLiteral(" Error formato desconocido ")
                                  + QString::number(shown.error().number),
                              msgbox::Buttons::Ok, msgbox::Icon::Information);
        }
    });
}
