/*
 * Fills the window's menu bar with four command menus and six launcher menus. A local lambda makes
 * each entry as a window-owned QAction with an object name, an optional window-wide shortcut and a
 * starting enabled state. Entries that act on a shown picture or a selection mostly start
 * disabled, while the open and view-mode entries start enabled. The launcher menus are left empty
 * here.
 */
#include "shell/frmViewer.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// Gives both the menu and its menu-bar action the same object name, so either one can be found by
// that name.
QMenu* topMenu(QMenuBar* bar, const char* name, const QString& caption)
{
    auto* menu = bar->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

}  // namespace

void frmViewer::buildMenus()
{
    // Actions belong to the window, so their shortcuts work whatever view is shown.
    auto entry = [this](QMenu* menu, const char* name, const QString& caption, const QKeySequence& key, bool enabled) {
        // The window owns the action, not the menu, and the shortcut applies anywhere in the
        // window.
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        // Callers pass {} for an entry with no shortcut. An empty sequence skips both the shortcut
        // and its context.
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        a->setEnabled(enabled);
        menu->addAction(a);
        return a;
    };
    auto separator = [this](QMenu* menu, const char* name) {
        QAction* s = menu->addSeparator();
        s->setObjectName(QString::fromLatin1(name));
        // addSeparator makes the menu the separator's parent. Reparenting it to the window gives
        // separators the same parent as the entries.
        s->setParent(this);
    };
    QMenuBar* bar = menuBar();

    mnuFile = topMenu(bar, "mnuFile", QStringLiteral("&Archivo"));
    mnuOpen = entry(mnuFile, "mnuOpen", QStringLiteral("&Imagén "), QKeySequence(Qt::CTRL | Qt::Key_I), true);
    mniimagenesforma = entry(mnuFile, "mniimagenesforma", QStringLiteral("Imagén animada (Gifs)"),
                             QKeySequence(Qt::CTRL | Qt::Key_A), true);
    separator(mnuFile, "mnuseparator1");
    // Save, close, print and page setup all start disabled.
    mnuSaveAs =
        entry(mnuFile, "mnuSaveAs", QStringLiteral("Guar&dar como..."), QKeySequence(Qt::CTRL | Qt::Key_G), false);
    mnuClose =
        entry(mnuFile, "mnuClose", QStringLiteral("Cerrar imagen ac&tiva"), QKeySequence(Qt::CTRL | Qt::Key_Z), false);
    separator(mnuFile, "mnuseparator");
    mnuPrint = entry(mnuFile, "mnuPrint", QStringLiteral("Imprimir con vista previa (recomendado)"),
                     QKeySequence(Qt::CTRL | Qt::Key_P), false);
    mnuPageSetup = entry(mnuFile, "mnuPageSetup", QStringLiteral("&Configurar impresión"), {}, false);
    separator(mnuFile, "mnuseparator2");
    mnuSonidosWAV = entry(mnuFile, "mnuSonidosWAV", QStringLiteral("Abrir so&nido o video"),
                          QKeySequence(Qt::CTRL | Qt::Key_S), true);
    separator(mnuFile, "mnuseparator6");
    mnuCargar = entry(mnuFile, "mnuCargar", QStringLiteral("Ejecutar (abrir) cualquier archivo"),
                      QKeySequence(Qt::CTRL | Qt::Key_E), true);
    separator(mnuFile, "mnubreak4");
    mnupropi = entry(mnuFile, "mnupropi", QStringLiteral("&Propiedades imagén"), {}, false);
    separator(mnuFile, "mnubreak5");
    mnuSalir = entry(mnuFile, "mnuSalir", QStringLiteral("Salir"), QKeySequence(Qt::Key_F1), true);

    mnuEdit = topMenu(bar, "mnuEdit", QStringLiteral("&Edición"));
    mnuCopy = entry(mnuEdit, "mnuCopy", QStringLiteral("Copiar"), QKeySequence(Qt::CTRL | Qt::Key_C), false);
    mnuCut = entry(mnuEdit, "mnuCut", QStringLiteral("Cortar"), QKeySequence(Qt::CTRL | Qt::Key_X), false);
    mnuPaste = entry(mnuEdit, "mnuPaste", QStringLiteral("Pegar"), QKeySequence(Qt::CTRL | Qt::Key_V), false);
    // The file's own commands; their keys are ones no other entry or view uses.
    separator(mnuEdit, "mnubreakPapelera");
    // Delete and Alt+Backspace; both start disabled.
    mnuPapelera =
        entry(mnuEdit, "mnuPapelera", QStringLiteral("Mover a la papelera"), QKeySequence(Qt::Key_Delete), false);
    mnuDeshacer =
        entry(mnuEdit, "mnuDeshacer", QStringLiteral("Deshacer"), QKeySequence(Qt::ALT | Qt::Key_Backspace), false);

    mnuvis = topMenu(bar, "mnuvis", QStringLiteral("&Vistas"));
    mnuthum =
        entry(mnuvis, "mnuthum", QStringLiteral("&Miniaturas (Thumbnails) "), QKeySequence(Qt::CTRL | Qt::Key_T), true);
    // The full-screen, stop-reading and leave-mode entries start disabled, while the entries that
    // enter a mode start enabled.
    View1 = entry(mnuvis, "View1", QStringLiteral("Ver en pantalla completa"), {}, false);
    mnuparar = entry(mnuvis, "mnuparar", QStringLiteral("&Parar lectura..."), {}, false);
    mnuqui = entry(mnuvis, "mnuqui", QStringLiteral("&Quitar modo Miniaturas"), {}, false);
    separator(mnuvis, "mnubreak2");
    mnuexp = entry(mnuvis, "mnuexp", QStringLiteral("&Explorador"), QKeySequence(Qt::CTRL | Qt::Key_F), true);
    mnuqme = entry(mnuvis, "mnuqme", QStringLiteral("Q&uitar modo Explorador"), {}, false);
    separator(mnuvis, "mnubreak3");
    mnushow =
        entry(mnuvis, "mnushow", QStringLiteral("Diapositivas (Slideshow)"), QKeySequence(Qt::CTRL | Qt::Key_L), true);
    mnuinishow = entry(mnuvis, "mnuinishow", QStringLiteral("&Iniciar"), {}, false);
    mnuqms = entry(mnuvis, "mnuqms", QStringLiteral("Quitar modo Diapositivas "), {}, false);
    separator(mnuvis, "mnubreak7");
    mnuhvwb = entry(mnuvis, "mnuhvwb", QStringLiteral("Hacer visible al Navegador de Internet propio"),
                    QKeySequence(Qt::CTRL | Qt::Key_W), true);

    mnuOptions = topMenu(bar, "mnuOptions", QStringLiteral("&Opciones imagen"));
    mnuZoomIn = entry(mnuOptions, "mnuZoomIn", QStringLiteral("Zoom  mas"), {}, false);
    mnuZoomOut = entry(mnuOptions, "mnuZoomOut", QStringLiteral("Zoom menos"), {}, false);
    mnugvert = entry(mnuOptions, "mnugvert", QStringLiteral("Rotar y Voltear ( Horiz - Vert )"), {}, true);
    mnurestore = entry(mnuOptions, "mnurestore", QStringLiteral("Tamaño original"), {}, false);
    mnuShrinkToFit = entry(mnuOptions, "mnuShrinkToFit", QStringLiteral("Encajar imagen a ventana"), {}, false);
    separator(mnuOptions, "mnubreakGirar");
    const auto turn = [&](const char* name, const char* caption, Qt::Key key) {
        return entry(mnuOptions, name, QString::fromUtf8(caption), QKeySequence(Qt::CTRL | Qt::SHIFT | key), false);
    };
    mnuGiraIzq = turn("mnuGiraIzq", "Girar a la izquierda sin pérdida (JPEG)", Qt::Key_I);
    mnuGiraDer = turn("mnuGiraDer", "Girar a la derecha sin pérdida (JPEG)", Qt::Key_D);
    mnuGira180 = turn("mnuGira180", "Girar 180° sin pérdida (JPEG)", Qt::Key_G);
    mnuVolteaH = turn("mnuVolteaH", "Voltear horizontal sin pérdida (JPEG)", Qt::Key_H);
    mnuVolteaV = turn("mnuVolteaV", "Voltear vertical sin pérdida (JPEG)", Qt::Key_V);

    // The launcher menus; their entries are filled by the launcher.
    mnueditores = topMenu(bar, "mnueditores", QStringLiteral("Texto-html-bases"));
    mnuGraficos = topMenu(bar, "mnuGraficos", QStringLiteral("&Graficos"));
    mnuSonido = topMenu(bar, "mnuSonido", QStringLiteral("&Sonido y Video"));
    mnuchat = topMenu(bar, "mnuchat", QStringLiteral("&Chat y Correo"));
    mnuSis = topMenu(bar, "mnuSis", QStringLiteral("Sis&tema"));
    mnuayuda = topMenu(bar, "mnuayuda", QStringLiteral("Sob&re"));
}
