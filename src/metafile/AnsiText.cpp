/*
 * Maps a GDI charset number to a Windows code page and decodes the bytes with QStringDecoder. Null
 * data or a non-positive length gives an empty string. Unlisted charset numbers decode as
 * windows-1252. The symbol charset, or a code page the decoder does not support, falls back to
 * Latin-1, so each byte becomes the code point of the same value.
 */
#include "metafile/AnsiText.h"

#include <QStringDecoder>

namespace metafile {

QString AnsiText::decode(const unsigned char* data, int64_t length, int charset)
{
    if (!data || length <= 0)
        return {};
    const char* name = "windows-1252";
    switch (charset) {
    case 161: name = "windows-1253"; break;                                                // GREEK_CHARSET
    case 162: name = "windows-1254"; break;                                                // TURKISH_CHARSET
    case 177: name = "windows-1255"; break;                                                // HEBREW_CHARSET
    case 178: name = "windows-1256"; break;                                                // ARABIC_CHARSET
    case 186: name = "windows-1257"; break;                                                // BALTIC_CHARSET
    case 204: name = "windows-1251"; break;                                                // RUSSIAN_CHARSET
    case 238: name = "windows-1250"; break;                                                // EASTEUROPE_CHARSET
    // No code-page mapping is applied; bytes reach the string unchanged as U+0000 to U+00FF.
    case 2: return QString::fromLatin1(reinterpret_cast<const char*>(data), int(length));  // SYMBOL
    default: break;
    }
    QStringDecoder decoder(name);
    // An unsupported encoding name yields an invalid decoder; Latin-1 then keeps one character per
    // byte instead of returning nothing.
    if (!decoder.isValid())
        return QString::fromLatin1(reinterpret_cast<const char*>(data), int(length));
    return decoder.decode(QByteArrayView(reinterpret_cast<const char*>(data), length));
}

}  // namespace metafile
