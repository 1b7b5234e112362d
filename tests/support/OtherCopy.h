#pragma once
#include "common/unitFileName.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <thread>

// Another copy of the program, with its own settings, saving into the same folder at the same
// time: it takes the names the clock gives (AName, asked anew each time) as fast as it can, by the
// rule every writer keeps, and writes a text of its own into each.
class OtherCopy {
public:
    explicit OtherCopy(std::function<QString()> AName)
        : FWriter([this, name = std::move(AName)] {
            for (int k = 0; !FStop && k < 20000; ++k) {
                const QString got = WriteNewFile(name(), Content(k));
                if (!got.isEmpty())
                    FNames << got;
            }
        })
    {
    }
    ~OtherCopy() { Stop(); }
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;

    // What it wrote, by name; once stopped.
    const QStringList& Stop()
    {
        FStop = true;
        if (FWriter.joinable())
            FWriter.join();
        return FNames;
    }
    // Whether every file it wrote still holds its own text.
    bool KeptAll() const
    {
        for (const QString& name : FNames) {
            QFile f(name);
            if (!f.open(QIODevice::ReadOnly) || !f.readAll().startsWith("other copy "))
                return false;
        }
        return true;
    }
    static QByteArray Content(int k) { return "other copy " + QByteArray::number(k); }

private:
    std::atomic<bool> FStop { false };
    QStringList FNames;
    std::thread FWriter;
};
