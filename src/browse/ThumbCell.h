#pragma once

#include <QAbstractButton>
#include <QImage>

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
    void setPicture(const QImage& picture);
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
};
