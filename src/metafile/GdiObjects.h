#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QString>
#include <QVector>

#include <variant>

namespace metafile {

struct LogPen {
    uint32_t style = 0;  // PS_* style, end cap, join and type bits
    double width = 0;    // logical units; 0 is one device pixel
    QColor color = Qt::black;
    QVector<double> userDashes;  // PS_USERSTYLE, logical units
    bool isNull() const { return (style & 0xF) == 5; }
};

struct LogBrush {
    uint32_t style = 0;  // BS_SOLID 0, BS_NULL 1, BS_HATCHED 2, BS_PATTERN 3, BS_DIBPATTERN(PT) 5/6
    QColor color = Qt::white;
    uint32_t hatch = 0;
    QImage pattern;
    bool monochrome = false;  // a 1-bit pattern takes the text and background colours
    bool isNull() const { return style == 1; }
};

struct LogFont {
    double height = -12;
    double width = 0;
    int escapement = 0;  // tenths of a degree, counter-clockwise
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charset = 0;
    QString face;
};

// A clip or fill region. EMF regions are in device units, WMF ones in logical units.
struct Region {
    QPainterPath path;
};

struct Palette {
    QVector<QColor> colors;
};

using GdiObject = std::variant<LogPen, LogBrush, LogFont, Region, Palette>;

}  // namespace metafile
