#pragma once

#include <QString>

// Whether the browser itself shows a local file (pages, text, pictures, open media formats), by
// the file's type as the desktop names it. Anything else goes to the program the desktop
// associates with the type.
bool browserShowsFile(const QString& path);
