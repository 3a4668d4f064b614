#pragma once

#include "platform/BusyCursor.h"

#include <QObject>

#include <memory>

class PictureModel;

// The hourglass while `model` has a load under way; a child of the model, so it goes with it.
class BusyWhileLoading : public QObject {
public:
    explicit BusyWhileLoading(PictureModel& model);

private:
    std::unique_ptr<BusyCursor> m_busy;
};
