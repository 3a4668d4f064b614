#pragma once

#include "platform/Clipboard.h"

#include <QMap>

// An in-memory clipboard: tests offer any format directly through `offered`.
class FakeClipboard : public Clipboard {
public:
    void Clear() override { offered.clear(); }
    void SetData(const QImage& picture, int format = clipformat::kBitmap) override;
    bool GetFormat(int format) const override { return offered.contains(format); }
    QImage GetData(int format = clipformat::kBitmap) const override { return offered.value(format); }
    // Answers at once, or keeps `done` for the test when holdHandOver is set.
    void handOver(std::function<void()> done) override
    {
        ++handOvers;
        if (holdHandOver)
            heldHandOver = std::move(done);
        else
            done();
    }

    QMap<int, QImage> offered;
    int handOvers = 0;
    bool holdHandOver = false;
    std::function<void()> heldHandOver;
};
