/*
 * Opens a shared library with dlopen after mapping a ".dll" name to its lib*.so form, and hands
 * out symbols from it. open first closes any library already held, then tries the program folder
 * and the system search for a bare name, or only the given path. The last dlerror text, or a
 * not-found message, stays for errorString.
 */
#include "platform/sys/DynamicLibrary.h"
#include "platform/sys/Paths.h"

#include <QFileInfo>
#include <dlfcn.h>

namespace sys {

QString DynamicLibrary::platformFileName(const QString& name)
{
    if (!name.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
        return name;
    // Without a slash lastIndexOf gives -1, so the folder is empty: "ACam.dll" gives "libACam.so",
    // "plug/X.DLL" gives "plug/libX.so".
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const QString folder = name.left(slash + 1);
    const QString base = name.mid(slash + 1).chopped(4);
    return folder + QStringLiteral("lib") + base + QStringLiteral(".so");
}

bool DynamicLibrary::open(const QString& name)
{
    close();
    m_error.clear();
    const QString file = platformFileName(name);
    if (file.isEmpty()) {
        m_error = QStringLiteral("no library name");
        return false;
    }
    QStringList tries;
    if (file.contains(QLatin1Char('/'))) {
        tries << file;
    } else {
        tries << AppPath() + file << file;
    }
    for (const QString& t : tries) {
        // A bare name that is not a file beside the program goes to the system's search.
        if (t.contains(QLatin1Char('/')) && !QFileInfo::exists(t))
            continue;
        // Cleared so that the text read after a failure belongs to this attempt.
        dlerror();
        // RTLD_NOW makes unresolved symbols fail here rather than at first call; RTLD_LOCAL keeps
        // this library's symbols out of later libraries' lookup.
        m_handle = ::dlopen(QFile::encodeName(t).constData(), RTLD_NOW | RTLD_LOCAL);
        if (m_handle) {
            m_fileName = t;
            return true;
        }
        if (const char* e = dlerror())
            m_error = QString::fromLocal8Bit(e);
    }
    if (m_error.isEmpty())
        m_error = QStringLiteral("library not found: ") + file;
    return false;
}

void DynamicLibrary::close()
{
    if (m_handle)
        ::dlclose(m_handle);
    m_handle = nullptr;
    m_fileName.clear();
}

void* DynamicLibrary::rawSymbol(const char* name) const
{
    if (!m_handle || !name)
        return nullptr;
    return ::dlsym(m_handle, name);
}

}
