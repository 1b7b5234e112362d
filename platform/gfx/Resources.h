#pragma once
#include <QImage>
#include <QString>
#include <stdexcept>

// PNG pictures kept inside the program. Each is an entry of a resources/*.qrc file under
// the prefix "/png" whose alias is the picture's name, for example
//   <qresource prefix="/png"><file alias="RES_SPOTLIGHT_CLOSE">spotlight/close.png</file></qresource>
namespace gfx {

// Raised where a picture the program relies on is missing from its resources.
class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QString resourcePath(const QString& name);
bool resourceExists(const QString& name);
// Null when there is no such picture.
QImage readResource(const QString& name);

} // namespace gfx
