/*
 * A vertical pair of auto-repeating arrow buttons steps an integer within a range. Each click goes
 * through setValue, which clamps the value and emits Change only when the stored value actually
 * moves.
 */
#include "platform/UpDown.h"

#include <QToolButton>
#include <QVBoxLayout>

UpDown::UpDown(QWidget* parent) : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setAutoRepeat(true);
    m_down->setAutoRepeat(true);
    for (QToolButton* b : {m_up, m_down})
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(m_down, &QToolButton::clicked, this, &UpDown::stepDown);
}

void UpDown::setValue(int value)
{
    const int clamped = std::clamp(value, m_min, m_max);
    if (clamped == m_value)
        return;
    m_value = clamped;
    emit Change();
}

void UpDown::setRange(int min, int max)
{
    // Swapped bounds are accepted, so setRange(10, 2) stores 2..10. The current value is then
    // clamped again and may emit Change.
    m_min = std::min(min, max);
    m_max = std::max(min, max);
    setValue(m_value);
}
