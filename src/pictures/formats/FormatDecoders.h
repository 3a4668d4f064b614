#pragma once

#include "pictures/PictureFormats.h"

// The three decoders behind one entry: the module's root offers it, and a program that links
// the decoders (the fuzz target) hands it to the loader itself.
class FormatDecoders : public PictureFormats {
public:
    Decoded decode(Kind kind, const QByteArray& bytes, const std::function<QSize(QSize)>& wanted,
                   PictureDecodeHost& host) const override;
    QSize size(Kind kind, const QByteArray& bytes) const override;
};
