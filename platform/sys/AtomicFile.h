#pragma once
#include <QByteArray>
#include <QString>

namespace sys {

// Writes a whole file or nothing: the bytes go to a temporary name beside it, which takes the
// file's name only once everything is on the disk; a write that fails (disk full, folder gone)
// removes the temporary file and leaves a file of that name as it was. errorText says why.
bool writeFileAtomically(const QString& fileName, const QByteArray& bytes, QString* errorText = nullptr);

// Gives the finished file `from` the name `to` in one step (both in one folder): a file of that
// name is replaced only now, and stays as it was when the step fails. errorText says why.
bool replaceFile(const QString& from, const QString& to, QString* errorText = nullptr);

}
