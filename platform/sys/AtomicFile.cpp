#include "platform/sys/AtomicFile.h"

#include <QSaveFile>

namespace sys {

bool writeFileAtomically(const QString& fileName, const QByteArray& bytes, QString* errorText)
{
    QSaveFile file(fileName);
    file.setDirectWriteFallback(false); // a folder that refuses new names must not get a half file
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!written) {
        if (errorText)
            *errorText = file.errorString();
        file.cancelWriting();
    }
    return written;
}

}
