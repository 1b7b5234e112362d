#pragma once
// test-needs: fake_reader
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// Points the outside-components folder at the fake OCR reader the build makes (or at `folder`),
// with its mode, text and log, for the lifetime of the object.
class FakeReaderEnvironment {
public:
    explicit FakeReaderEnvironment(const QString& log, const QByteArray& mode = "write", const QString& folder = {})
    {
        remember("VORNVIEW_PROGRAM_FILES");
        remember("FAKE_READER_MODE");
        remember("FAKE_READER_LOG");
        remember("FAKE_READER_TEXT");
        remember("FAKE_READER_ENCODING");
        remember("FAKE_READER_GATE");
        remember("FAKE_READER_HOLD");
        const QString programFiles = folder.isEmpty() ? qEnvironmentVariable("VORNVIEW_BINARY_DIR") + QStringLiteral("/fakes/reader") : folder;
        qputenv("VORNVIEW_PROGRAM_FILES", programFiles.toUtf8());
        qputenv("FAKE_READER_MODE", mode);
        qputenv("FAKE_READER_LOG", log.toUtf8());
        qunsetenv("FAKE_READER_TEXT");
        qunsetenv("FAKE_READER_ENCODING");
        qunsetenv("FAKE_READER_GATE");
        qunsetenv("FAKE_READER_HOLD");
    }
    ~FakeReaderEnvironment()
    {
        for (const auto& [name, value] : m_saved) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }
    void setMode(const QByteArray& mode) { qputenv("FAKE_READER_MODE", mode); }
    // The reader waits until the file `gate` exists before it acts.
    void setGate(const QString& gate) { qputenv("FAKE_READER_GATE", gate.toUtf8()); }
    // The reader, its document written, waits until the file `hold` exists before it ends.
    void setHold(const QString& hold) { qputenv("FAKE_READER_HOLD", hold.toUtf8()); }
    void setText(const QString& text, bool utf16 = false)
    {
        qputenv("FAKE_READER_TEXT", text.toUtf8());
        qputenv("FAKE_READER_ENCODING", utf16 ? "utf16" : "");
    }

    // The "key=value" lines of the reader's log.
    static QStringList logLines(const QString& log)
    {
        QFile f(log);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    void remember(const char* name)
    {
        m_saved.push_back({ name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray() });
    }
    std::vector<std::pair<const char*, QByteArray>> m_saved;
};
