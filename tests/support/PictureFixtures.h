#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// Fixture makers for picture tests: files are written at test time, by Qt or by ImageMagick.
namespace fixtures {
// A small picture with distinct colours per quadrant and a 1-pixel marker at (0,0), so sizes,
// orientation and exact pixels can be checked.
QImage quadrants(int width, int height);
// Runs ImageMagick's convert with `args`; false (and the reason in *why) when convert is missing
// or fails.
bool convert(const QStringList& args, QString* why = nullptr);
bool hasConvert();
// Writes `image` to `path` in `format` through Qt; false on failure.
bool save(const QImage& image, const QString& path, const char* format);
}  // namespace fixtures
