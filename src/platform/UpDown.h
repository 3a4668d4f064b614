#pragma once

#include <QWidget>

class QToolButton;

// The up-down control: two arrows changing Value between Min and Max (Increment per click).
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    int Value() const { return m_value; }
    void setValue(int value);  // clamped; emits Change when it changes
    int Min() const { return m_min; }
    int Max() const { return m_max; }
    void setRange(int min, int max);
    int Increment() const { return m_increment; }
    void setIncrement(int step) { m_increment = step; }

    void stepUp() { setValue(m_value + m_increment); }
    void stepDown() { setValue(m_value - m_increment); }

signals:
    void Change();

private:
    int m_value = 0;
    int m_min = 0;
    int m_max = 10;
    int m_increment = 1;
    QToolButton* m_up;
    QToolButton* m_down;
};
