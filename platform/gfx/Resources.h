#pragma once
#include <QImage>
#include <QString>
#include <stdexcept>

// Pictures kept inside the program by name. The program's artwork (see platform/art) comes
// first; a PNG file entered in a resources/*.qrc under the prefix "/png" with the picture's
// name as alias serves pictures that are not artwork, for example
//   <qresource prefix="/png"><file alias="RES_PHOTO">photo.png</file></qresource>
namespace gfx {

// Raised where a picture the program relies on is missing from its resources.
class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

bool resourceExists(const QString& name);
// At the size its window gives it; null when there is no such picture.
QImage readResource(const QString& name);

} // namespace gfx
