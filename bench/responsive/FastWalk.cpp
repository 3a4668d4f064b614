#include "FastWalk.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <cmath>

namespace responsive {
namespace {

constexpr int kWalkMs = 10000;
// A common desktop keyboard: auto-repeat after half a second, then 30 presses a second.
constexpr int kRepeatDelayMs = 500;
constexpr int kRepeatEveryMs = 33;
constexpr int kTapEveryMs = 200;
constexpr int kTapDownMs = 80;
// The run ends once nothing has changed on screen for this long after the last key, or this
// long after the last key in any case: a window still busy with queued keys gives its figures.
constexpr int kQuietMs = 2000;
constexpr int kCatchUpMs = 20000;

// A key as the window system gives it: through the shortcuts first, then to the focus.
void deliverKey(QWidget& window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, bool repeat)
{
    qt_handleKeyEvent(window.windowHandle(), type, key, modifiers, QString(), repeat);
}

// --- A new picture on screen: after a paint of the surface, the middle of what it shows is a
// picture (not one flat colour) and not the picture counted last: it looks clearly different,
// or somewhat different under a caption that names another file. A repaint of the same
// picture, or a sharper version of it, changes the look by a few levels at most; a caption
// that changes before its picture is painted counts nothing. A look renders that small patch
// again, so it costs little and needs nothing from the surface but its pixels.
class NewPictureWatch : public QObject {
public:
    NewPictureWatch(QWidget& surface, const CaptionWatch& caption)
        : QObject(&surface), m_surface(surface), m_caption(caption)
    {
        surface.installEventFilter(this);
    }
    std::vector<double> times;      // when each new picture was painted
    std::vector<QString> captions;  // the caption when it was

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || m_looking)
            return false;
        m_paintedAt = nowMs();
        if (!m_pending) {
            m_pending = true;
            QTimer::singleShot(0, this, [this] { look(); });
        }
        return false;
    }

private:
    static int luma(QRgb c) { return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000; }

    static bool flat(const QImage& cells)
    {
        int low = 255, high = 0;
        for (int y = 0; y < cells.height(); ++y) {
            for (int x = 0; x < cells.width(); ++x) {
                low = std::min(low, luma(cells.pixel(x, y)));
                high = std::max(high, luma(cells.pixel(x, y)));
            }
        }
        return high - low < 6;
    }

    // The mean difference of two looks, per channel, 0 to 255.
    static double difference(const QImage& a, const QImage& b)
    {
        double sum = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            }
        }
        return sum / (3.0 * a.width() * a.height());
    }

    void look()
    {
        m_pending = false;
        const QRect visible = m_surface.visibleRegion().boundingRect();
        if (visible.isEmpty())
            return;
        QRect patch(0, 0, 200, 200);
        patch.moveCenter(visible.center());
        patch &= visible;
        m_looking = true;
        const QImage cells = m_surface.grab(patch)
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32)
                                 .scaled(8, 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_looking = false;
        const double change = m_last.isNull() ? 255 : difference(cells, m_last);
        if (m_trace)
            std::fprintf(stderr, "look %.1f ms: %s, flat %d, change %.1f\n", m_paintedAt,
                         qPrintable(m_caption.caption()), int(flat(cells)), change);
        const bool renamed = m_caption.caption() != m_lastCaption;
        if (flat(cells) || change <= (renamed ? kRenamedChange : kChange))
            return;
        m_last = cells;
        m_lastCaption = m_caption.caption();
        times.push_back(m_paintedAt);
        captions.push_back(m_caption.caption());
    }

    QWidget& m_surface;
    const CaptionWatch& m_caption;
    // Mean change of the look, per channel (0 to 255), beyond which a picture is new.
    static constexpr double kChange = 10;
    static constexpr double kRenamedChange = 4;

    QImage m_last;
    QString m_lastCaption;
    double m_paintedAt = -1;
    bool m_pending = false;
    bool m_looking = false;
    const bool m_trace = qEnvironmentVariableIsSet("NIMBORA_BENCH_TRACE");
};

// --- The keys, from a thread of their own at their own pace: while the window's thread is
// busy they queue up, as a keyboard's do, and come in a burst when it is back.
struct KeyBeat {
    double atMs;  // from the first key
    QEvent::Type type;
    bool repeat;
};

std::vector<KeyBeat> beatsFor(KeyPace pace)
{
    std::vector<KeyBeat> beats;
    if (pace == KeyPace::Held) {
        beats.push_back({0, QEvent::KeyPress, false});
        for (int at = kRepeatDelayMs; at < kWalkMs; at += kRepeatEveryMs)
            beats.push_back({double(at), QEvent::KeyPress, true});
        beats.push_back({double(kWalkMs), QEvent::KeyRelease, false});
    } else {
        for (int at = 0; at < kWalkMs; at += kTapEveryMs) {
            beats.push_back({double(at), QEvent::KeyPress, false});
            beats.push_back({double(at + kTapDownMs), QEvent::KeyRelease, false});
        }
    }
    return beats;
}

class KeySender {
public:
    KeySender(QWidget& window, std::vector<KeyBeat> beats, double startMs)
        : m_thread([this, &window, beats = std::move(beats), startMs] {
              for (const KeyBeat& beat : beats) {
                  const double wait = startMs + beat.atMs - nowMs();
                  if (wait > 0)
                      std::this_thread::sleep_for(std::chrono::microseconds(qint64(wait * 1000)));
                  if (m_stop.load())
                      return;
                  const QEvent::Type type = beat.type;
                  const bool repeat = beat.repeat;
                  QMetaObject::invokeMethod(
                      qApp,
                      [&window, type, repeat] { deliverKey(window, type, Qt::Key_Right, Qt::NoModifier, repeat); },
                      Qt::QueuedConnection);
              }
          })
    {
    }
    ~KeySender()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// --- The figures of the walk, from the times of the keys and of the new pictures.
void reportWalk(const Context& c, const QStringList& names, const NewPictureWatch& pictures, double start,
                double lastPress, const std::vector<double>& presses, int keys, int captions)
{
    // The walk is over at the end of the keys, or earlier when the folder's last picture is on
    // screen: from there on Right has nothing left to show.
    double end = start + kWalkMs;
    const QString lastCaption = normalCaption(names.last());
    for (size_t i = 0; i < pictures.times.size(); ++i) {
        if (pictures.times[i] > start && pictures.captions[i] == lastCaption) {
            end = std::min(end, pictures.times[i]);
            break;
        }
    }
    int shown = 0;
    double previous = start;
    double longest = 0;
    for (const double t : pictures.times) {
        if (t <= start || t > end)
            continue;
        ++shown;
        longest = std::max(longest, t - previous);
        previous = t;
    }
    longest = std::max(longest, end - previous);
    // From each key to the first new picture painted after it: what the user waits for.
    double keyToPicture = 0;
    for (const double press : presses) {
        if (press > end)
            break;
        const auto next = std::find_if(pictures.times.begin(), pictures.times.end(),
                                       [&](double t) { return t >= press && t <= end; });
        keyToPicture = std::max(keyToPicture, (next != pictures.times.end() ? *next : end) - press);
    }
    c.report.set("key_to_picture_ms", keyToPicture);
    c.report.set("keys", QString::number(keys));
    c.report.set("captions", QString::number(captions));
    c.report.set("pictures", QString::number(shown));
    c.report.set("walk_s", (end - start) / 1000.0);
    c.report.set("pictures_per_s", QString::number(shown / ((end - start) / 1000.0), 'f', 2));
    c.report.set("longest_blank_ms", longest);
    // How long the picture the walk stops on takes after the last key (when keys still mattered).
    const double lastShown = pictures.times.empty() ? -1 : pictures.times.back();
    if (end >= start + kWalkMs)
        c.report.set("after_keys_ms", std::max(0.0, lastShown - lastPress));
    const QString finalCaption = pictures.captions.empty() ? QString() : pictures.captions.back();
    int reached = -1;
    for (int i = 0; i < names.size(); ++i) {
        if (normalCaption(names[i]) == finalCaption)
            reached = i;
    }
    c.report.set("reached", QString::number(reached));
}

}  // namespace

void runFastWalk(const Context& c, const QString& folder, KeyPace pace)
{
    QStringList names;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
        names << QDir(folder).absoluteFilePath(name);
    auto* w = makeWindow(c, QString()).release();
    showWindow(*w);
    auto* caption = new CaptionWatch(*w);
    auto* pictures = new NewPictureWatch(*control<QWidget>(*w, "picDest"), *caption);
    after(kSettleMs, [=] {
        // The first picture as a user opens one: Ctrl+I and a choice in the Open dialog.
        c.dialogs.chooseNextOpen(names.value(0));
        deliverKey(*w, QEvent::KeyPress, Qt::Key_I, Qt::ControlModifier, false);
        deliverKey(*w, QEvent::KeyRelease, Qt::Key_I, Qt::ControlModifier, false);
        whenTrue([=] { return !pictures->times.empty() && caption->caption() == normalCaption(names[0]); },
                 [=] {
                     after(kSettleMs, [=] {
                         // The keys are the window's: nothing that keeps its own keys has the focus.
                         w->activateWindow();
                         if (QWidget* focus = QApplication::focusWidget())
                             focus->clearFocus();
                         const std::vector<KeyBeat> beats = beatsFor(pace);
                         const int keys = int(std::count_if(
                             beats.begin(), beats.end(), [](const KeyBeat& b) { return b.type == QEvent::KeyPress; }));
                         double lastPress = 0;
                         std::vector<double> pressesAt;
                         for (const KeyBeat& b : beats) {
                             if (b.type == QEvent::KeyPress) {
                                 lastPress = b.atMs;
                                 pressesAt.push_back(b.atMs);
                             }
                         }
                         const int captionsBefore = caption->changes;
                         c.meter.start();
                         const double start = nowMs();
                         std::vector<double> presses;
                         for (const double at : pressesAt)
                             presses.push_back(start + at);
                         auto* sender = new KeySender(*w, beats, start);
                         const double keysEnd = start + beats.back().atMs;
                         auto caughtUp = std::make_shared<bool>(false);
                         whenTrue(
                             [=] {
                                 const double now = nowMs();
                                 const double seen = std::max(
                                     {keysEnd, caption->changed, pictures->times.empty() ? 0 : pictures->times.back()});
                                 *caughtUp = now - seen >= kQuietMs;
                                 return now > keysEnd && (*caughtUp || now - keysEnd >= kCatchUpMs);
                             },
                             [=] {
                                 delete sender;
                                 c.report.set("caught_up", QString::fromLatin1(*caughtUp ? "yes" : "no"));
                                 reportWalk(c, names, *pictures, start, start + lastPress, presses, keys,
                                            caption->changes - captionsBefore);
                                 c.meter.stopAtNextTick([=] {
                                     c.report.set("gap_ms", c.meter.longestMs());
                                     c.report.finish();
                                 });
                             });
                     });
                 });
    });
}

}  // namespace responsive
