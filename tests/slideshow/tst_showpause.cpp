// The pause of the show from the seconds text, kept within 1 .. 3,600 seconds.
#include "slideshow/ShowPause.h"

#include <QtTest>

// Each row pairs the seconds text with the whole seconds it should give. Results are held to 1 ..
// 3600, so "3601" and "99999999999" give 3600, and "0" and "-5" give 1. Empty text, words, "nan"
// and "inf" also give 1.
class TestShowPause : public QObject {
    Q_OBJECT
private slots:
    void seconds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("seconds");
        QTest::newRow("one") << "1" << 1;
        QTest::newRow("two") << "2" << 2;
        QTest::newRow("past the old 16-bit limit") << "33" << 33;
        QTest::newRow("old overflow point") << "40" << 40;
        QTest::newRow("an hour") << "3600" << 3600;
        QTest::newRow("over an hour") << "3601" << 3600;
        QTest::newRow("huge") << "99999999999" << 3600;
        QTest::newRow("zero") << "0" << 1;
        QTest::newRow("negative") << "-5" << 1;
        // A half is rounded to the even neighbour before the range is applied: "2.5" gives 2 and
        // "3.5" gives 4. "0.5" rounds to 0 and is then raised to 1.
        QTest::newRow("half rounds to even (down)") << "2.5" << 2;
        QTest::newRow("half rounds to even (up)") << "3.5" << 4;
        QTest::newRow("below one after rounding") << "0.5" << 1;
        QTest::newRow("blanks around") << " 7 " << 7;
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("words") << "abc" << 1;
        QTest::newRow("not a number") << "nan" << 1;
        QTest::newRow("infinite") << "inf" << 1;
    }
    void seconds()
    {
        QFETCH(QString, text);
        QFETCH(int, seconds);
        QCOMPARE(showpause::secondsFromText(text), seconds);
        // The interval is the seconds in milliseconds: "3601" gives 3600 seconds and 3,600,000 ms.
        QCOMPARE(showpause::intervalFromText(text), seconds * 1000);
    }
};

QTEST_GUILESS_MAIN(TestShowPause)
#include "tst_showpause.moc"
