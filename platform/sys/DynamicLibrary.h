#pragma once
#include <QString>

namespace sys {

// An outside library opened at run time. A name such as "ACamDll.dll" stands for the platform's
// form of it, "libACamDll.so"; a bare name is looked up in the program folder first, then by the
// system's library search; a name with a folder is opened only there. A missing library or entry
// point is a harmless failure: isLoaded() is false, symbol() gives nullptr.
class DynamicLibrary {
public:
    DynamicLibrary() = default;
    explicit DynamicLibrary(const QString& name) { open(name); }
    ~DynamicLibrary() { close(); }
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    bool open(const QString& name);
    void close();
    bool isLoaded() const { return m_handle != nullptr; }
    QString fileName() const { return m_fileName; }
    QString errorString() const { return m_error; }

    void* rawSymbol(const char* name) const;
    template<typename T>
    T symbol(const char* name) const
    {
        return reinterpret_cast<T>(rawSymbol(name));
    }

    // "X.dll" -> "libX.so" (folder kept); any other name unchanged.
    static QString platformFileName(const QString& name);

private:
    void* m_handle = nullptr;
    QString m_fileName;
    QString m_error;
};

}
