#include "shell/frmViewer.h"

#include "platform/WindowHelpers.h"
#include "rotate/MForm.h"

#include <QAction>
#include <QPointer>

void frmViewer::installRotate()
{
    // One window at a time: showing it while open brings it forward; a closed one is gone, so
    // the next showing starts empty.
    auto form = std::make_shared<QPointer<MForm>>();
    connect(mnugvert, &QAction::triggered, this, [this, form] {
        if (!*form) {
            *form = new MForm(services.messages, services.dialogs, services.quitting, this);
            (*form)->setAttribute(Qt::WA_DeleteOnClose);
        }
        windows::showModeless(*form, this);
    });
}
