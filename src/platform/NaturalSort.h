#pragma once

#include <QString>
#include <QStringList>

// Orders names as a file manager does: case-insensitive, digit runs by their value
// ("img2" before "img10"), whatever the process locale (QCollator ignores numbers in "C").
bool naturalLess(const QString& a, const QString& b);
void naturalSort(QStringList& names);
