#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The program's own modules: the parts that link a heavy library (the web engine, the media
// framework) are opened the first time they are needed instead of at start-up. They live in
// lib/nimbora beside the program's folder, as installed and in the build tree alike;
// NIMBORA_MODULE_DIR names a folder searched first (tests run from other folders).
namespace modules {

QStringList folders();

// The root object of the module `name` (its file name without ".so"), or nullptr with the
// reason in *why. A module once opened stays for the run, so a second call is cheap.
QObject* openRoot(const QString& name, QString* why);

template <class Interface>
Interface* open(const QString& name, QString* why)
{
    QObject* root = openRoot(name, why);
    auto* offered = qobject_cast<Interface*>(root);
    if (root && !offered && why)
        *why = QStringLiteral("%1 no ofrece lo que el programa espera").arg(name);
    return offered;
}

}  // namespace modules
