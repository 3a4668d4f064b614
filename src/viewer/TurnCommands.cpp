/*
 * Queues lossless turns of the shown file and runs them on the pool one at a time. Turn adds a
 * job, and next starts the front job when none is running. The completion clears the running flag
 * and the busy cursor, reports the outcome, and then starts the following job. A partial-block
 * outcome can put a trimming retry at the front of the queue, ahead of commands given meanwhile.
 */
#include "viewer/TurnCommands.h"

#include "pictures/FailureLog.h"
#include "pictures/PicturePool.h"
#include "platform/BusyCursor.h"
#include "platform/MessageBoxes.h"
#include "viewer/NormalPicture.h"
#include "viewer/OpenCloseCommands.h"
#include "viewer/ViewerLog.h"

using lossless::EdgeBlocks;
using lossless::Outcome;

TurnCommands::TurnCommands(NormalPicture& picture, OpenCloseCommands& open, PicturePool& pool, MessageBoxes& messages,
                           QObject* parent)
    : QObject(parent), m_picture(picture), m_open(open), m_pool(pool), m_messages(messages)
{
}

TurnCommands::~TurnCommands() = default;

void TurnCommands::Turn(lossless::Operation operation)
{
    const QString path = m_picture.file();
    if (path.isEmpty())
        return;
    // The path is taken now, so the job keeps its file even if the view moves on before the job
    // runs. Edges are refused at first; trimming is offered only after the outcome reports partial
    // blocks.
    m_waiting.push_back({path, operation, EdgeBlocks::Refuse});
    next();
}

void TurnCommands::next()
{
    // One job at a time: a Turn given while another job runs only waits in the queue.
    if (m_running || m_waiting.empty())
        return;
    const Job job = m_waiting.front();
    m_waiting.pop_front();
    m_running = true;
    m_busy = std::make_unique<BusyCursor>();
    // Not cancelled by a view switch: once given, the file is rewritten whatever is shown.
    m_pool.run(
        this, PicturePool::Shown,
        [job, writer = m_writer, budget = &m_pool.budget()] {
            return lossless::transformFile(job.path, job.operation, job.edges, writer, budget);
        },
        [this, job](Outcome outcome) {
            // The flag is cleared before finished, so the trimming retry that finished may push is
            // started by the next() call that follows.
            m_running = false;
            m_busy.reset();  // not over our messages
            finished(job, outcome);
            next();
        });
}

void TurnCommands::finished(const Job& job, const Outcome& outcome)
{
    switch (outcome.kind) {
    case Outcome::Kind::Done:
        emit rewritten(job.path);
        // The view shows the new file, unless it has moved on.
        if (m_picture.file() == job.path && (!m_open.loading() || m_open.loadingPath() == job.path))
            m_open.OpenPath(job.path);
        return;
    case Outcome::Kind::NotJpeg:
        m_messages.MsgBox(QStringLiteral("Girar y voltear sin pérdida es sólo para archivos JPEG. Para ") + job.path
                              + QStringLiteral(" use \"Rotar y Voltear ( Horiz - Vert )\" del menú Opciones imagen."),
                          msgbox::Buttons::Ok, msgbox::Icon::Information);
        return;
    case Outcome::Kind::PartialBlocks:
        if (m_messages.MsgBox(QStringLiteral("El ancho o el alto de ") + job.path
                                  + QStringLiteral(" no es un número entero de bloques JPEG, así que el borde no se "
                                                   "puede girar sin pérdida. ¿Recortar los puntos del bloque "
                                                   "incompleto (a lo sumo 15) y girar el resto sin pérdida?"),
                              msgbox::Buttons::YesNo, msgbox::Icon::Question, QStringLiteral("Pregunta"))
            == msgbox::kYes)
            m_waiting.push_front({job.path, job.operation, EdgeBlocks::Trim});
        return;
    case Outcome::Kind::Failed:
        failure::told(lcViewer(), "turning the JPEG file", job.path, outcome.error);
        m_messages.MsgBox(QStringLiteral("No se pudo girar la imagen ") + job.path + QStringLiteral(": ")
                              + outcome.error.message(),
                          msgbox::Buttons::Ok, msgbox::Icon::Exclamation);
        return;
    }
}
