#include "shell/wiring/RotateWiring.h"

#include "pictures/PictureViews.h"
#include "platform/WindowHelpers.h"
#include "rotate/MForm.h"

#include <QAction>
#include <QPointer>

void wiring::installRotate(QAction& mnugvert, RotateServices services, QWidget& owner)
{
    // One window at a time: showing it while open brings it forward; a closed one is gone, so
    // the next showing starts empty.
    auto form = std::make_shared<QPointer<MForm>>();
    QObject::connect(&mnugvert, &QAction::triggered, &owner, [services, &owner, form] {
        if (!*form) {
            *form = new MForm(services.pool, services.messages, services.dialogs, services.quitting, &owner);
            (*form)->setGate(&services.views.gate());
            (*form)->setAttribute(Qt::WA_DeleteOnClose);
        }
        windows::showModeless(*form, &owner);
    });
}
