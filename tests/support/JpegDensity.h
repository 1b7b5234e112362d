#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <ostream>

// The density a JPEG's JFIF header gives: its unit and the two densities; all -1 without a header
// at the encoder's place.
struct JpegDensity {
    int unit = -1, x = -1, y = -1;
    bool operator==(const JpegDensity&) const = default;
    friend void PrintTo(const JpegDensity& d, std::ostream* os) { *os << "unit " << d.unit << ", " << d.x << " x " << d.y; }

    static JpegDensity of(const QByteArray& AJpeg)
    {
        if (AJpeg.size() < 18 || AJpeg.mid(6, 5) != QByteArray("JFIF\0", 5))
            return {};
        auto u8 = [&](int i) { return int(uint8_t(AJpeg[i])); };
        return { u8(13), u8(14) << 8 | u8(15), u8(16) << 8 | u8(17) };
    }
    static JpegDensity ofFile(const QString& AFile)
    {
        QFile f(AFile);
        return f.open(QIODevice::ReadOnly) ? of(f.read(20)) : JpegDensity {};
    }
};
