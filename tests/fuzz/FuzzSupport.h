#pragma once
// Shared by the fuzz targets.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace fuzz {

// A broken promise is a finding: stop so that libFuzzer keeps the input.
inline void check(bool ok)
{
    if (!ok)
        abort();
}

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

}
