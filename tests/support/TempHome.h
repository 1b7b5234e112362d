#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Points the user folder at a fresh temporary folder for the lifetime of the object.
class TempHome {
public:
    TempHome()
        : m_old(qgetenv("VORNVIEW_HOME"))
    {
        qputenv("VORNVIEW_HOME", m_dir.path().toUtf8());
    }
    ~TempHome()
    {
        if (m_old.isEmpty())
            qunsetenv("VORNVIEW_HOME");
        else
            qputenv("VORNVIEW_HOME", m_old);
    }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};
