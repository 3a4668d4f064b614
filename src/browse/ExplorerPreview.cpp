#include "browse/ExplorerPreview.h"

#include "pictures/DrawReady.h"
#include "platform/Colors.h"
#include "platform/PictureBox.h"
#include "platform/WheelScroller.h"

#include <QScrollBar>

#include <algorithm>

namespace {
// Drawing needs no conversion per scroll when the picture is already in a surface format. A
// decoded picture comes so (laid on white) and is shared as it is.
QImage drawable(const QImage& picture)
{
    if (drawready::isReady(picture))
        return picture;
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
}

QScrollBar* scrollBar(Qt::Orientation orientation, QWidget* parent, const char* name, int x, int y, int w, int h,
                      int largeStep)
{
    auto* bar = new QScrollBar(orientation, parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setGeometry(x, y, w, h);
    bar->setRange(0, 0);
    bar->setSingleStep(1);
    bar->setPageStep(largeStep);
    bar->setEnabled(false);
    return bar;
}
}  // namespace

ExplorerPreview::ExplorerPreview(QWidget* frame) : QObject(frame)
{
    Picture1 = new PictureBox(frame);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setBorderStyle(1);
    Picture1->setBackColor(colors::kWhite);
    Picture1->Move(160, 16, 625, 425);

    hsbScroll = scrollBar(Qt::Horizontal, frame, "hsbScroll", 160, 440, 625, 13, 605);
    vsbScroll = scrollBar(Qt::Vertical, frame, "vsbScroll", 784, 16, 13, 425, 495);

    // Change and Scroll of either bar: valueChanged covers both, dragging included.
    connect(hsbScroll, &QScrollBar::valueChanged, this, &ExplorerPreview::PaintExplorerView);
    connect(vsbScroll, &QScrollBar::valueChanged, this, &ExplorerPreview::PaintExplorerView);
    (new WheelScroller(*hsbScroll, *vsbScroll, this))->watch(*Picture1);
}

void ExplorerPreview::resetScroll()
{
    hsbScroll->setValue(0);
    vsbScroll->setValue(0);
}

void ExplorerPreview::setPicture(const QImage& picture)
{
    m_picture = drawable(picture);
    m_transparent = m_picture.hasAlphaChannel();
    Picture1->setPicture(m_picture);
}

void ExplorerPreview::setRanges()
{
    const int overflowX = m_picture.width() - Picture1->ScaleWidth();
    const int overflowY = m_picture.height() - Picture1->ScaleHeight();
    // A disabled bar also loses its range, so it shows no thumb, as a disabled bar should.
    hsbScroll->setEnabled(overflowX > 0);
    hsbScroll->setMaximum(std::max(0, overflowX));
    vsbScroll->setEnabled(overflowY > 0);
    vsbScroll->setMaximum(std::max(0, overflowY));
}

void ExplorerPreview::PaintExplorerView()
{
    if (m_picture.isNull())
        return;
    const int w = Picture1->ScaleWidth();
    const int h = Picture1->ScaleHeight();
    // A see-through picture would otherwise show the previous view through its clear parts.
    if (m_transparent)
        Picture1->Line(0, 0, w - 1, h - 1, Picture1->BackColor(), true, true);
    Picture1->PaintPicture(m_picture, 0, 0, w, h, hsbScroll->value(), vsbScroll->value(), w, h);
}
