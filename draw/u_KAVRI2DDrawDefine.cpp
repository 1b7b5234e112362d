/*
 * Converts draw settings and pen events to fixed-size little-endian byte records and back. Every
 * field goes through the helpers below, so the layout does not depend on the machine's byte order.
 * The Append functions add records to a growing byte array, and ReadDrawEvents checks that the
 * buffer is large enough before decoding.
 */
#include "draw/u_KAVRI2DDrawDefine.h"

#include <bit>
#include <cstring>

namespace {

void putU32(uint8_t* p, uint32_t v)
{
    // Stores the lowest byte first: 0x12345678 is written as 78 56 34 12.
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

uint32_t getU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The float's bits are moved unchanged, so NaN payloads and negative zero come back exactly as
// they were written.
void putF32(uint8_t* p, float v) { putU32(p, std::bit_cast<uint32_t>(v)); }
float getF32(const uint8_t* p) { return std::bit_cast<float>(getU32(p)); }
// The conversion keeps the two's-complement bits, so -1 is written as FF FF FF FF.
void putI32(uint8_t* p, int32_t v) { putU32(p, uint32_t(v)); }
int32_t getI32(const uint8_t* p) { return int32_t(getU32(p)); }

} // namespace

void WriteDrawInfo(const TDrawInfo& info, uint8_t* out)
{
    // One tool byte followed by eight 4-byte fields fills offsets 0 to 32, 33 bytes in all.
    out[0] = info.DrawTool;
    putU32(out + 1, info.StrokeColor);
    putF32(out + 5, info.StrokeThickness);
    putI32(out + 9, info.StrokeStyle);
    putI32(out + 13, info.StrokeCap);
    putI32(out + 17, info.StrokeDash);
    putI32(out + 21, info.StrokeJoin);
    putU32(out + 25, info.FillColor);
    putI32(out + 29, info.FillStyle);
}

TDrawInfo ReadDrawInfo(const uint8_t* in)
{
    // Ordinals are kept as read: a newer writer's value must survive a load and save.
    TDrawInfo info;
    info.DrawTool = TDrawTool(in[0]);
    info.StrokeColor = getU32(in + 1);
    info.StrokeThickness = getF32(in + 5);
    info.StrokeStyle = TvgBrushStyle(getI32(in + 9));
    info.StrokeCap = TvgStrokeCap(getI32(in + 13));
    info.StrokeDash = TvgStrokeDash(getI32(in + 17));
    info.StrokeJoin = TvgStrokeJoin(getI32(in + 21));
    info.FillColor = getU32(in + 25);
    info.FillStyle = TvgBrushStyle(getI32(in + 29));
    return info;
}

void WriteDrawEvent(const TDrawEvent& ev, uint8_t* out)
{
    putF32(out, ev.Position.X);
    putF32(out + 4, ev.Position.Y);
    putF32(out + 8, ev.Pressure);
    putU32(out + 12, ev.Time);
    // The flag takes a whole byte; on reading, any nonzero value counts as true.
    out[16] = ev.Pass ? 1 : 0;
}

TDrawEvent ReadDrawEvent(const uint8_t* in)
{
    TDrawEvent ev;
    ev.Position.X = getF32(in);
    ev.Position.Y = getF32(in + 4);
    ev.Pressure = getF32(in + 8);
    ev.Time = getU32(in + 12);
    ev.Pass = in[16] != 0;
    return ev;
}

void AppendDrawInfo(QByteArray& out, const TDrawInfo& info)
{
    uint8_t buf[DrawInfoByteSize];
    WriteDrawInfo(info, buf);
    out.append(reinterpret_cast<const char*>(buf), qsizetype(sizeof buf));
}

void AppendDrawEvents(QByteArray& out, const TDrawEventArray& events)
{
    const qsizetype start = out.size();
    // The array is grown once to hold every event, and each record is then written in place.
    out.resize(start + qsizetype(events.size() * DrawEventByteSize));
    auto* p = reinterpret_cast<uint8_t*>(out.data() + start);
    for (const TDrawEvent& ev : events) {
        WriteDrawEvent(ev, p);
        p += DrawEventByteSize;
    }
}

bool ReadDrawEvents(const char* data, std::size_t size, std::size_t count, TDrawEventArray& out)
{
    // The count is compared with size divided by the record size, so a huge count cannot overflow
    // a multiplication. With 17-byte records, 40 bytes hold 2 events and a count of 3 is refused,
    // leaving out untouched.
    if (count > size / DrawEventByteSize)
        return false;
    out.resize(count);
    const auto* p = reinterpret_cast<const uint8_t*>(data);
    for (std::size_t i = 0; i < count; ++i, p += DrawEventByteSize)
        out[i] = ReadDrawEvent(p);
    return true;
}
