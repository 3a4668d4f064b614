#pragma once

#include <QImage>
#include <QSize>

// What the column-by-column pixel operations (Rotation, Mirror) share: any type with
// columnCount() and column(source, result, index).
namespace pixelops {

// Every column in order: the bare loop, without yielding.
template <class Operation>
void runAllColumns(const Operation& operation, const QImage& source, QImage& result)
{
    for (int i = 0; i < operation.columnCount(); ++i)
        operation.column(source, result, i);
}

// The whole operation onto a white RGB32 result of the source's size; `make` builds the
// operation for that size.
template <class Make>
QImage onWhite(const QImage& source, Make make)
{
    const QImage src = source.convertToFormat(QImage::Format_RGB32);
    QImage result(src.size(), QImage::Format_RGB32);
    result.fill(Qt::white);
    runAllColumns(make(src.size()), src, result);
    return result;
}

}  // namespace pixelops
