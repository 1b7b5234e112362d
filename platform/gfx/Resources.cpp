#include "Resources.h"

#include "ImageCodec.h"
#include "platform/art/Artwork.h"

#include <QFile>

namespace gfx {

namespace {

QString pngPath(const QString& name)
{
    // A name must not reach another prefix of the resource tree.
    if (name.isEmpty() || name.contains(u'/'))
        return {};
    const QString path = QStringLiteral(":/png/") + name;
    return QFile::exists(path) ? path : QString();
}

} // namespace

bool resourceExists(const QString& name)
{
    return art::naturalSize(name).isValid() || !pngPath(name).isEmpty();
}

QImage readResource(const QString& name)
{
    if (art::naturalSize(name).isValid())
        return art::render(name);
    const QString path = pngPath(name);
    return path.isEmpty() ? QImage() : readImageFile(path);
}

} // namespace gfx
