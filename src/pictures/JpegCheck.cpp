#include "pictures/JpegCheck.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace {
struct CountingErrors {
    jpeg_error_mgr base;
    std::jmp_buf bail;
    int prematureEnds;
};

[[noreturn]] void bailOut(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<CountingErrors*>(info->err)->bail, 1);
}

// Replaces libjpeg's default, which prints the first warning to stderr.
void countWarning(j_common_ptr info, int level)
{
    if (level >= 0)
        return;
    const int code = info->err->msg_code;
    if (code == JWRN_HIT_MARKER || code == JWRN_JPEG_EOF)
        ++reinterpret_cast<CountingErrors*>(info->err)->prematureEnds;
}

// Everything the check needs lives here, outside the function that calls setjmp.
struct Decompression {
    jpeg_decompress_struct info{};
    CountingErrors errors{};
    std::vector<JSAMPLE> row;
    ~Decompression() { jpeg_destroy_decompress(&info); }
};

bool decodeAll(Decompression& d, const QByteArray& bytes)
{
    if (setjmp(d.errors.bail))
        return false;
    jpeg_create_decompress(&d.info);
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK)
        return false;
    // Every coefficient is still entropy-decoded at 1/8, which is what finds missing data;
    // the small scale and plain upsampling keep the rest of the work low.
    d.info.scale_num = 1;
    d.info.scale_denom = 8;
    d.info.dct_method = JDCT_IFAST;
    d.info.do_fancy_upsampling = FALSE;
    d.info.do_block_smoothing = FALSE;
    if (d.info.jpeg_color_space == JCS_YCbCr || d.info.jpeg_color_space == JCS_GRAYSCALE)
        d.info.out_color_space = JCS_GRAYSCALE;
    jpeg_start_decompress(&d.info);
    d.row.resize(size_t(d.info.output_width) * size_t(d.info.output_components));
    JSAMPROW rows[1] = {d.row.data()};
    while (d.info.output_scanline < d.info.output_height)
        jpeg_read_scanlines(&d.info, rows, 1);
    jpeg_finish_decompress(&d.info);
    return d.errors.prematureEnds == 0;
}
}  // namespace

bool jpegDecodesCleanly(const QByteArray& bytes)
{
    Decompression d;
    d.info.err = jpeg_std_error(&d.errors.base);
    d.errors.base.error_exit = bailOut;
    d.errors.base.emit_message = countWarning;
    return decodeAll(d, bytes);
}
