#include "pictures/ModalGate.h"

#include <memory>

void ModalGate::leave()
{
    if (--m_depth == 0)
        emit opened();
}

void ModalGate::whenOpen(QObject* context, std::function<void()> then)
{
    if (isOpen()) {
        then();
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    // Queued: the window that just closed finishes its own closing before anything lands.
    *connection = connect(
        this, &ModalGate::opened, context,
        [this, connection, then = std::move(then)] {
            if (!isOpen())
                return;  // another window opened in between: wait for that one too
            disconnect(*connection);
            then();
        },
        Qt::QueuedConnection);
}
