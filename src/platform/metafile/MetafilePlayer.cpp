/*
 * The sniff, render and natural-size entry points give fixed empty answers.
 */
#include "platform/metafile/MetafilePlayer.h"

namespace metafile {

Kind sniff(const QByteArray&)
{
    return Kind::None;
}

Rendered render(const QByteArray&)
{
    return {};
}

QSize naturalSize(const QByteArray&)
{
    return {};
}

}  // namespace metafile
