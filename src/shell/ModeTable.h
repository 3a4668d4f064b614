#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class QObject;

// Which operation writes a column of the mode table.
enum class ModeColumn { Normal, Mini, Explora, Show, Navega, PictureOff, LeaveMini, LeaveExplora, LeaveShow };
constexpr int kModeColumns = 9;

// One cell: what an operation writes to an item's visibility and enabled state.
// Keep means the operation leaves that property as whatever ran before left it.
struct ModeCell {
    enum class Visibility { Keep, Show, Hide } visibility = Visibility::Keep;
    enum class Enabled { Keep, On, Off } enabled = Enabled::Keep;
};

struct ModeRow {
    QStringList items;  // object names of widgets or actions
    std::array<ModeCell, kModeColumns> cells;
};

// The table of what each mode switch shows, hides, enables and disables. It is data:
// one row per group of items, and applying a column writes only the cells it names.
class ModeTable {
public:
    ModeTable();

    const std::vector<ModeRow>& rows() const { return m_rows; }
    // Writes the column's cells to the registered items (widgets or actions) by name.
    // Items not registered yet, such as those of a panel not built, are skipped.
    void apply(ModeColumn column, const QHash<QString, QObject*>& items) const;

private:
    std::vector<ModeRow> m_rows;
};
