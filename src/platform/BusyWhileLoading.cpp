/*
 * Holds one BusyCursor from the model's first loadingChanged(true) until the next false; repeated
 * trues keep the same guard.
 */
#include "platform/BusyWhileLoading.h"

#include "pictures/PictureModel.h"

BusyWhileLoading::BusyWhileLoading(PictureModel& model) : QObject(&model)
{
    connect(&model, &PictureModel::loadingChanged, this, [this](bool loading) {
        if (loading && !m_busy)
            m_busy = std::make_unique<BusyCursor>();
        else if (!loading)
            m_busy.reset();
    });
}
