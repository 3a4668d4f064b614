/*
 * Carries out the file and clipboard commands of the Normal picture. SaveAs takes a snapshot of
 * the surface before the dialog, then asks for a name, confirms overwriting and writes the
 * snapshot's real bitmap. Copy and Cut build the bitmap through NormalPicture and put it on the
 * clipboard; Cut then empties the picture. Paste reads the clipboard's picture format and shows it
 * through ShowPastedPicture. Each failure is logged and reported in a message box, and the Paste
 * item is enabled after a successful copy and disabled after a failed one.
 */
#include "viewer/PictureTransfer.h"

#include "pictures/FailureLog.h"
#include "viewer/ViewerLog.h"

#include "pictures/Pictures.h"
#include "platform/BusyCursor.h"
#include "platform/Clipboard.h"
#include "platform/CommonDialog.h"
#include "platform/MessageBoxes.h"
#include "platform/OverwriteQuestion.h"
#include "viewer/NormalPicture.h"
#include "viewer/PictureView.h"

#include <QAction>

namespace {
const QString kSaveFailed = QStringLiteral("Error en Guardar como o cancelo una apertura de imagen...");
}

PictureTransfer::PictureTransfer(NormalPicture& picture, PictureView& view, CommonDialog& cdlSaveAs,
                                 Clipboard& clipboard, QAction& mnuPaste, MessageBoxes& messages)
    : m_picture(picture), m_view(view), m_cdlSaveAs(cdlSaveAs), m_clipboard(clipboard), m_mnuPaste(mnuPaste),
      m_messages(messages)
{
}

void PictureTransfer::SaveAs()
{
    // Every SaveAs failure, including one from the dialog itself, logs the chosen file name and
    // shows the same fixed message.
    const auto fail = [this](const VbError& error) {
        failure::told(lcViewer(), "saving the picture as BMP", m_cdlSaveAs.FileName, error);
        m_messages.MsgBox(kSaveFailed, msgbox::Buttons::Ok, msgbox::Icon::Information, QStringLiteral("Nimbora"));
    };
    // The picture written is the one shown when Save As was pressed, at the size it was shown,
    // whatever the view shows by the time the name is chosen.
    const bool anyShown = m_picture.isShown();
    // Taken before ShowSave, because the view can change while the dialog is open.
    const PictureSurface::Shot shot = m_picture.shot();
    if (const Status chosen = m_cdlSaveAs.ShowSave(); !chosen)
        return fail(chosen.error());
    const QString name = m_cdlSaveAs.FileName;
    // Declining to overwrite ends quietly, without the failure message.
    if (!confirmOverwrite(m_messages, name))
        return;
    BusyCursor busy;
    // An empty surface has no picture to write: that write fails like any other.
    if (!anyShown)
        return fail(VbError{0, QStringLiteral("no picture is shown")});
    const Result<QImage> shown = shot.image();
    if (!shown)
        return fail(shown.error());
    if (const Status written = SavePicture(*shown, name); !written)
        return fail(written.error());
}

bool PictureTransfer::copyToClipboard()
{
    // The lambda limits the busy cursor to building the image, so it is gone before any message
    // box.
    const Result<QImage> shown = [&] {
        BusyCursor busy;
        return m_picture.shownImage();
    }();
    if (!shown) {
        failure::told(lcViewer(), "copying the picture to the clipboard", m_picture.picFile(), shown.error());
        m_messages.MsgBox(shown.error().message());
        m_mnuPaste.setEnabled(false);
        return false;
    }
    m_clipboard.Clear();
    m_clipboard.SetData(*shown, 2);
    return true;
}

void PictureTransfer::Copy()
{
    if (copyToClipboard())
        m_mnuPaste.setEnabled(true);
}

void PictureTransfer::Cut()
{
    if (!copyToClipboard())
        return;
    // Cleared only after a successful copy, so a failed Cut keeps the picture.
    m_picture.clearPicture();
    m_mnuPaste.setEnabled(true);
}

void PictureTransfer::Paste()
{
    const int format = ClipboardPictureFormat(m_clipboard);
    // Format 0 means the clipboard holds no picture format.
    if (format == 0) {
        failure::told(lcViewer(), "pasting", QString(), VbError{0, QStringLiteral("the clipboard holds no picture")});
        m_messages.MsgBox(QStringLiteral("Portapapeles vacio"));
        return;
    }
    const QImage pasted = m_clipboard.GetData(format);
    if (pasted.isNull()) {
        failure::told(lcViewer(), "pasting", QString(), VbError::fromNumber(vberr::kInvalidPicture));
        m_messages.MsgBox(VbError::fromNumber(vberr::kInvalidPicture).message());
        return;
    }
    ShowPastedPicture(pasted);
}

void PictureTransfer::ShowPastedPicture(const QImage& picture)
{
    BusyCursor busy;
    const Status shown = m_picture.setPicture(picture);
    if (!shown) {
        // The surface refused the size: the earlier picture stays in the holder and on screen.
        failure::told(lcViewer(), "showing the pasted picture", QString(), shown.error());
        m_messages.MsgBox(QStringLiteral("Error en pegado"), msgbox::Buttons::Ok, msgbox::Icon::Information);
        // The file name takes the error text, so the title or status shows the failed paste.
        m_picture.setPicFile(QStringLiteral("Nimbora -: Error de pegado"));
        return;
    }
    // The status line first, then the scroll ranges from the surface's new size.
    m_view.writeStatusLine();
    m_view.setRangesFromSurface();
}
