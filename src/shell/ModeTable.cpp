/*
 * Builds the mode table once from a compact text grid and then writes its columns onto live
 * widgets and actions. Each raw row names a group of items and carries nine cell tokens; the
 * constructor turns every token into a ModeCell, and apply later writes one column of those cells
 * to the items registered by object name. A cell may set visibility, enabled state, both or
 * neither, and anything it leaves at Keep stays as the last switch left it.
 */
#include "shell/ModeTable.h"

#include <QAction>
#include <QObject>
#include <QWidget>

namespace {

// Columns: Normal Mini Explora Show Navega PictureOff LeaveMini LeaveExplora LeaveShow.
// S shown, H hidden, + enabled, - disabled, . untouched; S+ means shown and enabled.
struct RawRow {
    // Space-separated object names; every name in the row gets the same cells.
    const char* items;
    // Nine tokens, one per ModeColumn in enum order; the padding only aligns the columns, since
    // splitting skips empty parts.
    const char* cells;
};

// Rows are parsed and later applied in this order, one row at a time.
constexpr RawRow kRows[] = {
    // clang-format off
    {"picArea",                               "S   .   .   .   H   .   .   .   ."},
    {"picDest",                               "S   .   .   .   H   H   .   .   ."},
    {"hslPicDest vslPicDest",                 "S+  H-  H-  H-  H-  S-  .   .   ."},
    {"Framethumb",                            "H   S+  H   H   H   .   H-  .   ."},
    {"Frameexplora",                          "H   H   S+  H   H   .   .   H-  ."},
    {"Frameshow",                             "H-  H-  H-  S+  H-  .   .   .   H-"},
    {"WebBrowser1",                           "H   H   H   H   S   H   .   .   ."},
    {"Command1 Command2 Command3",            "H   H   H   H   S   .   .   .   ."},
    {"Command12",                             "H   S   H   H   H   .   H   .   ."},
    {"lblDimensions",                         ".   S   .   .   .   .   .   .   ."},
    {"cmdSave cmdPrint",                      "S+  S-  S-  S-  H   -   .   .   ."},
    {"cmdZoomIn cmdZoomOut",                  "S+  S-  S-  S-  H   -   .   .   ."},
    {"cmdRestore cmdShrinkToFit",             "S+  H-  S-  S-  H   -   S   .   ."},
    {"lblZoomFactor hslZoomFactor",           "S+  H-  S-  S-  H-  -   S   .   ."},
    {"mnuSaveAs mnuClose mnuPrint",           "+   -   -   -   -   -   .   .   ."},
    {"mnuPageSetup",                          "+   .   .   .   -   .   .   .   ."},
    {"mnupropi",                              "+   -   -   .   -   -   .   .   ."},
    {"mnuCopy mnuCut",                        "+   -   -   -   -   -   .   .   ."},
    {"mnuPaste",                              ".   -   -   -   -   -   .   .   ."},
    {"mnuZoomIn mnuZoomOut mnurestore mnuShrinkToFit", "+   -   -   -   -   -   .   .   ."},
    {"View1 mnuparar",                        "-   +   -   -   -   .   -   .   ."},
    {"mnuqui",                                "-   +   -   -   .   .   .   .   ."},
    {"mnuqme",                                "-   -   +   -   -   .   .   .   ."},
    {"mnuinishow mnuqms",                     "-   -   -   +   -   .   .   .   -"},
    // Normal showing the thumbnail entry again is our choice: Mini hides it, and without it
    // the user would have to pass through Explora or Show to reach Mini from the menu.
    {"mnuthum",                               "S   H   S   S   .   .   .   .   ."},
    // clang-format on
};

// Each character is read on its own, so a letter and a sign combine freely: "S+" gives Show and
// On, "-" gives Keep and Off, and "." or any other character changes nothing, leaving both at
// Keep. If a token held both S and H, the later one would win.
ModeCell parseCell(const QString& token)
{
    ModeCell cell;
    for (QChar c : token) {
        switch (c.toLatin1()) {
        case 'S': cell.visibility = ModeCell::Visibility::Show; break;
        case 'H': cell.visibility = ModeCell::Visibility::Hide; break;
        case '+': cell.enabled = ModeCell::Enabled::On; break;
        case '-': cell.enabled = ModeCell::Enabled::Off; break;
        default: break;
        }
    }
    return cell;
}

void writeCell(QObject* item, const ModeCell& cell)
{
    // QAction is tried first because an action is not a widget; an object that is neither is left
    // untouched.
    if (auto* action = qobject_cast<QAction*>(item)) {
        if (cell.visibility != ModeCell::Visibility::Keep)
            action->setVisible(cell.visibility == ModeCell::Visibility::Show);
        if (cell.enabled != ModeCell::Enabled::Keep)
            action->setEnabled(cell.enabled == ModeCell::Enabled::On);
    } else if (auto* widget = qobject_cast<QWidget*>(item)) {
        if (cell.visibility != ModeCell::Visibility::Keep)
            widget->setVisible(cell.visibility == ModeCell::Visibility::Show);
        if (cell.enabled != ModeCell::Enabled::Keep)
            widget->setEnabled(cell.enabled == ModeCell::Enabled::On);
    }
}

}  // namespace

// Parses every row of kRows once, so the text grid is never read again after construction.
ModeTable::ModeTable()
{
    for (const RawRow& raw : kRows) {
        ModeRow row;
        row.items = QString::fromLatin1(raw.items).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QStringList tokens = QString::fromLatin1(raw.cells).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The assertion only fires in debug builds; in release builds the loop bound below stops a
        // short row from being read past its end, leaving its missing cells at Keep, and any extra
        // tokens are ignored.
        Q_ASSERT(tokens.size() == kModeColumns);
        for (int c = 0; c < kModeColumns && c < tokens.size(); ++c)
            row.cells[c] = parseCell(tokens[c]);
        m_rows.push_back(row);
    }
}

void ModeTable::apply(ModeColumn column, const QHash<QString, QObject*>& items) const
{
    // The enum's order must match the grid's column order, because its value is used directly as
    // the cell index (0 to 8).
    const int c = static_cast<int>(column);
    for (const ModeRow& row : m_rows) {
        const ModeCell& cell = row.cells[c];
        // A "." cell skips the name lookups for its whole row.
        if (cell.visibility == ModeCell::Visibility::Keep && cell.enabled == ModeCell::Enabled::Keep)
            continue;
        for (const QString& name : row.items) {
            // A name not registered gives nullptr from value() and is passed over.
            if (QObject* item = items.value(name))
                writeCell(item, cell);
        }
    }
}
