#pragma once

#include <QImage>

class Clipboard;
class CommonDialog;
class MessageBoxes;
class NormalPicture;
class PictureView;
class QAction;

// Save As, Copy, Cut and Paste of the Normal picture. Save As, Copy and Cut take the picture as
// shown, at its shown size; without a picture they do nothing.
class PictureTransfer {
public:
    PictureTransfer(NormalPicture& picture, PictureView& view, CommonDialog& cdlSaveAs, Clipboard& clipboard,
                    QAction& mnuPaste, MessageBoxes& messages);

    void SaveAs();
    void Copy();
    void Cut();
    void Paste();
    // Shows the picture just put into the holder as it is, at its natural size.
    void ShowPastedPicture(const QImage& picture);

private:
    bool copyToClipboard();

    NormalPicture& m_picture;
    PictureView& m_view;
    CommonDialog& m_cdlSaveAs;
    Clipboard& m_clipboard;
    QAction& m_mnuPaste;
    MessageBoxes& m_messages;
};
