// Nimbora's own properties sheet, for desktops whose file manager shows none: the pixel size of
// every format the viewer opens, read from the header.
#include "platform/PropertiesDialog.h"
#include "support/FixtureTools.h"
#include "support/PictureFixtures.h"

#include <QFormLayout>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The value beside `label` in the sheet; empty when the row is missing.
QString rowText(const QDialog& dialog, const QString& label)
{
    // Only the first form layout in the dialog is searched, which assumes the sheet holds a single
    // one.
    const auto* form = dialog.findChild<QFormLayout*>();
    if (!form)
        return QString();
    // Each row is matched on its label's exact text, colon included. A row whose label or field is
    // not a QLabel is passed over.
    for (int row = 0; row < form->rowCount(); ++row) {
        const auto* name = qobject_cast<QLabel*>(
            form->itemAt(row, QFormLayout::LabelRole) ? form->itemAt(row, QFormLayout::LabelRole)->widget() : nullptr);
        const auto* value = qobject_cast<QLabel*>(
            form->itemAt(row, QFormLayout::FieldRole) ? form->itemAt(row, QFormLayout::FieldRole)->widget() : nullptr);
        if (name && value && name->text() == label)
            return value->text();
    }
    return QString();
}
}  // namespace

class PropertiesDialogTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    // Each row makes a 14 x 9 PNG and then turns it into the file under test, either by copying it
    // or by running an external encoder. The sheet's size row is then compared with the expected
    // text.
    void showsThePixelSize_data()
    {
        // An empty program means the Qt-written PNG is copied as it is under the new name.
        QTest::addColumn<QString>("program");  // empty: saved by Qt
        // Encoder arguments in which the words "in" and "out" are placeholders, swapped for the
        // real paths in showsThePixelSize.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("size");
        QTest::newRow("png") << "" << QStringList() << "p.png"
                             << "14 x 9";
        QTest::newRow("heic") << "heif-enc" << QStringList{"in", "-o", "out"} << "p.heic"
                              << "14 x 9";
        QTest::newRow("avif") << "avifenc" << QStringList{"in", "out"} << "p.avif"
                              << "14 x 9";
        // Here the AVIF is written with a rotation, and the sheet is expected to report the turned
        // size, width and height swapped.
        QTest::newRow("avif turned") << "avifenc" << QStringList{"--irot", "1", "in", "out"} << "t.avif"
                                     << "9 x 14";
        QTest::newRow("jxl") << "cjxl" << QStringList{"-d", "0", "in", "out"} << "p.jxl"
                             << "14 x 9";
        // A text file gets an empty size text. rowText also returns empty when the row is missing,
        // so either outcome passes.
        QTest::newRow("not a picture") << "" << QStringList() << "notes.txt"
                                       << "";
    }

    void showsThePixelSize()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(QString, file);
        QFETCH(QString, size);
        // Every row first saves its source picture as file + ".png", so rows never share a source.
        const QString png = m_dir.filePath(file + ".png");
        QVERIFY(fixtures::quadrants(14, 9).save(png, "png"));
        const QString out = m_dir.filePath(file);
        // The text row writes plain words and never uses the PNG it just saved.
        if (file.endsWith(".txt")) {
            QVERIFY(fixtures::writeFile(out, "just words\n"));
        } else if (program.isEmpty()) {
            QVERIFY(QFile::copy(png, out));
        } else {
            QStringList filled;
            for (const QString& a : args)
                filled << (a == "in" ? png : a == "out" ? out : a);
            QString why;
            // An encoder that is missing or fails stops the row and shows why in the failure
            // message.
            QVERIFY2(fixtures::runTool(program, filled, &why), qPrintable(why));
        }
        const PropertiesDialog dialog(out);
        // The sheet's labels are in Spanish, and the name row shows the bare file name.
        QCOMPARE(rowText(dialog, QStringLiteral("Nombre:")), file);
        QCOMPARE(rowText(dialog, QStringLiteral("Dimensiones:")), size);
    }
};

QTEST_MAIN(PropertiesDialogTest)
#include "tst_properties_dialog.moc"
