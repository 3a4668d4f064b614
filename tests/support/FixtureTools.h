#pragma once

#include <QString>
#include <QStringList>

namespace fixtures {
// Runs the encoder or tool `program` with `args` to make a fixture; false (and the reason in
// *why) when it is missing or fails.
bool runTool(const QString& program, const QStringList& args, QString* why = nullptr);
}  // namespace fixtures
