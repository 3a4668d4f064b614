/*
 * Serves LibRaw's reads from an open descriptor through positioned reads, so the descriptor's own
 * offset is never moved. Small reads are filled from a 256 KiB window cached at m_windowAt, and
 * large ones go straight into the caller's buffer. Every read path goes through copy(), which
 * stays inside m_size, and seek() clamps the position into the file.
 */
#include "pictures/RawFileStream.h"

#include <cstdio>
#include <cstring>

#include <unistd.h>

qint64 RawFileStream::copy(char* out, qint64 want)
{
    // Clamping here keeps every read inside the size given at construction, even if the file
    // grows; a file that shrank ends the loop when pread returns nothing.
    want = qMin(want, m_size - m_pos);
    qint64 done = 0;
    while (done < want) {
        const qint64 inWindow = m_windowAt + m_window.size() - m_pos;
        // A position before the window or at its end falls through to a refill at m_pos.
        if (m_pos >= m_windowAt && inWindow > 0) {
            const qint64 n = qMin(inWindow, want - done);
            memcpy(out + done, m_window.constData() + (m_pos - m_windowAt), size_t(n));
            done += n;
            m_pos += n;
            continue;
        }
        if (want - done >= kWindow) {  // a big read (sensor data) goes straight to its buffer
            const ssize_t got = ::pread(m_fd, out + done, size_t(want - done), m_pos);
            if (got <= 0)
                break;
            done += got;
            m_pos += got;
            continue;
        }
        m_window.resize(kWindow);
        const ssize_t got = ::pread(m_fd, m_window.data(), size_t(kWindow), m_pos);
        // On failure or end of file the window is emptied, so a later call refills it instead of
        // serving stale bytes.
        m_window.resize(got > 0 ? qsizetype(got) : 0);
        m_windowAt = m_pos;
        if (got <= 0)
            break;
    }
    return done;
}

int RawFileStream::read(void* out, size_t size, size_t count)
{
    if (size == 0 || count == 0)
        return 0;
    // Guards size*count against overflow: a count beyond what the file could hold asks for the
    // whole file, which copy() clamps. With size 4 and a 10-byte file, count 4 exceeds 10/4+1 = 3,
    // so want is 10 and 2 whole items are reported.
    const qint64 want = count > size_t(m_size) / size + 1 ? m_size : qint64(size * count);
    return int(copy(static_cast<char*>(out), want) / qint64(size));
}

int RawFileStream::seek(INT64 offset, int whence)
{
    qint64 to = 0;
    switch (whence) {
    case SEEK_SET: to = offset; break;
    case SEEK_CUR: to = m_pos + offset; break;
    case SEEK_END: to = m_size + offset; break;
    default: return -1;
    }
    // As LibRaw's own streams: a place outside the file is its nearest end.
    m_pos = qBound<qint64>(0, to, m_size);
    return 0;
}

int RawFileStream::get_char()
{
    unsigned char c = 0;
    return copy(reinterpret_cast<char*>(&c), 1) == 1 ? c : -1;
}

char* RawFileStream::gets(char* line, int room)
{
    if (room <= 0)
        return nullptr;
    int n = 0;
    while (n < room - 1) {
        const int c = get_char();
        if (c < 0)
            break;
        line[n++] = char(c);
        if (c == '\n')
            break;
    }
    if (n == 0)
        return nullptr;
    line[n] = '\0';
    return line;
}

int RawFileStream::scanf_one(const char* format, void* value)
{
    // As LibRaw's buffer stream: the next 24 bytes at most are scanned, then the token is passed.
    if (m_pos >= m_size)
        return EOF;
    char token[25] = {};
    const qint64 at = m_pos;
    const qint64 got = copy(token, 24);
    // The scan only peeks: the position returns to the token's start, then moves past the token to
    // its first blank or NUL, never more than 25 bytes.
    m_pos = at;
    token[got] = '\0';
    const int scanned = sscanf(token, format, value);
    if (scanned > 0) {
        int passed = 0;
        while (m_pos < m_size) {
            ++m_pos;
            ++passed;
            const char c = m_pos - at < got ? token[m_pos - at] : '\0';
            if (c == '\0' || c == ' ' || c == '\t' || c == '\n' || passed > 24)
                break;
        }
    }
    return scanned;
}
