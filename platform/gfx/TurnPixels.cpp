#include "platform/gfx/TurnPixels.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gfx {

namespace {

#if defined(__SSE2__)
// The whole 4 × 4 blocks of TurnPixels across the frame's rows (AStepV is ±4 bytes): row u + i of
// a block is four neighbouring frame pixels, lanes put in the order v, v + 1, v + 2, v + 3.
template <bool Back>
void TurnBlocks(const uint8_t* AOrigin, qsizetype AStepU, int AFullU, int AFullV, uint8_t* AOut, qsizetype AOutRow)
{
    constexpr int TileU = 16, TileV = 64;
    for (int v0 = 0; v0 < AFullV; v0 += TileV)
        for (int u0 = 0; u0 < AFullU; u0 += TileU) {
            const int v1 = std::min(AFullV, v0 + TileV), u1 = std::min(AFullU, u0 + TileU);
            for (int v = v0; v < v1; v += 4)
                for (int u = u0; u < u1; u += 4) {
                    const uint8_t* p = AOrigin + u * AStepU + (Back ? -4 * (v + 3) : 4 * v);
                    __m128i r[4];
                    for (int i = 0; i < 4; ++i) {
                        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i * AStepU));
                        r[i] = Back ? _mm_shuffle_epi32(x, _MM_SHUFFLE(0, 1, 2, 3)) : x;
                    }
                    const __m128i t0 = _mm_unpacklo_epi32(r[0], r[1]), t1 = _mm_unpacklo_epi32(r[2], r[3]);
                    const __m128i t2 = _mm_unpackhi_epi32(r[0], r[1]), t3 = _mm_unpackhi_epi32(r[2], r[3]);
                    uint8_t* o = AOut + v * AOutRow + u * 4;
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi64(t0, t1));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + AOutRow), _mm_unpackhi_epi64(t0, t1));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 2 * AOutRow), _mm_unpacklo_epi64(t2, t3));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 3 * AOutRow), _mm_unpackhi_epi64(t2, t3));
                }
        }
}
#endif

}

void TurnPixels(const uint8_t* AOrigin, qsizetype AStepU, qsizetype AStepV, int AWidth, int AHeight, QImage& ATurned)
{
    uint8_t* out = ATurned.bits();
    const qsizetype outRow = ATurned.bytesPerLine();
    auto pixel = [&](int u, int v) { return *reinterpret_cast<const uint32_t*>(AOrigin + u * AStepU + v * AStepV); };
    if (AStepU == 4 || AStepU == -4) { // along the frame's rows: one sweep per row
        for (int v = 0; v < AHeight; ++v) {
            auto* line = reinterpret_cast<uint32_t*>(out + v * outRow);
            for (int u = 0; u < AWidth; ++u)
                line[u] = pixel(u, v);
        }
        return;
    }
    // Across the frame's rows: 4 × 4 blocks swapped in registers, in tiles of sixteen frame rows by
    // sixty-four columns, which keep both sides in the cache; the ragged edges pixel by pixel.
    const int fullU = AWidth & ~3, fullV = AHeight & ~3;
#if defined(__SSE2__)
    if (AStepV < 0)
        TurnBlocks<true>(AOrigin, AStepU, fullU, fullV, out, outRow);
    else
        TurnBlocks<false>(AOrigin, AStepU, fullU, fullV, out, outRow);
#else
    for (int v = 0; v < fullV; ++v)
        for (int u = 0; u < fullU; ++u)
            reinterpret_cast<uint32_t*>(out + v * outRow)[u] = pixel(u, v);
#endif
    for (int v = 0; v < AHeight; ++v)
        for (int u = v < fullV ? fullU : 0; u < AWidth; ++u)
            reinterpret_cast<uint32_t*>(out + v * outRow)[u] = pixel(u, v);
}

}
