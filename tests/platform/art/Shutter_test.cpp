/*
 * Checks the shutter sound both in the source tree and as copied into the build folder. It must be
 * a mono 16-bit PCM WAV lasting 0.2 to 0.5 seconds, loud but not clipped, whose last sample is
 * near zero. readWav walks the RIFF chunks in any order instead of assuming a fixed header.
 */
#include <QFile>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>

// The shutter sound is played through the system's sound player, which wants a plain PCM WAV file.
namespace {

struct Wav {
    int format = 0, channels = 0, rate = 0, bits = 0;
    QByteArray data;
};

// Returns false on a chunk that claims more bytes than remain. It succeeds only when a fmt chunk
// with a nonzero format and a non-empty data chunk were found.
bool readWav(const QString& path, Wav& out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray b = f.readAll();
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE")
        return false;
    qsizetype pos = 12;
    while (pos + 8 <= b.size()) {
        const QByteArray id = b.mid(pos, 4);
        const quint32 len = qFromLittleEndian<quint32>(b.constData() + pos + 4);
        if (len > quint32(b.size() - pos - 8))
            return false;
        const char* body = b.constData() + pos + 8;
        if (id == "fmt " && len >= 16) {
            out.format = qFromLittleEndian<quint16>(body);
            out.channels = qFromLittleEndian<quint16>(body + 2);
            out.rate = int(qFromLittleEndian<quint32>(body + 4));
            out.bits = qFromLittleEndian<quint16>(body + 14);
        } else if (id == "data") {
            out.data = QByteArray(body, len);
        }
        // Chunks are padded to an even length: a 7-byte chunk advances pos by 8 + 7 + 1 = 16.
        pos += 8 + len + (len & 1);
    }
    return out.format != 0 && !out.data.isEmpty();
}

} // namespace

TEST(Shutter, ShortPcmClickThatEndsInSilence)
{
    for (const QString& path : { qEnvironmentVariable("VORNVIEW_SOURCE_DIR") + QStringLiteral("/resources/shipped/Shutter.wav"),
             qEnvironmentVariable("VORNVIEW_BINARY_DIR") + QStringLiteral("/Shutter.wav") }) {
        SCOPED_TRACE(path.toStdString());
        Wav w;
        ASSERT_TRUE(readWav(path, w));
        EXPECT_EQ(w.format, 1); // PCM
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.bits, 16);
        ASSERT_GT(w.rate, 0);
        const qsizetype n = w.data.size() / 2;
        // n counts 16-bit samples, so 13230 samples at 44100 Hz last 0.3 seconds.
        const double seconds = double(n) / w.rate;
        EXPECT_GT(seconds, 0.2);
        EXPECT_LT(seconds, 0.5);
        int peak = 0;
        for (qsizetype i = 0; i < n; ++i)
            peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(w.data.constData() + 2 * i))));
        EXPECT_GT(peak, 16000) << "too quiet to hear in a classroom";
        EXPECT_LT(peak, 32767) << "clipped";
        const int last = std::abs(int(qFromLittleEndian<qint16>(w.data.constData() + 2 * (n - 1))));
        EXPECT_LT(last, 100) << "ends with a click of its own";
    }
}
