#pragma once

#include <QSize>
#include <QWidget>

class ImageControl;
class MessageBoxes;

// The full-screen look at one thumbnail's picture: a black maximized window with the picture
// reduced to the screen when larger, centred on the screen's size. A click or the loss of focus
// closes it.
class frmView : public QWidget {
    Q_OBJECT
public:
    // `screenPixels` is the screen's size (the primary screen's when empty).
    explicit frmView(MessageBoxes& messages, QSize screenPixels = QSize(), QWidget* parent = nullptr);

    // Loads and fits `path`; an empty path leaves the window without a picture.
    void SetPicture(const QString& path);

    ImageControl* imgPic = nullptr;
    // The window's own size as the fit set it (twips), before it is shown maximized.
    QSize fittedWindowTwips() const { return m_fittedTwips; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    // Esc closes, as a click does.
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitPictureToScreen(const QString& path);
    void centrePicture();

    MessageBoxes& m_messages;
    QSize m_screenTwips;
    QSize m_pictureTwips;
    QSize m_fittedTwips;
    bool m_wasActive = false;
};

// Opens frmView modeless over `owner` on the picture at `path` and returns it (it deletes itself
// when closed).
frmView* ViewThumbFullScreen(const QString& path, MessageBoxes& messages, QWidget* owner,
                             QSize screenPixels = QSize());
