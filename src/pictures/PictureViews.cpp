#include "pictures/PictureViews.h"

#include "pictures/PictureModel.h"

void PictureViews::add(PictureModel& model)
{
    m_models.removeAll(nullptr);
    m_models.append(&model);
}

void PictureViews::dropLoads(const PictureModel* keep)
{
    // A view may go while another's load is dropped (a window that closes itself): walk a copy.
    const QList<QPointer<PictureModel>> models = m_models;
    for (const QPointer<PictureModel>& model : models) {
        if (model && model != keep)
            model->cancel();
    }
}
