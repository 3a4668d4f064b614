// Real jobs to the cups-pdf queue of the private cupsd that scripts/test.sh starts; the PDF it
// writes is read back with poppler's tools. Skips when that cupsd is not there, and never sees
// any other printer: CUPS_SERVER must be the private socket.
#include "platform/Printer.h"
#include "print/frmPrintPreview.h"
#include "support/FakeMessageBoxes.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    const QString output = QString::fromLocal8Bit(p.readAllStandardOutput());
    return output.isNull() ? QStringLiteral("") : output;  // null only on failure
}

// The picture's rectangle: every pixel that is clearly not white.
QRect inkBox(const QImage& page)
{
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 200)
                box |= QRect(x, y, 1, 1);
    return box;
}
}  // namespace

class TestPrintCups : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void printedPageMatchesThePreview();
    void cleanupTestCase();

private:
    QString queue;
    QString pdfDir;
    bool pdfDirWasThere = true;
};

void TestPrintCups::initTestCase()
{
    queue = qEnvironmentVariable("NIMBORA_TEST_PRINTER");
    pdfDir = qEnvironmentVariable("NIMBORA_TEST_PDF_DIR");
    const QString server = qEnvironmentVariable("CUPS_SERVER");
    if (queue.isEmpty() || pdfDir.isEmpty() || !server.startsWith(QLatin1Char('/')) || !QFileInfo(server).exists())
        QSKIP("no private test cupsd (scripts/test.sh starts one)");
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty())
        QSKIP("poppler-utils missing");
    // cups-pdf writes into the real user's home: leave it as it was found.
    pdfDirWasThere = QFileInfo(pdfDir).isDir();
}

void TestPrintCups::cleanupTestCase()
{
    if (!pdfDirWasThere && !pdfDir.isEmpty())
        QDir().rmdir(pdfDir);  // only when empty: whatever else is there is not ours
}

void TestPrintCups::printedPageMatchesThePreview()
{
    SystemPrinter printer;
    printer.qprinter()->setPrinterName(queue);
    QVERIFY(printer.hasPrinter());
    QCOMPARE(printer.DeviceName(), queue);
    const QString title = QStringLiteral("nimbora-test-%1").arg(QCoreApplication::applicationPid());
    printer.qprinter()->setDocName(title);
    const auto removeOurs = qScopeGuard([&] {
        const QDir folder(pdfDir);
        for (const QString& name : folder.entryList({title + QStringLiteral("*.pdf")}, QDir::Files))
            QFile::remove(folder.filePath(name));
    });

    // A 24-megapixel-like picture is more than 96 dpi can show.
    QImage picture(3000, 1500, QImage::Format_RGB32);
    picture.fill(QColor(200, 0, 0));
    PrintSettings settings;
    settings.LayoutFull = settings.LayoutProportion = settings.LayoutCenter = 1;
    FakeMessageBoxes messages;
    frmPrintPreview preview(printer, messages, settings, picture, QStringLiteral("prueba.bmp"), nullptr, {});
    preview.Load();
    const QRect expected = preview.layout().target;
    QVERIFY(expected.isValid());

    const QDir before(pdfDir);
    const QStringList old = before.entryList({title + QStringLiteral("*.pdf")}, QDir::Files);
    QVERIFY(old.isEmpty());
    preview.cmdPrint->click();
    QVERIFY2(messages.calls.isEmpty(), messages.calls.isEmpty() ? "" : qPrintable(messages.calls.first().text));

    QString pdf;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const QStringList found = QDir(pdfDir).entryList({title + QStringLiteral("*.pdf")}, QDir::Files);
            if (found.isEmpty())
                return false;
            pdf = QDir(pdfDir).filePath(found.first());
            return !run(QStringLiteral("pdfinfo"), {pdf}).isEmpty();
        }(),
        90000);

    // The page is the paper's size.
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    QVERIFY2(size.hasMatch(), qPrintable(info));
    QVERIFY(qAbs(size.captured(1).toDouble() * 20 - printer.Width()) < 20);
    QVERIFY(qAbs(size.captured(2).toDouble() * 20 - printer.Height()) < 20);
    QVERIFY(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")).match(info).hasMatch());

    // Rendered at 96 dpi, the picture lies where the preview shows it, to within a pixel.
    QTemporaryDir out;
    QVERIFY(!run(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                  pdf, out.filePath(QStringLiteral("p"))})
                 .isNull());
    const QImage rendered(out.filePath(QStringLiteral("p.png")));
    QVERIFY(!rendered.isNull());
    const QRect ink = inkBox(rendered);
    qInfo() << "preview rectangle" << expected << "printed rectangle at 96 dpi" << ink;
    QVERIFY(qAbs(ink.left() - expected.left()) <= 1);
    QVERIFY(qAbs(ink.top() - expected.top()) <= 1);
    QVERIFY(qAbs(ink.right() - expected.right()) <= 1);
    QVERIFY(qAbs(ink.bottom() - expected.bottom()) <= 1);

    // And the picture in the PDF keeps more detail than the screen's 96 dpi.
    const QString images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    qInfo().noquote() << images;
    double bestPpi = 0;
    for (const QString& line : images.split(QLatin1Char('\n')).mid(2)) {
        const QStringList cols = line.simplified().split(QLatin1Char(' '));
        if (cols.size() > 13)
            bestPpi = std::max(bestPpi, cols[12].toDouble());
    }
    QVERIFY2(bestPpi > 96, qPrintable(images));
}

QTEST_MAIN(TestPrintCups)
#include "tst_printcups.moc"
