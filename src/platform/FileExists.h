#pragma once

#include <QString>

// Whether a file of that name exists, hidden ones (a name starting with a dot) included, so a
// save never writes over one unasked. Folders are not found; '*' and '?' in the name match any
// file of the folder that fits.
bool FileExists(const QString& fileName);
