// The display's profile, set on the root window of an X server of the test's own, changes what
// is drawn (a decoded picture's screen copy, a thumbnail cell) and leaves the pictures in sRGB;
// removing it goes back to sRGB.
#include "browse/ThumbCell.h"
#include "pictures/PictureDocument.h"
#include "pictures/PicturePool.h"
#include "platform/DisplayProfile.h"
#include "support/ClipboardManagerStandIn.h"
#include "support/ColourFixtures.h"
#include "support/PictureFixtures.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

QByteArray g_display;  // the test's own X server, empty without one

// Sets (or, with no bytes, removes) _ICC_PROFILE on the root window, over a connection of the
// test's own as a colour manager would.
bool publish(const QByteArray& icc)
{
    xcb_connection_t* c = xcb_connect(g_display.constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    const char* name = "_ICC_PROFILE";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (icc.isEmpty())
        xcb_delete_property(c, root, atom->atom);
    else
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_CARDINAL, 8, uint32_t(icc.size()),
                            icc.constData());
    // A round trip: the server has made the change before the program under test looks.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
    return true;
}

constexpr QRgb kColour = 0xffc85a3c;  // qRgb(200, 90, 60): clearly moved by Display P3

}  // namespace

class DisplayColoursTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (g_display.isEmpty())
            QSKIP("no Xvfb: the display's profile is read from an X server of the test's own");
        QVERIFY(publish(QByteArray()));
    }

    void profileIsReadAtStartAndWhenItChanges()
    {
        const QByteArray p3 = colourfixtures::displayP3();
        QVERIFY(publish(p3));
        DisplayProfile display;
        QCOMPARE(display.output().icc(), p3);
        QSignalSpy changed(&display, &DisplayProfile::changed);
        // A colour manager's copy of sRGB is sRGB: nothing to convert.
        QVERIFY(publish(colour::srgbProfile()));
        QTRY_COMPARE(changed.count(), 1);
        QVERIFY(display.output().isSrgb());
        QVERIFY(publish(p3));
        QTRY_COMPARE(changed.count(), 2);
        QCOMPARE(display.output().icc(), p3);
        QVERIFY(publish(QByteArray()));
        QTRY_COMPARE(changed.count(), 3);
        QVERIFY(display.output().isSrgb());
    }

    // What the pool decodes for the screen, and the thumbnail cells, follow the profile.
    void theProfileChangesWhatIsDrawn()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("flat.png");
        QImage flat(48, 32, QImage::Format_RGB32);
        flat.fill(kColour);
        QVERIFY(fixtures::save(flat, path, "PNG"));
        const QByteArray p3 = colourfixtures::displayP3();
        const QRgb inP3 = colourfixtures::lcmsFromSrgb(kColour, p3);
        QVERIFY(colourfixtures::deltaE(inP3, kColour) > 3);

        DisplayProfile display;
        PicturePool pool;
        connect(&display, &DisplayProfile::changed, &pool, [&] { pool.screen().set(display.output()); });
        ThumbCell cell(0);
        cell.resize(80, 80);
        cell.setScreen(&pool.screen());
        const auto drawnCentre = [&] {
            cell.setPicture(flat);
            return cell.grab().toImage().pixel(40, 20);
        };

        QVERIFY(publish(p3));
        QTRY_VERIFY(!pool.screen().isSrgb());
        {
            const auto document = PictureDocument::load(pool, path);
            QTRY_VERIFY(document->isShown());
            QCOMPARE(document->picture().pixel(10, 10), kColour);  // what leaves the program
            QVERIFY2(colourfixtures::deltaE(document->screenPicture().pixel(10, 10), inP3) <= 1,
                     qPrintable(QString::number(document->screenPicture().pixel(10, 10), 16)));
        }
        QVERIFY(colourfixtures::deltaE(drawnCentre(), inP3) <= 1);

        QVERIFY(publish(QByteArray()));
        QTRY_VERIFY(pool.screen().isSrgb());
        const auto document = PictureDocument::load(pool, path);
        QTRY_VERIFY(document->isShown());
        QCOMPARE(document->screenPicture().pixel(10, 10), kColour);
        QCOMPARE(drawnCentre(), kColour);
    }
};

int main(int argc, char** argv)
{
    // The X server must be there before the application object picks its platform.
    PrivateXServer server;
    g_display = server.display();
    if (!g_display.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", g_display);
    }
    QApplication app(argc, argv);
    DisplayColoursTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_display_colours.moc"
