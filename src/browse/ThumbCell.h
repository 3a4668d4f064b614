#pragma once

#include <QAbstractButton>
#include <QImage>

class ScreenColours;

// One cell of the grid: a graphical toggle button showing the thumbnail centred (and clipped)
// above its caption. Tag holds the file name.
class ThumbCell : public QAbstractButton {
    Q_OBJECT
public:
    ThumbCell(int index, QWidget* parent = nullptr);

    int index() const { return m_index; }
    QString Tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }
    QImage Picture() const { return m_picture; }
    // The picture is kept as given (sRGB) and drawn in the screen's colours.
    void setPicture(const QImage& picture);
    void setScreen(const ScreenColours* screen) { m_screen = screen; }
    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }

signals:
    void rightPressed(int index, const QPoint& globalPos);
    void doubleClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int m_index;
    QString m_tag;
    QImage m_picture;
    QImage m_drawn;  // m_picture in the screen's colours
    const ScreenColours* m_screen = nullptr;
};
