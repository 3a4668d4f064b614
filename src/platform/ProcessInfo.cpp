#include "platform/ProcessInfo.h"

#include <QCoreApplication>

namespace processinfo {

QString commandArgument(const QStringList& arguments)
{
    return arguments.mid(1).join(QLatin1Char(' '));
}

QString commandArgument()
{
    return commandArgument(QCoreApplication::arguments());
}

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

}  // namespace processinfo
