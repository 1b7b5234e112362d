#include "Resources.h"

#include "ImageCodec.h"

#include <QFile>

namespace gfx {

QString resourcePath(const QString& name)
{
    return QStringLiteral(":/png/") + name;
}

bool resourceExists(const QString& name)
{
    // A name must not reach another prefix of the resource tree.
    return !name.isEmpty() && !name.contains(u'/') && QFile::exists(resourcePath(name));
}

QImage readResource(const QString& name)
{
    if (!resourceExists(name))
        return {};
    return readImageFile(resourcePath(name));
}

} // namespace gfx
