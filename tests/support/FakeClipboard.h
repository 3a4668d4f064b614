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

    QMap<int, QImage> offered;
};
