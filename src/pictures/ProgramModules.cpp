#include "pictures/ProgramModules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

QStringList modules::folders()
{
    QStringList found;
    const QString chosen = qEnvironmentVariable("NIMBORA_MODULE_DIR");
    if (!chosen.isEmpty())
        found << chosen;
    found << QDir::cleanPath(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(NIMBORA_MODULE_SUBDIR)));
    return found;
}

QObject* modules::openRoot(const QString& name, QString* why)
{
    const QStringList searched = folders();
    for (const QString& folder : searched) {
        const QString path = QDir(folder).filePath(name + QStringLiteral(".so"));
        if (!QFileInfo(path).isFile())
            continue;
        QPluginLoader loader(path);
        if (QObject* root = loader.instance())
            return root;
        // A module that is there but does not open (a library it needs is missing) is the
        // answer: another copy elsewhere would be of another build.
        if (why)
            *why = loader.errorString();
        return nullptr;
    }
    if (why)
        *why = QStringLiteral("falta %1.so en %2").arg(name, searched.join(QStringLiteral(", ")));
    return nullptr;
}
