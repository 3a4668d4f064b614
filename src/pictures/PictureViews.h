#pragma once

#include "pictures/ModalGate.h"

#include <QList>
#include <QPointer>

class PictureModel;

// What the program's picture views share: the gate their loads wait at while a modal window of
// ours is open, and the list of their models, so that leaving a view for another (a mode switch,
// a drop, Open, Salir) drops every load still under way at once.
class PictureViews {
public:
    PictureViews() = default;
    PictureViews(const PictureViews&) = delete;
    PictureViews& operator=(const PictureViews&) = delete;

    ModalGate& gate() { return m_gate; }
    // `model`'s load is dropped with the others' from now on, for as long as it lives.
    void add(PictureModel& model);
    // Drops the load under way of every view but `keep`.
    void dropLoads(const PictureModel* keep = nullptr);

private:
    ModalGate m_gate;
    QList<QPointer<PictureModel>> m_models;
};
