#pragma once

#include <QImage>
#include <QObject>

class PictureBox;
class QScrollBar;
class QWidget;

// The explorer's preview: Picture1 shows a window onto the picture at its natural size, the
// two scroll bars move that window, and picture() is the whole picture.
// Every scroll paints only the preview's inner area, taken from the whole picture; the preview
// keeps what was painted, so a covered and uncovered preview shows the scrolled view again.
class ExplorerPreview : public QObject {
    Q_OBJECT
public:
    // `frame` receives the preview and its bars at their places.
    explicit ExplorerPreview(QWidget* frame);

    PictureBox* Picture1 = nullptr;
    QScrollBar* hsbScroll = nullptr;
    QScrollBar* vsbScroll = nullptr;

    // Both bars back to 0.
    void resetScroll();
    // The new picture, shown in the preview from its top-left corner.
    void setPicture(const QImage& picture);
    // The whole picture shown, at its natural size.
    const QImage& picture() const { return m_picture; }
    // Enables each bar whose direction the picture overflows, with the overflow as its maximum.
    void setRanges();
    // Paints the part of the picture the bars select into the preview, 1:1.
    void PaintExplorerView();

private:
    QImage m_picture;
    bool m_transparent = false;
};
