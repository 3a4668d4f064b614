// The program's one look: the faces its style gives, and the button whose caption wraps.
#include "platform/Colors.h"
#include "platform/DesignLook.h"
#include "platform/DesignStyle.h"
#include "platform/WrapButton.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

using designlook::Look;

class DesignLookTest : public QObject {
    Q_OBJECT
private slots:
    void theStyleKeepsFacesWhenItPolishesAgain()
    {
        // QApplication takes ownership of the style, so each test can install a fresh one.
        QApplication::setStyle(new DesignStyle);
        QPushButton button(QStringLiteral("Cerrar"));
        designlook::commandFace(&button, 8.25, true);
        button.setPalette(QPalette());  // as if the face were lost
        // Polishing again must bring back the cyan button colour, so the face has to survive the
        // palette being reset.
        QApplication::style()->polish(&button);
        QCOMPARE(button.palette().color(QPalette::Button), toQColor(colors::kLightCyan));
    }

    void facesGiveTheSharedColoursAndLettering()
    {
        const QColor grey = toQColor(colors::kLightGrey);
        const QColor cyan = toQColor(colors::kLightCyan);
        // Pins the shared cyan to 192,255,255 so the other checks compare against a known colour.
        QCOMPARE(cyan, QColor(192, 255, 255));

        QWidget window;
        designlook::setLook(&window, Look::Surface);
        auto* plain = new QPushButton(QStringLiteral("Ocultar"), &window);
        auto* command = new QPushButton(QStringLiteral("Rotar ahora!"), &window);
        // Only this button gets a command face; plain shows what an unmarked button keeps.
        designlook::commandFace(command, 6.75, true);
        auto* strip = new QLabel(QStringLiteral("Clic"), &window);
        designlook::setLook(strip, Look::Strip);
        window.show();  // polishing again on show must keep every face

        QCOMPARE(window.palette().color(QPalette::Window), grey);
        QVERIFY(window.autoFillBackground());
        QCOMPARE(plain->palette().color(QPalette::Button), grey);
        QCOMPARE(command->palette().color(QPalette::Button), cyan);
        QCOMPARE(command->font().family(), QStringLiteral("Comic Sans MS"));
        QCOMPARE(command->font().pointSizeF(), 6.75);
        QVERIFY(command->font().bold());
        QVERIFY(!command->autoDefault());
        // Only a command face changes the lettering; a plain button keeps the application font.
        QCOMPARE(plain->font().family(), QApplication::font().family());
        QCOMPARE(strip->palette().color(QPalette::Window), cyan);
        QVERIFY(strip->autoFillBackground());
    }

    void markingAShownWidgetChangesItsFace()
    {
        QPushButton button(QStringLiteral("Aceptar"));
        button.show();
        // The button must not start out cyan, or the check after marking would pass without any
        // change.
        QVERIFY(button.palette().color(QPalette::Button) != toQColor(colors::kLightCyan));
        designlook::commandFace(&button, 8.25, true);
        // The new face must show right away on a widget that is already visible, without waiting
        // for another polish.
        QCOMPARE(button.palette().color(QPalette::Button), toQColor(colors::kLightCyan));
    }

    // Faces are one flat colour: a command button's in its button colour all across, inside its
    // edge; a framed panel's inside in the window's grey.
    void facesAreFlat()
    {
        QApplication::setStyle(new DesignStyle);
        QWidget window;
        window.resize(300, 200);
        designlook::setLook(&window, Look::Surface);
        auto* plain = new QPushButton(QString(), &window);
        plain->setGeometry(10, 10, 120, 40);
        auto* command = new QPushButton(QString(), &window);
        command->setGeometry(150, 10, 120, 40);
        designlook::commandFace(command, 8.25, true);
        auto* frame = new QGroupBox(QStringLiteral("Rotar la imagen"), &window);
        frame->setGeometry(10, 70, 260, 120);
        designlook::setLook(frame, Look::Surface);
        window.show();
        // Waits until the window is really on screen, so that grab() paints through the style
        // rather than an empty surface.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QList<QPair<QWidget*, QColor>> faces{{plain, toQColor(colors::kLightGrey)},
                                                   {command, toQColor(colors::kLightCyan)}};
        for (const auto& [button, colour] : faces) {
            const QImage shown = button->grab().toImage();
            // Rows and columns start 3 pixels in from each edge, which skips the border; x = width
            // - 4 is the same 3-pixel inset measured from the right side.
            for (int y = 3; y < shown.height() - 3; ++y)
                for (int x : {3, shown.width() - 4})
                    QCOMPARE(shown.pixelColor(x, y), colour);
        }
        // Pins the grey to 224,224,224, because the frame check below compares against that
        // literal colour.
        QCOMPARE(toQColor(colors::kLightGrey), QColor(224, 224, 224));
        const QImage inside = frame->grab().toImage();
        // The frame is sampled at its contents' centre and 4 pixels inside the contents' top-left
        // corner, both away from the title and the border.
        for (const QPoint& at : {frame->contentsRect().center(), frame->contentsRect().topLeft() + QPoint(4, 4)})
            QCOMPARE(inside.pixelColor(at), QColor(224, 224, 224));
    }

    // A scroll bar with the focus moves its thumb the way the arrow points: Right and Down
    // towards the end, Left and Up towards the start, across or down the bar alike.
    void arrowKeysMoveAScrollBarTheWayTheyPoint_data()
    {
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("value");
        // The value starts at 50 with a single step of 5 and a page step of 20: Right gives 55,
        // Left 45, Page Down 70 and Home 0.
        QTest::newRow("across, Right") << Qt::Horizontal << int(Qt::Key_Right) << 55;
        QTest::newRow("across, Left") << Qt::Horizontal << int(Qt::Key_Left) << 45;
        QTest::newRow("across, Page Down") << Qt::Horizontal << int(Qt::Key_PageDown) << 70;
        QTest::newRow("across, Home") << Qt::Horizontal << int(Qt::Key_Home) << 0;
        QTest::newRow("down, Down") << Qt::Vertical << int(Qt::Key_Down) << 55;
        QTest::newRow("down, Up") << Qt::Vertical << int(Qt::Key_Up) << 45;
        // On an upright bar, Right and Left still move by one single step, the same as Down and
        // Up.
        QTest::newRow("down, Right") << Qt::Vertical << int(Qt::Key_Right) << 55;
        QTest::newRow("down, Left") << Qt::Vertical << int(Qt::Key_Left) << 45;
    }
    void arrowKeysMoveAScrollBarTheWayTheyPoint()
    {
        QFETCH(Qt::Orientation, orientation);
        QFETCH(int, key);
        QFETCH(int, value);
        QApplication::setStyle(new DesignStyle);
        QWidget window;
        window.resize(300, 300);
        auto* bar = new QScrollBar(orientation, &window);
        // The long side is 200 pixels along the bar's own orientation and the short side is 16.
        bar->setGeometry(10, 10, orientation == Qt::Horizontal ? 200 : 16, orientation == Qt::Horizontal ? 16 : 200);
        bar->setRange(0, 100);
        bar->setSingleStep(5);
        bar->setPageStep(20);
        bar->setValue(50);
        // The focus policy is set so the bar accepts keyboard focus and receives the key click.
        bar->setFocusPolicy(Qt::StrongFocus);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Focus is given only after the window is exposed, because a hidden widget cannot hold the
        // focus.
        bar->setFocus();
        QSignalSpy moved(bar, &QAbstractSlider::actionTriggered);
        // The key is stored as an int in the row and cast back to Qt::Key here.
        QTest::keyClick(bar, Qt::Key(key));
        QCOMPARE(bar->value(), value);
        QCOMPARE(moved.size(), 1);  // a keyboard move, as the bar's own keys make one
    }

    void captionWrapsOnlyWhenTooWide_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wraps");
        // Two words at 60 pixels must break onto two lines, but the same caption at 400 pixels
        // fits on one.
        QTest::newRow("two words, narrow") << QStringLiteral("Seleccionar Todo") << 60 << true;
        QTest::newRow("two words, wide") << QStringLiteral("Seleccionar Todo") << 400 << false;
        // A single word has no space to break at, so it never wraps, however narrow the button is.
        QTest::newRow("one word cannot break") << QStringLiteral("Deseleccionar") << 30 << false;
    }
    void captionWrapsOnlyWhenTooWide()
    {
        QFETCH(QString, caption);
        QFETCH(int, width);
        QFETCH(bool, wraps);
        WrapButton button(caption);
        button.resize(width, 40);
        QCOMPARE(button.wraps(), wraps);
        QCOMPARE(button.text(), caption);  // the caption reads as given, no line break put in
        // The button must still paint at this size, whether or not it wraps.
        QVERIFY(!button.grab().isNull());
    }
};

QTEST_MAIN(DesignLookTest)
#include "tst_designlook.moc"
