#pragma once

#include <QByteArray>
#include <QByteArrayList>

// The brands of an ISO base media file ('ftyp' box first: HEIF, AVIF, MP4...): the major brand,
// then the compatible ones. Empty when the file does not start with an 'ftyp' box.
QByteArrayList ftypBrands(const QByteArray& bytes);
