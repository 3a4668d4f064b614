#pragma once

#include "pictures/DocumentLoader.h"

#include <QSize>
#include <QWidget>

class ImageControl;
class MessageBoxes;
class PicturePool;

// The full-screen look at one thumbnail's picture: a black window covering the screen with the picture
// reduced to the screen when larger, centred on the screen's size. A click or the loss of focus
// closes it. The picture is decoded on the pool: the window shows at once, black, with the busy
// pointer, and the picture comes when it is decoded; closing drops a decode under way.
class frmView : public QWidget {
    Q_OBJECT
public:
    // `screenPixels` is the screen's size (the primary screen's when empty).
    explicit frmView(PicturePool& pool, MessageBoxes& messages, QSize screenPixels = QSize(),
                     QWidget* parent = nullptr);

    // Starts loading `path`, fitted once decoded; an empty path leaves the window without a picture.
    void SetPicture(const QString& path);
    // The picture is still being decoded.
    bool loading() const { return m_loader.loading(); }

    ImageControl* imgPic = nullptr;
    // The window's own size as the fit set it (twips), before it is shown covering the screen.
    QSize fittedWindowTwips() const { return m_fittedTwips; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    // Esc closes, as a click does.
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FitPictureToScreen(const QString& path);
    void pictureLoaded(const PictureDocument& document);
    void centrePicture();

    DocumentLoader m_loader;
    MessageBoxes& m_messages;
    QSize m_screenTwips;
    QSize m_pictureTwips;
    QSize m_fittedTwips;
    bool m_wasActive = false;
    bool m_telling = false;  // the failure message is up: the focus it takes closes nothing
};

// Opens frmView modeless over `owner` on the picture at `path`, decoded on `pool`, and returns it
// (it deletes itself when closed).
frmView* ViewThumbFullScreen(const QString& path, PicturePool& pool, MessageBoxes& messages, QWidget* owner,
                             QSize screenPixels = QSize());
