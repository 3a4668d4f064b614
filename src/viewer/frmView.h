#pragma once

#include "pictures/PictureModel.h"

#include <QSize>
#include <QWidget>

class ImageControl;
class ModalGate;
class MessageBoxes;
class PicturePool;
class PictureViews;

// The full-screen look at one thumbnail's picture: a black window covering the screen with the picture
// reduced to the screen when larger, centred on the screen's size. A click or the loss of focus
// closes it. The picture is decoded on the pool, with the busy pointer meanwhile; the window opens
// when it has come, or after the message when it cannot be read. A load dropped first (the view
// left) opens nothing.
class frmView : public QWidget {
    Q_OBJECT
public:
    // `screenPixels` is the screen's size (the primary screen's when empty).
    explicit frmView(PicturePool& pool, MessageBoxes& messages, QSize screenPixels = QSize(),
                     QWidget* parent = nullptr);

    // Starts loading `path`, fitted once decoded; an empty path leaves the window without a picture.
    void SetPicture(const QString& path);
    // The picture is still being decoded.
    bool loading() const { return m_model.loading(); }
    PictureModel& model() { return m_model; }
    // Once the picture (or the message) has come, the window opens through `open`.
    void setOpener(std::function<void()> open) { m_open = std::move(open); }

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
    void open();

    PictureModel m_model;
    std::function<void()> m_open;
    MessageBoxes& m_messages;
    QSize m_screenTwips;
    QSize m_pictureTwips;
    QSize m_fittedTwips;
    bool m_wasActive = false;
    bool m_telling = false;  // the failure message is up: the focus it takes closes nothing
};

// Opens frmView modeless over `owner` on the picture at `path`, decoded on `pool`, and returns it
// (it deletes itself when closed).
// `views` (may be null) is what the program's views share: the load is dropped with theirs.
frmView* ViewThumbFullScreen(const QString& path, PicturePool& pool, PictureViews* views, MessageBoxes& messages,
                             QWidget* owner, QSize screenPixels = QSize());
