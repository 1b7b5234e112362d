#pragma once
#include <QByteArray>
#include <QString>

namespace sys {

// Writes a whole file or nothing: the bytes go to a temporary name beside it, which takes the
// file's name only once everything is on the disk; a write that fails (disk full, folder gone)
// removes the temporary file and leaves a file of that name as it was. errorText says why.
bool writeFileAtomically(const QString& fileName, const QByteArray& bytes, QString* errorText = nullptr);

}
