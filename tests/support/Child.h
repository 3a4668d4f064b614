#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

// The descendant of `parent` with this objectName and type. A missing one ends the test program
// with the name, so a renamed or unbuilt control fails loudly instead of crashing later.
template <class T>
T& child(const QObject& parent, const char* name)
{
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s named \"%s\" under %s", T::staticMetaObject.className(), name, qPrintable(parent.objectName()));
    return *found;
}
