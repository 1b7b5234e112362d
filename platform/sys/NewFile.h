#pragma once
#include <QByteArray>
#include <QString>

namespace sys {

// How a try to take a file name ended: the name is now ours, someone else has it, or the
// system refused for another reason (errorText says which).
enum class NameClaim { Claimed, Taken, Failed };

// Creates `fileName` empty, only when nothing of that name exists, in one step: of two writers
// trying the same name at once, exactly one gets it. For a writer that fills the file itself.
NameClaim createNewFile(const QString& fileName, QString* errorText = nullptr);

// Gives the finished file `from` the name `to` only when nothing has that name, in one step
// (both in one folder); `from` stays where it is when the name is taken or the step fails.
NameClaim renameNoReplace(const QString& from, const QString& to, QString* errorText = nullptr);

// Writes bytes whole into a new hidden file beside `fileName`, on the disk before it returns: a
// file to give its name with renameNoReplace. Its name, or empty (nothing left behind) with
// errorText.
QString writeHiddenBeside(const QString& fileName, const QByteArray& bytes, QString* errorText = nullptr);

}
