// Every launcher entry against the captions, shortcuts and questions of its design.
#include "launcher/Formcreador.h"
#include "launcher/LauncherMenus.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeProgramStarter.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

namespace {

// One launcher entry as designed. The system flag marks entries asked with Yes/No and started
// minimised.
struct Expected {
    const char* name;
    const char* menu;  // "" for the browser row's button
    QString caption;
    QString shortcut;
    QString question;  // empty: starts at once
    bool system;
};

// clang-format off
const QList<Expected> kExpected = {
    {"mnubloc", "mnueditores", QStringLiteral("Bloc de Notas"), QString(), QString(), false},
    {"mnuExcel", "mnueditores", QStringLiteral("Microsoft Excel"), QString(), QString(), false},
    {"mnuAccess", "mnueditores", QStringLiteral("Microsoft Access"), QString(), QString(), false},
    {"mnuPowerPoint", "mnuGraficos", QStringLiteral("Microsoft PowerPoint"), QString(), QString(), false},
    {"mnuVolumen", "mnuSonido", QStringLiteral("Volumen Ajustar"), QString(), QString(), false},
    {"mnuExplorador", "mnuSis", QStringLiteral("Explorador de Windows"), QStringLiteral("F2"), QString(), false},
    {"mnuinforma", "mnuSis", QStringLiteral("Información del Sistema"), QStringLiteral("F3"), QString(), false},
    {"mnupanel", "mnuSis", QStringLiteral("Panel de Controles"), QStringLiteral("F4"), QString(), false},
    {"mnuWord", "mnueditores", QStringLiteral("Microsoft Word"), QString(), QStringLiteral(" Se abrira Microsoft Word procesador de texto.¡ Atención ! : seguro tiene instalado este programa en su pc"), false},
    {"mnuFrontPage", "mnueditores", QStringLiteral("Microsoft FrontPage"), QString(), QStringLiteral(" Se abrira Front Page 2000, editor Html.¡ Atención ! : seguro tiene instalado este programa en su pc"), false},
    {"mnuPaint", "mnuGraficos", QStringLiteral("Microsoft Paint"), QString(), QStringLiteral(" Se abrira Mspaint.exe Editor de Imagenes.¡ Atención ! : seguro tiene instalado este programa en su pc"), false},
    {"mnuCorel", "mnuGraficos", QStringLiteral("CorelDRAW"), QString(), QStringLiteral(" Se abrira CorelDraw.exe editor y creador de Imagenes.¡ Atención ! : seguro tiene instalado este programa en su pc"), false},
    {"mnuPHOTO", "mnuGraficos", QStringLiteral("Corel PHOTO-PAINT "), QString(), QStringLiteral(" Se abrira PhotoPaint.exe Editor de Imagenes.¡ Atención ! : seguro tiene instalado este programa en su pc"), false},
    {"mnuPho", "mnuGraficos", QStringLiteral("Photo Shop"), QString(), QStringLiteral(" Se abrira C:\\Archivos de Programa\\Photo Shop\\PhotoShop.exe -Editor de Imagenes-.¡ Atención ! : seguro tiene instalado este programa en su pc"), false},
    {"mnuirfan", "mnuGraficos", QStringLiteral("Irfan View"), QString(), QStringLiteral(" Se abrira Irfan View editor de Imagenes.¡ Atención ! : seguro tiene instalado este programa en su pc, como esta aplicación es solo un ejecutable, debera colocarlo en C:\\Irfan View\\i_view32.exe para que funcione"), false},
    {"mnugraba", "mnuSonido", QStringLiteral("Grabadora de Sonidos"), QString(), QStringLiteral(" Se abrira Grabadora de Sonidos.¡ Atención ! : seguro tiene instalado este programa en su pc"), false},
    {"mnuMedia", "mnuSonido", QStringLiteral("Media Player para Win9x"), QString(), QStringLiteral(" Se abrira Mplayer.exe para Win 95 y 98, reproductor de Sonido y Videos.¡ Atención ! : seguro tiene instalado este programa en su pc"), false},
    {"mnuwin2000", "mnuSonido", QStringLiteral("Media Player para Win2000"), QString(), QStringLiteral(" Se abrira WMplayer.exe para Win 2000 ME, reproductor de Sonido y Videos.¡ Atención ! : seguro tiene instalado este programa en su pc"), false},
    {"mnuPlayer", "mnuSonido", QStringLiteral("Media Player para Win NT 2000"), QString(), QStringLiteral(" Se abrira Mplayer2.exe para Win NT 2000, reproductor de Sonido y Videos . ¡ Atención ! : seguro tiene instalado este programa en su pc"), false},
    {"mnuReal", "mnuSonido", QStringLiteral("Real Player"), QString(), QStringLiteral(" Se abrira RealPlayer.exe reproductor de Sonido y Videos.¡ Atención ! : seguro tiene instalado este programa en su pc"), false},
    {"mnuCd", "mnuSonido", QStringLiteral("Cd Player"), QString(), QStringLiteral(" Se abrira Cdplayer.exe reproductor de Cdrom Audios.¡ Atención ! : seguro tiene instalado este programa en su pc"), false},
    {"mnuWinamp", "mnuSonido", QStringLiteral("Winamp"), QString(), QStringLiteral(" Se abrira WinAmp.exe reproductor de Sonido y Videos.¡ Atención ! : seguro tiene instalado este programa en su pc"), false},
    {"mnuSonique", "mnuSonido", QStringLiteral("Sonique"), QString(), QStringLiteral(" Se abrira Sonique.exe reproductor de Sonido y Videos.¡ Atención ! : seguro tiene instalado este programa en su pc"), false},
    {"mnumirc", "mnuchat", QStringLiteral("Mi&rc"), QStringLiteral("Ctrl+R"), QStringLiteral(" Se abrira Mirc.exe programa de chat.¡ Atención ! : seguro tiene instalado este programa en su pc en C:\\Mirc\\mirc.exe"), false},
    {"mnuircap", "mnuchat", QStringLiteral("Irca&p"), QStringLiteral("Ctrl+U"), QStringLiteral(" Se abrira Ircap.exe programa de chat asociado al Mirc.¡ Atención ! : seguro tiene instalado este programa en su pc en C:\\Ircap\\ircap.exe"), false},
    {"mnuwm", "mnuchat", QStringLiteral("Wair (mirc)"), QStringLiteral("Ctrl+H"), QStringLiteral(" Se abrira Wair.exe programa de chat asociado al Mirc, con opciones para Guerra.¡ Atención ! : seguro tiene instalado este programa en su pc en C:\\Wair\\wair.exe"), false},
    {"Command16", "", QStringLiteral("Iexplore común"), QString(), QStringLiteral(" Se abrira Microsoft Internet Explorer, navegador de internet.¡ Atención ! : seguro tiene instalado este programa en su pc"), false},
    {"mnuSesión", "mnuSis", QStringLiteral("Cerrar Sesión de PC"), QStringLiteral("Shift+F1"), QStringLiteral(" ¡ Atención ! : ¿ seguro quiere Cerrar la Sesión de su pc ?.Esta Funcion solo esta disponible para Windows 95-98-2000 ME, no asi para NT por motivos de Seguridad."), true},
    {"mnuReiniciar", "mnuSis", QStringLiteral("Reiniciar Pc"), QStringLiteral("Shift+F2"), QStringLiteral(" ¡ Atención ! : ¿ seguro quiere Reiniciar su pc ?.Esta Funcion solo esta disponible para Windows 95-98-2000 ME, no asi para NT por motivos de Seguridad."), true},
    {"mnuApagar", "mnuSis", QStringLiteral("Apagar Pc"), QStringLiteral("Shift+F3"), QStringLiteral(" ¡ Atención ! : ¿ seguro quiere Apagar su pc ?. Esta Funcion solo esta disponible para Windows 95-98-2000 ME, no asi para NT por motivos de Seguridad."), true},};
// clang-format on

// The menus in order, with their entries in menu order ("-" a separator line).
const QList<QPair<const char*, QStringList>> kMenuOrder = {
    {"mnueditores", {"mnubloc", "mnuWord", "mnuFrontPage", "mnuExcel", "mnuAccess"}},
    {"mnuGraficos", {"mnuPaint", "mnuPowerPoint", "mnuCorel", "mnuPHOTO", "mnuPho", "mnuirfan"}},
    {"mnuSonido",
     {"mnugraba", "mnuMedia", "mnuwin2000", "mnuPlayer", "mnuReal", "mnuCd", "mnuWinamp", "mnuSonique", "-",
      "mnuVolumen"}},
    {"mnuchat", {"mnumirc", "mnuircap", "mnuwm"}},
    {"mnuSis",
     {"mnuExplorador", "mnuinforma", "mnupanel", "-", QString::fromUtf8("mnuSesión"), "mnuReiniciar", "mnuApagar"}},
};

// Builds one empty, parentless menu per kMenuOrder entry and the browser-row button, then lets
// LauncherMenus fill them. Actions are looked up through owner's children.
struct Fixture {
    FakeMessageBoxes messages;
    FakeProgramStarter programs;
    QStringList installed;  // programs the finder reports as on PATH
    QObject owner;
    QHash<QString, QMenu*> menus;
    QPushButton button{QStringLiteral("Iexplore común")};
    LauncherMenus* launcher = nullptr;

    Fixture()
    {
        for (const auto& m : kMenuOrder) {
            auto* menu = new QMenu;
            menu->setObjectName(QString::fromLatin1(m.first));
            menus.insert(menu->objectName(), menu);
        }
        button.setObjectName(QStringLiteral("Command16"));
        // The program finder reports /usr/bin/<program> for names in installed and an empty string
        // otherwise, so "systemctl" becomes "/usr/bin/systemctl" only when listed.
        launcher = new LauncherMenus(messages, programs, menus, &button, &owner, [this](const QString& program) {
            return installed.contains(program) ? QStringLiteral("/usr/bin/") + program : QString();
        });
    }
    // The menus were created without a parent, so they are deleted here.
    ~Fixture() { qDeleteAll(menus); }

    // The name is converted from UTF-8 so non-ASCII names such as "mnuSesión" are found.
    QAction* action(const char* name) { return owner.findChild<QAction*>(QString::fromUtf8(name)); }
    void run(const Expected& e)
    {
        // An empty menu name marks the browser row, which is reached by clicking its button rather
        // than by triggering an action.
        if (qstrlen(e.menu) == 0)
            button.click();
        else
            action(e.name)->trigger();
    }
};

// Every Linux program any row may start, so "first installed" can be controlled per test.
QStringList everyCandidateProgram()
{
    QStringList all;
    for (const LauncherRow& row : launcherRows())
        for (const QString& c : row.candidates)
            all << QProcess::splitCommand(c).first();
    return all;
}

}  // namespace

class LauncherTest : public QObject {
    Q_OBJECT
private slots:
    void entriesMatchTheirDesign()
    {
        Fixture f;
        // The count must match, so a launcher row added without a design entry fails here.
        QCOMPARE(int(launcherRows().size()), int(kExpected.size()));
        for (const Expected& e : kExpected) {
            if (qstrlen(e.menu) == 0) {
                QCOMPARE(f.button.objectName(), QString::fromLatin1(e.name));
                continue;
            }
            QAction* a = f.action(e.name);
            QVERIFY2(a, e.name);
            QCOMPARE(a->text(), e.caption);
            // PortableText parses "Ctrl+R" or "Shift+F1" the same on every platform, and an empty
            // string gives an empty sequence.
            QCOMPARE(a->shortcut(), QKeySequence(e.shortcut, QKeySequence::PortableText));
            QVERIFY(f.menus.value(QString::fromLatin1(e.menu))->actions().contains(a));
            QVERIFY(a->isEnabled() && a->isVisible());
        }
        for (const auto& m : kMenuOrder) {
            QStringList got;
            for (QAction* a : f.menus.value(QString::fromLatin1(m.first))->actions())
                got << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
            QCOMPARE(got, m.second);
        }
    }

    void questionsAndAnswers()
    {
        for (const Expected& e : kExpected) {
            if (e.question.isEmpty())
                continue;
            // The refusing answer starts nothing.
            Fixture f;
            // Every candidate is reported installed, so only the answer decides whether anything
            // starts.
            f.installed = everyCandidateProgram();
            // System entries ask Yes/No, so their refusal is kNo; all other entries refuse with
            // Cancel.
            f.messages.answers.enqueue(e.system ? msgbox::kNo : msgbox::kCancel);
            f.run(e);
            QCOMPARE(f.messages.calls.size(), 1);
            const auto& call = f.messages.calls.first();
            QCOMPARE(call.text, e.question);
            QCOMPARE(call.title, QStringLiteral("Pregunta"));
            QCOMPARE(call.icon, msgbox::Icon::Information);
            QCOMPARE(call.buttons, e.system ? msgbox::Buttons::YesNo : msgbox::Buttons::OkCancel);
            QVERIFY2(f.programs.calls.isEmpty(), e.name);

            // The proceeding answer starts one program, minimised for the system commands.
            f.messages.answers.enqueue(e.system ? msgbox::kYes : msgbox::kOk);
            f.run(e);
            QCOMPARE(f.programs.calls.size(), 1);
            QCOMPARE(f.programs.calls.first().windowStyle,
                     e.system ? windowstyle::kMinimizedFocus : windowstyle::kNormalFocus);
        }
    }

    void directEntriesAskNothing()
    {
        for (const Expected& e : kExpected) {
            if (!e.question.isEmpty())
                continue;
            Fixture f;
            // Everything is installed, so each entry without a question must start exactly one
            // program and show no box.
            f.installed = everyCandidateProgram();
            f.run(e);
            QVERIFY2(f.messages.calls.isEmpty(), e.name);
            QCOMPARE(f.programs.calls.size(), 1);
        }
    }

    void firstInstalledCandidateStarts()
    {
        Fixture f;
        const LauncherRow& notepad = launcherRows().front();
        QCOMPARE(QString::fromLatin1(notepad.name), QStringLiteral("mnubloc"));
        QVERIFY(notepad.candidates.size() >= 3);
        // Only candidates 1 and 2 are installed, listed backwards. Candidate 1 starting shows the
        // row's own order decides and candidate 0 is skipped.
        f.installed = {notepad.candidates[2], notepad.candidates[1]};
        f.action("mnubloc")->trigger();
        QCOMPARE(f.programs.calls.size(), 1);
        QCOMPARE(f.programs.calls.first().commandLine, notepad.candidates[1]);
    }

    void systemCommandsUseLogind()
    {
        const QHash<QString, QString> expected{
            {QString::fromUtf8("mnuSesión"), QStringLiteral("loginctl terminate-session")},
            {QStringLiteral("mnuReiniciar"), QStringLiteral("systemctl reboot")},
            {QStringLiteral("mnuApagar"), QStringLiteral("systemctl poweroff")}};
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            Fixture f;
            // Only the two logind tools are installed, and each entry gets a fresh fixture and a
            // Yes.
            f.installed = {QStringLiteral("loginctl"), QStringLiteral("systemctl")};
            f.messages.answers.enqueue(msgbox::kYes);
            f.action(it.key().toUtf8().constData())->trigger();
            QCOMPARE(f.programs.calls.size(), 1);
            // A prefix comparison, so further arguments after the command are allowed.
            QVERIFY2(f.programs.calls.first().commandLine.startsWith(it.value()), qPrintable(it.key()));
        }
    }

    void missingProgramDoesNothing()
    {
        // With nothing installed, Word still asks its question after OK but starts nothing, and
        // Notepad asks nothing and starts nothing.
        Fixture f;  // nothing installed
        f.messages.answers.enqueue(msgbox::kOk);
        f.action("mnuWord")->trigger();
        QCOMPARE(f.messages.calls.size(), 1);
        QVERIFY(f.programs.calls.isEmpty());
        f.action("mnubloc")->trigger();
        QVERIFY(f.programs.calls.isEmpty());
        QCOMPARE(f.messages.calls.size(), 1);
    }

    // The about window has a fixed 249 by 279 size. Clicking Label5 opens a mailto link built from
    // its own text, and the close button accepts and hides the window.
    void aboutWindow()
    {
        FakeProgramStarter programs;
        Formcreador about(programs);
        QCOMPARE(about.windowTitle(), QStringLiteral("Información del programa..."));
        QCOMPARE(about.size(), QSize(249, 279));
        QCOMPARE(about.Label3->text(), QStringLiteral("Nimbora"));
        QVERIFY(about.Label1->text().contains(QStringLiteral("1.08")));
        QCOMPARE(about.Label2->text(), QStringLiteral("Correo"));
        QCOMPARE(about.cmdExit->text(), QStringLiteral("Cerrar Ventana"));
        about.show();
        QTest::mouseClick(about.Label5, Qt::LeftButton);
        QCOMPARE(programs.calls.size(), 1);
        QCOMPARE(programs.calls.first().commandLine, QStringLiteral("xdg-open mailto:") + about.Label5->text());
        about.cmdExit->click();
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(LauncherTest)
#include "tst_launcher.moc"
