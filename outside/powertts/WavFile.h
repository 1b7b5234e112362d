#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace powertts {

// A 16-bit mono PCM WAV file written block by block; the sizes are filled in by finish().
class WavFile {
public:
    WavFile() = default;
    ~WavFile();
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    bool open(const std::string& path, int sampleRate);
    bool append(const int16_t* samples, int count);
    // Writes the sizes and closes; false when anything failed to reach the file.
    bool finish();

private:
    std::FILE* m_file = nullptr;
    uint32_t m_dataBytes = 0;
    bool m_failed = false;
};

}
