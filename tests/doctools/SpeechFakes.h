#pragma once
// test-needs: fake_powertts_full fake_powertts_no_init fake_powertts_init_fails fake_powertts_no_uninit fake_powertts_no_load fake_powertts_no_unload fake_powertts_no_play fake_powertts_no_pause fake_powertts_no_restart fake_powertts_no_stop fake_recordtts_full
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <ostream>

inline void PrintTo(const QString& AText, std::ostream* AOut) { *AOut << '"' << AText.toStdString() << '"'; }

// Where the fake speech libraries were built.
inline QString FakeSpeechEngine(const QString& AVariant)
{
    return qEnvironmentVariable("VORNVIEW_BINARY_DIR") + "/fakes/powertts/" + AVariant + "/libPowerTTS_M.so";
}
inline QString FakeRecordLibrary()
{
    return qEnvironmentVariable("VORNVIEW_BINARY_DIR") + "/fakes/recordtts/full/libRecordTTS.so";
}

// Sets an environment variable for the lifetime of the object.
struct ScopedEnv {
    ScopedEnv(const char* AName, const QByteArray& AValue)
        : name(AName)
    {
        qputenv(AName, AValue);
    }
    ~ScopedEnv() { qunsetenv(name); }
    const char* name;
};

// The calls the fake engine was given, one a line.
class FakeSpeechLog {
public:
    FakeSpeechLog() { qputenv("FAKE_TTS_LOG", path().toUtf8()); }
    ~FakeSpeechLog() { qunsetenv("FAKE_TTS_LOG"); }
    QString path() const { return m_dir.filePath("tts.log"); }
    QStringList lines() const
    {
        QFile f(path());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // The lines that begin with APrefix.
    QStringList calls(const QString& APrefix) const { return lines().filter(QRegularExpression("^" + APrefix)); }
    void clear() const { QFile::remove(path()); }

private:
    QTemporaryDir m_dir;
};
