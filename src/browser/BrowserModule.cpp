#include "browser/BrowserModule.h"

#include "contracts/BrowserEngine.h"
#include "pictures/ProgramModules.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

QT_BEGIN_NAMESPACE
// Qt's own, exported but not in its public headers; the web engine declares it the same way.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace {

void dropSharedContext()
{
    delete QOpenGLContext::globalShareContext();
    qt_gl_set_global_share_context(nullptr);
}

// The engine shares its GL context with the widgets' and reads Qt's global share context when it
// starts; without one it crashes. Qt makes that context as the application starts when asked to
// (AA_ShareOpenGLContexts), but then every start pays for the GL stack. Made here instead,
// before the engine's libraries load and before any GL widget exists. The attribute itself is
// not needed then (and Qt warns when it is set late). A context that cannot be created (no GL
// here) is kept all the same, as Qt keeps it: the engine then draws without GL.
void shareGlContextsWithEngine()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto* context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
    qAddPostRoutine(dropSharedContext);
}

}  // namespace

BrowserEngineFactory* openBrowserModule(QString* why)
{
    shareGlContextsWithEngine();
    return modules::open<BrowserEngineFactory>(QStringLiteral("browserengine"), why);
}
