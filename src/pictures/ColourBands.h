#pragma once

#include "pictures/ColourConversion.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// Converts a big picture's bands of rows on a thread of its own while its decoder fills the next
// ones, so the conversion adds little more than its last band to the decode. A small picture's
// bands are converted at once, on the decoder's thread. Bands come in order, each once.
class ColourBands {
public:
    ColourBands(const ColourConversion& conversion, qsizetype pictureBytes);
    // Stops: the bands not yet converted are left as they are (the decode gave up).
    ~ColourBands();
    ColourBands(const ColourBands&) = delete;
    ColourBands& operator=(const ColourBands&) = delete;

    void add(uchar* first, qsizetype stride, int width, int rows);
    // Returns once every band added is converted.
    void finish();

private:
    struct Band {
        uchar* first;
        qsizetype stride;
        int width;
        int rows;
    };
    void run();

    const ColourConversion& m_conversion;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<Band> m_bands;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};
