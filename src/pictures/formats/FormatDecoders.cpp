/*
 * Routes a decode or size request to the HEIF, AVIF or JPEG XL decoder by kind; only the HEIF
 * decoder is handed `wanted`, and the other two are called without it.
 */
#include "pictures/formats/FormatDecoders.h"

#include "pictures/VbError.h"
#include "pictures/formats/AvifDecoder.h"
#include "pictures/formats/HeifDecoder.h"
#include "pictures/formats/JpegXlDecoder.h"

PictureFormats::Decoded FormatDecoders::decode(Kind kind, const QByteArray& bytes,
                                               const std::function<QSize(QSize)>& wanted, PictureDecodeHost& host) const
{
    switch (kind) {
    case Kind::Heif: return HeifDecoder::decode(bytes, wanted, host);
    case Kind::Avif: return AvifDecoder::decode(bytes, host);
    case Kind::JpegXl: return JpegXlDecoder::decode(bytes, host);
    }
    // Reached only for a value outside the three enumerators, which is reported as a damaged
    // picture; size gives an invalid QSize in the same case.
    return Decoded::failed(vberr::kInvalidPicture);
}

QSize FormatDecoders::size(Kind kind, const QByteArray& bytes) const
{
    switch (kind) {
    case Kind::Heif: return HeifDecoder::size(bytes);
    case Kind::Avif: return AvifDecoder::size(bytes);
    case Kind::JpegXl: return JpegXlDecoder::size(bytes);
    }
    return QSize();
}
