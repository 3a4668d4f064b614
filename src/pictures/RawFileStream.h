#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <libraw/libraw_datastream.h>

// A RAW file as LibRaw reads it: only the bytes it asks for, through a small window, from a
// file we opened and checked ourselves. The preview of a 50 MB RAW costs its own bytes, not
// the file's. A file cut or shrunk meanwhile reads short, never past its end.
class RawFileStream final : public LibRaw_abstract_datastream {
public:
    RawFileStream(int fd, qint64 size) : m_fd(fd), m_size(size) {}

    int valid() override { return m_fd >= 0; }
    int read(void* out, size_t size, size_t count) override;
    int seek(INT64 offset, int whence) override;
    INT64 tell() override { return m_pos; }
    INT64 size() override { return m_size; }
    int get_char() override;
    char* gets(char* line, int room) override;
    int scanf_one(const char* format, void* value) override;
    int eof() override { return m_pos >= m_size; }
    void* make_jas_stream() override { return nullptr; }

private:
    // Copies up to `want` bytes from the current position on; the bytes copied.
    qint64 copy(char* out, qint64 want);

    static constexpr qint64 kWindow = 256 * 1024;
    int m_fd;
    qint64 m_size;
    qint64 m_pos = 0;
    QByteArray m_window;
    qint64 m_windowAt = 0;
};
