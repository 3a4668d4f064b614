#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// Whether a PNG's chunks all fit in the file, from the header chunk to the end chunk. A chunk that
// claims more bytes than remain sends Qt's reader into seconds of retries before it gives up.
bool pngIsComplete(const QByteArray& bytes);

// The same PNG with uncompressed text chunks (tEXt, Latin-1 key and value) placed right after its
// header chunk, where readers that stop at the image data still find them. Empty when `png`
// does not start with a header chunk.
QByteArray pngWithTextChunks(const QByteArray& png, const QList<QPair<QByteArray, QByteArray>>& texts);
