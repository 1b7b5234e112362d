#pragma once
#include <QByteArray>
#include <QString>

// Points the desktop's data folder (where the user's trash lives) somewhere for the lifetime of
// the object.
class DataHome {
public:
    explicit DataHome(const QString& APath)
        : m_old(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", APath.toUtf8());
    }
    ~DataHome()
    {
        if (m_old.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_old);
    }
    DataHome(const DataHome&) = delete;
    DataHome& operator=(const DataHome&) = delete;

private:
    QByteArray m_old;
};
