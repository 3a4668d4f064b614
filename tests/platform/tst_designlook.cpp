// The program's one look: the faces its style gives, and the button whose caption wraps.
#include "platform/Colors.h"
#include "platform/DesignLook.h"
#include "platform/DesignStyle.h"
#include "platform/WrapButton.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using designlook::Look;

class DesignLookTest : public QObject {
    Q_OBJECT
private slots:
    void theStyleKeepsFacesWhenItPolishesAgain()
    {
        QApplication::setStyle(new DesignStyle);
        QPushButton button(QStringLiteral("Cerrar"));
        designlook::commandFace(&button, 8.25, true);
        button.setPalette(QPalette());  // as if the face were lost
        QApplication::style()->polish(&button);
        QCOMPARE(button.palette().color(QPalette::Button), toQColor(colors::kLightCyan));
    }

    void facesGiveTheSharedColoursAndLettering()
    {
        const QColor grey = toQColor(colors::kLightGrey);
        const QColor cyan = toQColor(colors::kLightCyan);
        QCOMPARE(cyan, QColor(192, 255, 255));

        QWidget window;
        designlook::setLook(&window, Look::Surface);
        auto* plain = new QPushButton(QStringLiteral("Ocultar"), &window);
        auto* command = new QPushButton(QStringLiteral("Rotar ahora!"), &window);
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
        QCOMPARE(plain->font().family(), QApplication::font().family());
        QCOMPARE(strip->palette().color(QPalette::Window), cyan);
        QVERIFY(strip->autoFillBackground());
    }

    void markingAShownWidgetChangesItsFace()
    {
        QPushButton button(QStringLiteral("Aceptar"));
        button.show();
        QVERIFY(button.palette().color(QPalette::Button) != toQColor(colors::kLightCyan));
        designlook::commandFace(&button, 8.25, true);
        QCOMPARE(button.palette().color(QPalette::Button), toQColor(colors::kLightCyan));
    }

    void captionWrapsOnlyWhenTooWide_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("two words, narrow") << QStringLiteral("Seleccionar Todo") << 60 << true;
        QTest::newRow("two words, wide") << QStringLiteral("Seleccionar Todo") << 400 << false;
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
        QVERIFY(!button.grab().isNull());
    }
};

QTEST_MAIN(DesignLookTest)
#include "tst_designlook.moc"
