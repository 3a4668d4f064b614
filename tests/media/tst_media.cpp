// The sound and video commands with a real player and a short sound made by the test.
#include "media/MediaCommands.h"
#include "media/multimedia.h"
#include "media/player/MediaPlayerView.h"
#include "support/FakeFileDialogs.h"

#include <QAction>
#include <QApplication>
#include <QAudioOutput>
#include <QDataStream>
#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <cmath>

namespace {

// A mono 16-bit PCM WAV of a tone.
QString writeTone(const QString& path, double seconds)
{
    const int rate = 22050;
    const int frames = int(rate * seconds);
    QByteArray pcm;
    pcm.resize(frames * 2);
    // Writes a 440 Hz sine of amplitude 8000, well inside the qint16 range, as little-endian
    // samples; 6.0 seconds gives 132300 frames, or 264600 bytes.
    for (int i = 0; i < frames; ++i)
        qToLittleEndian<qint16>(qint16(8000 * std::sin(2 * M_PI * 440 * i / rate)), pcm.data() + 2 * i);
    QFile f(path);
    // If the file cannot be opened, an empty string is returned in place of the path.
    if (!f.open(QIODevice::WriteOnly))
        return {};
    QDataStream out(&f);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size counts everything after this field: 4 bytes of "WAVE", the 24-byte fmt chunk
    // and the 8-byte data header make 36, plus the samples.
    out << quint32(36 + pcm.size());
    out.writeRawData("WAVEfmt ", 8);
    // fmt chunk: 16 bytes long, format 1 (PCM), one channel, the sample rate, byte rate rate*2 and
    // block align 2 for mono 16-bit, and 16 bits a sample.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(pcm.size());
    out.writeRawData(pcm.constData(), pcm.size());
    return path;
}

// The player linked into the test instead of opened from its module.
MediaPlayerFactory* linkedPlayer(QString*)
{
    struct Linked : MediaPlayerFactory {
        MediaPlayer* createPlayer(QWidget* parent) override { return new MediaPlayerView(parent); }
    };
    // A static local, so the pointer handed to MediaCommands stays valid for the whole run; the
    // QString* argument is never read.
    static Linked factory;
    return &factory;
}

struct Fixture {
    FakeFileDialogs dialogs;
    QWidget owner;
    QPushButton Command4, Command11, Command14, Command10, Commandc;
    QAction mnuSonidosWAV{nullptr};
    MediaCommands* commands;

    Fixture()
    {
        // Stop and its partner start disabled; the tests check that loading a file enables them
        // and that cancelling leaves them off.
        Command11.setEnabled(false);
        Command14.setEnabled(false);
        commands = new MediaCommands({&Command4, &Command11, &Command14, &Command10, &Commandc, &mnuSonidosWAV},
                                     dialogs, &owner, linkedPlayer);
        // The player is real, the speakers are not ours: tests make no sound.
        view().setMuted(true);
    }
    // The cast holds only because linkedPlayer creates every player as a MediaPlayerView.
    MediaPlayerView& view() { return static_cast<MediaPlayerView&>(*commands->window().MediaPlayer1); }
    QMediaPlayer& player() { return *view().player(); }
};

}  // namespace

class MediaTest : public QObject {
    Q_OBJECT
private slots:
    void windowLooksAsDesigned()
    {
        Fixture f;
        multimedia& w = f.commands->window();
        QCOMPARE(w.windowTitle(), QStringLiteral("Nimbora : Reproductor sonido y video "));
        QCOMPARE(w.size(), QSize(352, 336));
        QCOMPARE(w.Label1->text(),
                 QStringLiteral("             Clic con el botón derecho del ratón (abajo) para ver las opciones."));
        QCOMPARE(w.MediaPlayer1->widget()->objectName(), QStringLiteral("MediaPlayer1"));
        QCOMPARE(f.commands->dialog().DialogTitle, QStringLiteral("Nimbora : Abrir sonido y video "));
        QVERIFY(f.commands->dialog().Filter.startsWith(QStringLiteral("Todos los  sonidos y videos soportados |")));
        QVERIFY(f.commands->dialog().Filter.endsWith(QStringLiteral("*.snd;| ")));
    }

    void onlyTheFirstShowingPlacesTheWindow()
    {
        Fixture f;
        f.owner.move(40, 30);
        multimedia& w = f.commands->window();
        f.Command10.click();
        // 1830 and 2190 twips divided by 15 twips a pixel (96 dpi) give 122 and 146.
        QCOMPARE(w.pos(), QPoint(122, 146));  // 1830,2190 twips on the screen, wherever the owner is
        const QPoint moved(300, 200);
        w.move(moved);
        f.Commandc.click();
        QVERIFY(!w.isVisible());
        f.Command10.click();
        QVERIFY(w.isVisible());
        // The second showing keeps wherever the window was moved to, instead of placing it again.
        QCOMPARE(w.pos(), moved);
    }

    void cancelledFirstOpenShowsEmptyPlayer()
    {
        Fixture f;
        // A nullopt answer stands for the user cancelling the file dialog.
        f.dialogs.fileAnswers.enqueue(std::nullopt);
        f.Command4.click();
        QVERIFY(f.commands->window().isVisible());
        QVERIFY(!f.Command11.isEnabled());
        QVERIFY(!f.Command14.isEnabled());
        QVERIFY(f.player().source().isEmpty());
        QVERIFY(f.commands->dialog().CancelError);
    }

    void playsStopsAndGoesOnWhileHidden()
    {
        QTemporaryDir dir;
        // Six seconds of sound outlast every wait below, so the player is still playing when
        // checked.
        const QString tone = writeTone(dir.filePath(QStringLiteral("tono.wav")), 6.0);
        const QString other = writeTone(dir.filePath(QStringLiteral("otro.wav")), 6.0);
        Fixture f;
        f.dialogs.fileAnswers.enqueue(tone);
        f.mnuSonidosWAV.trigger();
        QVERIFY(f.Command11.isEnabled());
        QVERIFY(f.Command14.isEnabled());
        QVERIFY(!QApplication::overrideCursor());
        // Loading succeeded if the buttons are enabled; playback is checked only where a media
        // backend is present.
        if (f.player().error() != QMediaPlayer::NoError || !f.player().isAvailable())
            QSKIP("no media backend on this machine");
        QTRY_VERIFY_WITH_TIMEOUT(f.player().position() > 200, 10000);
        QVERIFY(f.player().audioOutput()->isMuted());

        // Hidden, it plays on; shown again, it is still playing.
        f.Commandc.click();
        QVERIFY(!f.commands->window().isVisible());
        const qint64 before = f.player().position();
        // The position must keep growing while the window is hidden, proving that hiding does not
        // pause.
        QTRY_VERIFY_WITH_TIMEOUT(f.player().position() > before + 200, 10000);
        f.Command10.click();
        QVERIFY(f.commands->window().isVisible());
        QCOMPARE(f.player().playbackState(), QMediaPlayer::PlayingState);

        // A second file replaces the first.
        f.dialogs.fileAnswers.enqueue(other);
        f.Command4.click();
        QCOMPARE(f.player().source(), QUrl::fromLocalFile(other));
        QTRY_COMPARE_WITH_TIMEOUT(f.player().playbackState(), QMediaPlayer::PlayingState, 10000);
        QVERIFY(f.player().audioOutput()->isMuted());

        // Stop stops it and shows the window.
        f.Commandc.click();
        // Stop is pressed while the window is hidden, to check that it shows the window again.
        f.Command11.click();
        QCOMPARE(f.player().playbackState(), QMediaPlayer::StoppedState);
        QVERIFY(f.commands->window().isVisible());
        // The wait gives a player that did not really stop time to move past zero.
        QTest::qWait(300);
        QCOMPARE(f.player().position(), qint64(0));
    }

    void rejectedFileLeavesDefaultPointer()
    {
        QTemporaryDir dir;
        const QString junk = dir.filePath(QStringLiteral("ruido.wav"));
        QFile file(junk);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Bytes with no RIFF header, which the player cannot decode.
        file.write(QByteArray(4096, '\x5a'));
        file.close();
        Fixture f;
        QSignalSpy rejected(&f.view(), &MediaPlayerView::rejected);
        f.dialogs.fileAnswers.enqueue(junk);
        f.Command4.click();
        QVERIFY(!QApplication::overrideCursor());
        // Either the view's rejected signal or a player error ends the wait; the cursor check
        // afterwards shows that the busy pointer was cleared on that path too.
        QTRY_VERIFY_WITH_TIMEOUT(rejected.count() > 0 || f.player().error() != QMediaPlayer::NoError, 10000);
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(f.commands->window().isVisible());
    }

    void stopWithNothingLoadedShowsPlayer()
    {
        Fixture f;
        // Enabled by hand, since nothing was loaded to enable it.
        f.Command11.setEnabled(true);
        f.Command11.click();
        QVERIFY(f.commands->window().isVisible());
    }

    void optionsOfThePlayer()
    {
        MediaPlayerView view;
        view.setLooping(true);
        QVERIFY(view.looping());
        // Looping maps onto QMediaPlayer::loops, Infinite when on and Once when off.
        QCOMPARE(view.player()->loops(), int(QMediaPlayer::Infinite));
        view.setSpeed(1.5);
        QCOMPARE(view.speed(), 1.5);
        view.setLooping(false);
        QCOMPARE(view.player()->loops(), int(QMediaPlayer::Once));
        view.setMuted(true);
        QVERIFY(view.muted());
        QVERIFY(view.player()->audioOutput()->isMuted());
    }
};

QTEST_MAIN(MediaTest)
#include "tst_media.moc"
