#pragma once

#include <QString>

// Whether an ordinary file of that name exists. Hidden files (a name starting with a dot) and
// folders are not found; '*' and '?' in the name match any file of the folder that fits.
bool FileExists(const QString& fileName);
