#pragma once

#include <QString>
#include <QStringList>

namespace processinfo {
// The application's title: message-box titles and the settings store.
inline const QString kAppTitle = QStringLiteral("Nimbora");

// The whole command-line argument as one string: the arguments after the program joined with
// one blank ("" when there are none).
QString commandArgument(const QStringList& arguments);
// The same for this process (QCoreApplication::arguments()).
QString commandArgument();
// The program's own folder.
QString programFolder();
}  // namespace processinfo
