#pragma once

#include <QImage>

#include <functional>

// The clipboard with the classic picture formats.
namespace clipformat {
constexpr int kBitmap = 2;    // any image the clipboard offers
constexpr int kMetafile = 3;  // image/x-wmf, image/x-emf, image/wmf, image/emf
constexpr int kDib = 8;       // image/bmp, image/x-bmp
constexpr int kPalette = 9;   // never offered here
}  // namespace clipformat

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void Clear() = 0;
    // Puts a bitmap (only format 2 is written; other formats are ignored).
    virtual void SetData(const QImage& picture, int format = clipformat::kBitmap) = 0;
    virtual bool GetFormat(int format) const = 0;
    // The content of that format as a picture, or the empty picture.
    virtual QImage GetData(int format = clipformat::kBitmap) const = 0;
    // Before the program ends: what it put on the clipboard goes to the desktop's clipboard
    // manager, so other programs can still paste it. `done` runs once that is over (at once
    // when there is nothing to hand over); the window's thread never waits for it.
    virtual void handOver(std::function<void()> done) = 0;
};

// The format test of the Paste entry: 2, 3, 8, 9 in that order.
bool ClipboardHasPicture(const Clipboard& clipboard);
// The first of 2, 3, 8, 9 that is offered, or 0.
int ClipboardPictureFormat(const Clipboard& clipboard);

// The desktop clipboard (QGuiApplication::clipboard()).
class SystemClipboard : public Clipboard {
public:
    void Clear() override;
    void SetData(const QImage& picture, int format = clipformat::kBitmap) override;
    bool GetFormat(int format) const override;
    QImage GetData(int format = clipformat::kBitmap) const override;
    void handOver(std::function<void()> done) override;
};
