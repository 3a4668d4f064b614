#pragma once

#include <QByteArray>

// Whether a PNG's chunks all fit in the file, from the header chunk to the end chunk. A chunk that
// claims more bytes than remain sends Qt's reader into seconds of retries before it gives up.
bool pngIsComplete(const QByteArray& bytes);
