#pragma once

#include <QListWidget>

// The plain list box with the classic index rules.
class VbListBox : public QListWidget {
    Q_OBJECT
public:
    explicit VbListBox(QWidget* parent = nullptr);

    int ListCount() const { return count(); }
    QString List(int index) const;  // empty outside
    // index == ListCount appends, an existing index replaces, anything else is ignored (false).
    bool setList(int index, const QString& text);
    void AddItem(const QString& text);
    void RemoveItem(int index);
    void Clear() { clear(); }
    bool Selected(int index) const;
    void setSelected(int index, bool on);
    int ListIndex() const { return currentRow(); }
    void setListIndex(int index);
    int TopIndex() const;
    void setTopIndex(int index);
    void Refresh() { viewport()->update(); }

signals:
    void Click();
    void DblClick();
};
