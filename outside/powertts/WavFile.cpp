/*
 * Writes a 16-bit mono PCM WAV file in three steps. open writes a 44-byte header with zero sizes,
 * append writes each block as little-endian bytes and counts the data bytes, and finish patches
 * the two RIFF sizes and closes. A failed write sets a flag that stays set, so later appends fail
 * and finish reports false.
 */
#include "WavFile.h"

#include <algorithm>
#include <cstring>

namespace powertts {

namespace {

// Lowest byte first, as RIFF stores its numbers.
void Put32(unsigned char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

void Put16(unsigned char* p, uint16_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void Header(unsigned char* h, int sampleRate, uint32_t dataBytes)
{
    std::memcpy(h, "RIFF", 4);
    Put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1); // PCM
    Put16(h + 22, 1); // mono
    Put32(h + 24, static_cast<uint32_t>(sampleRate));
    // Byte rate is two bytes per mono sample, so 22050 Hz gives 44100 bytes a second.
    Put32(h + 28, static_cast<uint32_t>(sampleRate) * 2);
    Put16(h + 32, 2);
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
}

}

WavFile::~WavFile()
{
    if (m_file)
        std::fclose(m_file);
}

bool WavFile::open(const std::string& path, int sampleRate)
{
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file)
        return false;
    unsigned char h[44];
    Header(h, sampleRate, 0);
    m_failed = std::fwrite(h, 1, sizeof h, m_file) != sizeof h;
    return !m_failed;
}

bool WavFile::append(const int16_t* samples, int count)
{
    if (!m_file || m_failed)
        return false;
    const uint32_t bytes = static_cast<uint32_t>(count) * 2;
    // The RIFF sizes are 32-bit: a longer speech would corrupt the file.
    if (m_dataBytes > 0xFFFFFFFFu - 36 - bytes) {
        m_failed = true;
        return false;
    }
    unsigned char buf[4096];
    int done = 0;
    while (done < count) {
        // At most 2048 samples a pass, which fills the 4096-byte buffer.
        const int n = std::min(count - done, static_cast<int>(sizeof buf / 2));
        for (int i = 0; i < n; ++i)
            Put16(buf + 2 * i, static_cast<uint16_t>(samples[done + i]));
        if (std::fwrite(buf, 1, static_cast<size_t>(n) * 2, m_file) != static_cast<size_t>(n) * 2) {
            m_failed = true;
            return false;
        }
        done += n;
    }
    m_dataBytes += bytes;
    return true;
}

bool WavFile::finish()
{
    if (!m_file)
        return false;
    unsigned char size[4];
    Put32(size, 36 + m_dataBytes);
    // Offset 4 holds the RIFF size (36 plus the data), offset 40 the data size.
    bool ok = !m_failed && std::fseek(m_file, 4, SEEK_SET) == 0 && std::fwrite(size, 1, 4, m_file) == 4;
    Put32(size, m_dataBytes);
    ok = ok && std::fseek(m_file, 40, SEEK_SET) == 0 && std::fwrite(size, 1, 4, m_file) == 4;
    // The file is closed even after a failed write, and an error on closing also makes finish
    // fail.
    ok = (std::fclose(m_file) == 0) && ok;
    m_file = nullptr;
    return ok;
}

}
