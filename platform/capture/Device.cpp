/*
 * Derives display text and per-pixel bit counts from the format records.
 */
#include "platform/capture/Device.h"

namespace capture {

QString VideoFormat::fourccText() const
{
    QString text;
    for (int i = 0; i < 4; ++i) {
        // Byte i of the code is character i, lowest byte first. Unprintable bytes show as '?', and
        // the trailing padding spaces are trimmed.
        const char c = char((fourcc >> (8 * i)) & 0xFF);
        text += (c >= 0x20 && c < 0x7F) ? QChar::fromLatin1(c) : QChar(u'?');
    }
    return text.trimmed();
}

int VideoFormat::bitCount() const
{
    switch (fourcc) {
    case FourccYUYV:
    case capture::fourcc('U', 'Y', 'V', 'Y'):
        return 16;
    case capture::fourcc('N', 'V', '1', '2'):
    case capture::fourcc('Y', 'U', '1', '2'):
        return 12;
    case capture::fourcc('G', 'R', 'E', 'Y'):
        return 8;
    default:
        // Covers MJPG and any format not listed above.
        return 24;
    }
}

QString AudioFormat::text() const
{
    const QString layout = channels == 1 ? QStringLiteral("mono") : channels == 2 ? QStringLiteral("stereo") : QStringLiteral("%1 channels").arg(channels);
    return QStringLiteral("%1 Hz, %2 bits, %3").arg(rate).arg(bits).arg(layout);
}

}
