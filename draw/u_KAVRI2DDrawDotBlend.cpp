/*
 * Blends a window of dots into a picture's rows with SSE2, AVX2 or AVX-512BW vectors, all stamped
 * out from one macro that makes, for each width, a blend of one vector, a blend of a row and a
 * blend of a window. WindowDots works out once where each dot's padded rows line up with the
 * window and which of the window's vectors each dot touches. The window blend then holds a row's
 * vectors in registers while every dot is blended over them in order. One process-wide atomic
 * pointer holds the Window in use: it is set on first use to the widest width the processor runs,
 * and Forced swaps it for its own lifetime.
 */
#include "draw/u_KAVRI2DDrawDotBlend.h"

#include <algorithm>
#include <atomic>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Builds for x86-64 with a GCC-style compiler also get the AVX2 and AVX-512 versions, each
// compiled through a target attribute. They are only picked at run time, and only when Supported
// says the processor runs them.
#define DOTBLEND_WIDE 1
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace DotBlend {

namespace {

// Where each of a window's dots lies in it, worked out once for all its rows.
class WindowDots {
public:
    // The size of every per-dot array below. A window's MostDots must not exceed it, which the
    // static_asserts further down check.
    static constexpr int Most = 32;

    // Needs AN of at least one, since the first dot seeds the top and bottom, and no more than
    // Most. Each dot must lie wholly within the window's columns from AX, so its offset off is
    // never negative.
    WindowDots(const Rows& ARows, const Placed* ADots, int AN, int AX, int AStep)
    {
        int top = ADots[0].At.y(), bottom = top;
        for (int k = 0; k < AN; ++k) {
            const Placed& p = ADots[k];
            const Ink& ink = *p.Dot;
            top = std::min(top, p.At.y());
            bottom = std::max(bottom, p.At.y() + ink.Height);
            const int off = p.At.x() - AX;
            m_top[k] = p.At.y();
            m_height[k] = unsigned(ink.Height);
            m_pixels[k] = ink.Padded;
            m_rest[k] = ink.PaddedRest;
            m_stride[k] = ink.Width + 2 * Pad;
            // Folds the dot's top row and its offset into one value, so that at() is a single
            // multiply and add. at(k, y) comes to (y - top) * stride + Pad - off: the padded pixel
            // that lines up with column AX.
            m_at[k] = Pad - off - qsizetype(p.At.y()) * m_stride[k];
            m_groups[k] = 0;
            // Sets bit c when the vector of columns [c*Step, (c+1)*Step) overlaps the dot's
            // columns [off, off+Width). For example, with Step 4, off 5 and Width 3, only c = 1
            // passes both tests, so the mask is 0b10.
            for (int c = 0; c * AStep < off + ink.Width; ++c)
                if (off < (c + 1) * AStep)
                    m_groups[k] |= 1u << c;
        }
        // Blends only the rows that some dot reaches and that the caller lets the window write.
        Top = std::max(top, ARows.Top);
        Bottom = std::min(bottom, ARows.Bottom);
    }

    int Top = 0, Bottom = 0; // the rows to blend

    // A single unsigned compare covers both sides: a row above the dot gives a negative
    // difference, which wraps to a value larger than any height.
    bool reaches(int AK, int AY) const { return unsigned(AY - m_top[AK]) < m_height[AK]; }
    // Dot AK's padded pixels, and what a blend leaves under them, from the window's first column
    // on row AY.
    const uint32_t* pixels(int AK, int AY) const { return m_pixels[AK] + at(AK, AY); }
    const uint32_t* rest(int AK, int AY) const { return m_rest[AK] + at(AK, AY); }
    // Whether dot AK reaches the window's group of pixels AGroup: one it misses would come out
    // as it went in.
    bool covers(int AK, int AGroup) const { return m_groups[AK] >> AGroup & 1u; }

private:
    // Row AY's entry point for dot AK: (AY - top) * stride + Pad - off.
    qsizetype at(int AK, int AY) const { return qsizetype(AY) * m_stride[AK] + m_at[AK]; }

    int m_top[Most];
    unsigned m_height[Most];
    const uint32_t* m_pixels[Most];
    const uint32_t* m_rest[Most];
    qsizetype m_at[Most];
    int m_stride[Most];
    unsigned m_groups[Most];
};

// Multiplies each 8-bit channel of x by a / 255, rounded, two channels per pass: red and blue in
// the low bytes, then alpha and green. A channel of 255 times 255 gives (65025 + 254 + 128) >> 8 =
// 255, so an a of 255 leaves x exactly as it was.
uint32_t byteMul(uint32_t x, uint32_t a)
{
    uint32_t t = (x & 0xff00ffu) * a;
    t = (t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8;
    t &= 0xff00ffu;
    x = ((x >> 8) & 0xff00ffu) * a;
    x = x + ((x >> 8) & 0xff00ffu) + 0x800080u;
    x &= 0xff00ff00u;
    return x | t;
}

// The last pixels of a row, one by one, as the vectors blend them.
inline void blendTail(uint32_t* ADst, const uint32_t* ASrc, int AN)
{
    // An opaque source replaces the pixel and a clear one leaves it alone. The vector blend gets
    // the same two results arithmetically: an a of 0 adds nothing to s, and an a of 255 returns d
    // unchanged. This is why every width matches bit for bit.
    for (int x = 0; x < AN; ++x) {
        const uint32_t s = ASrc[x];
        if (s >= 0xff000000u)
            ADst[x] = s;
        else if (s != 0)
            ADst[x] = s + byteMul(ADst[x], 255u - (s >> 24));
    }
}

// Each width's blend of four, eight or sixteen pixels d with the source s, given 255 - the
// source's alpha in both 16-bit halves of each pixel (a): per 8-bit channel, the painter's
// s + (d * a + (d * a >> 8) + 0x80 >> 8). A window's row holds N of them from its first column;
// a dot's row is blended only over the ones it reaches (one it misses would come out as it went
// in), its pixels taken from where its padded row lines up with the window.
#define DOTBLEND_WINDOW(NAME, TARGET, VEC, STEP, LOAD, STORE, SET1_32, SET1_16, AND, OR, MULLO16, SRLI16, ADD16, ADD8, SRLI32, SLLI32, SUB16, LEAVE, TAIL) \
    TARGET static inline VEC NAME##Four(VEC d, VEC s, VEC a)                                                                   \
    {                                                                                                                         \
        const VEC rbMask = SET1_32(0x00ff00ff);                                                                               \
        const VEC half = SET1_16(0x80);                                                                                       \
        VEC rb = MULLO16(AND(d, rbMask), a);                                                                                  \
        VEC ag = MULLO16(SRLI16(d, 8), a);                                                                                    \
        rb = SRLI16(ADD16(ADD16(rb, SRLI16(rb, 8)), half), 8);                                                                \
        ag = ADD16(ADD16(ag, SRLI16(ag, 8)), half);                                                                           \
        ag = AND(ag, SET1_32(int(0xff00ff00u)));                                                                              \
        return ADD8(s, OR(rb, ag));                                                                                           \
    }                                                                                                                         \
    TARGET void NAME##Row(uint32_t* ADst, const uint32_t* ASrc, int AN)                                                     \
    {                                                                                                                       \
        int x = 0;                                                                                                          \
        for (; x + STEP <= AN; x += STEP) {                                                                                 \
            auto* d = reinterpret_cast<VEC*>(ADst + x);                                                                     \
            const VEC s = LOAD(reinterpret_cast<const VEC*>(ASrc + x));                                                     \
            VEC a = SRLI32(s, 24);                                                                                          \
            a = SUB16(SET1_16(0xff), OR(a, SLLI32(a, 16)));                                                                 \
            STORE(d, NAME##Four(LOAD(d), s, a));                                                                            \
        }                                                                                                                   \
        LEAVE;                                                                                                              \
        TAIL(ADst + x, ASrc + x, AN - x);                                                                                   \
    }                                                                                                                       \
    template <int N>                                                                                                        \
    TARGET void NAME(const Rows& ARows, const Placed* ADots, int AN, int AX)                                                \
    {                                                                                                                       \
        const WindowDots dots(ARows, ADots, AN, AX, STEP);                                                                  \
        for (int y = dots.Top; y < dots.Bottom; ++y) {                                                                      \
            auto* row = reinterpret_cast<uint32_t*>(ARows.Bits + qsizetype(y) * ARows.Bpl) + AX;                            \
            VEC w[N];                                                                                                       \
            _Pragma("GCC unroll 4") for (int c = 0; c < N; ++c) w[c] = LOAD(reinterpret_cast<const VEC*>(row + c * STEP));  \
            for (int k = 0; k < AN; ++k) {                                                                                  \
                if (!dots.reaches(k, y))                                                                                    \
                    continue;                                                                                               \
                const uint32_t* src = dots.pixels(k, y);                                                                    \
                const uint32_t* rest = dots.rest(k, y);                                                                     \
                _Pragma("GCC unroll 4") for (int c = 0; c < N; ++c) if (dots.covers(k, c))                                  \
                    w[c] = NAME##Four(w[c], LOAD(reinterpret_cast<const VEC*>(src + c * STEP)),                             \
                        LOAD(reinterpret_cast<const VEC*>(rest + c * STEP)));                                               \
            }                                                                                                               \
            _Pragma("GCC unroll 4") for (int c = 0; c < N; ++c) STORE(reinterpret_cast<VEC*>(row + c * STEP), w[c]);        \
        }                                                                                                                   \
    }                                                                                                                       \

#if defined(__SSE2__)
// Three SSE2 vectors make the 12-pixel window. Only SSE2 needs nothing to end a row with, and its
// last pixels go one by one.
DOTBLEND_WINDOW(blendSse2, , __m128i, 4, _mm_loadu_si128, _mm_storeu_si128, _mm_set1_epi32, _mm_set1_epi16, _mm_and_si128,
    _mm_or_si128, _mm_mullo_epi16, _mm_srli_epi16, _mm_add_epi16, _mm_add_epi8, _mm_srli_epi32, _mm_slli_epi32,
    _mm_sub_epi16, (void)0, blendTail)
#endif

#if defined(DOTBLEND_WIDE)
// The last pixels of their rows go four at a time, as SSE2 blends them. The compiler ends each
// window with vzeroupper, and each row clears the upper halves before it hands over its last
// pixels: the narrower code after them stays fast.
DOTBLEND_WINDOW(blendAvx2, __attribute__((target("avx2"))), __m256i, 8, _mm256_loadu_si256, _mm256_storeu_si256,
    _mm256_set1_epi32, _mm256_set1_epi16, _mm256_and_si256, _mm256_or_si256, _mm256_mullo_epi16,
    _mm256_srli_epi16, _mm256_add_epi16, _mm256_add_epi8, _mm256_srli_epi32, _mm256_slli_epi32, _mm256_sub_epi16,
    _mm256_zeroupper(), blendSse2Row)
// The 32-bit shifts as vector arithmetic: their intrinsics trip a false warning of this compiler.
__attribute__((target("avx512f,avx512bw"))) inline __m512i shiftRight32(__m512i v, int n)
{
    // Unsigned elements make the right shift a logical one, just like the srli intrinsics used at
    // the other widths.
    return __m512i(__v16su(v) >> n);
}
__attribute__((target("avx512f,avx512bw"))) inline __m512i shiftLeft32(__m512i v, int n)
{
    return __m512i(__v16su(v) << n);
}
DOTBLEND_WINDOW(blendAvx512, __attribute__((target("avx512f,avx512bw"))), __m512i, 16, _mm512_loadu_si512,
    _mm512_storeu_si512, _mm512_set1_epi32, _mm512_set1_epi16, _mm512_and_si512, _mm512_or_si512,
    _mm512_mullo_epi16, _mm512_srli_epi16, _mm512_add_epi16, _mm512_add_epi8, shiftRight32, shiftLeft32,
    _mm512_sub_epi16, _mm256_zeroupper(), blendSse2Row)
#endif

#undef DOTBLEND_WINDOW


#if defined(__SSE2__)
constexpr Window Sse2Window {Width::Sse2, 12, 4, 16, &blendSse2<3>, &blendSse2Row};
#else
// With no SSE2, a null Blend tells callers there is no window to use.
constexpr Window Sse2Window {Width::Sse2, 12, 4, 16, nullptr, &blendTail}; // no window: dot by dot
#endif
#if defined(DOTBLEND_WIDE)
// In each Window, N times Step equals Pixels: 2 × 8 = 16 for AVX2 and 2 × 16 = 32 for AVX-512,
// just as SSE2 has 3 × 4 = 12.
constexpr Window Avx2Window {Width::Avx2, 16, 8, 16, &blendAvx2<2>, &blendAvx2Row};
constexpr Window Avx512Window {Width::Avx512, 32, 16, 28, &blendAvx512<2>, &blendAvx512Row};
#endif

// A window holding more dots than WindowDots has room for would write past its arrays.
static_assert(Sse2Window.MostDots <= WindowDots::Most);
#if defined(DOTBLEND_WIDE)
static_assert(Avx2Window.MostDots <= WindowDots::Most && Avx512Window.MostDots <= WindowDots::Most);
#endif

// Any width this build has no code for falls back to SSE2.
const Window* windowOf(Width AWidth)
{
    switch (AWidth) {
#if defined(DOTBLEND_WIDE)
    case Width::Avx512:
        return &Avx512Window;
    case Width::Avx2:
        return &Avx2Window;
#endif
    default:
        return &Sse2Window;
    }
}

// Widest first. Without the wide code, Supported answers false for both of them, so the result is
// SSE2.
const Window* widest()
{
    for (const Width w : {Width::Avx512, Width::Avx2})
        if (Supported(w))
            return windowOf(w);
    return &Sse2Window;
}

// The function-local static is set up once, on the first call, with the processor checked then.
// The pointer is atomic so that Forced can swap it while blends elsewhere read it.
std::atomic<const Window*>& active()
{
    static std::atomic<const Window*> window {widest()};
    return window;
}

} // namespace


// SSE2 is assumed everywhere. The wider widths ask the processor at run time, and AVX-512 needs
// both the foundation set and the byte/word set.
bool Supported(Width AWidth)
{
    switch (AWidth) {
    case Width::Sse2:
        return true;
#if defined(DOTBLEND_WIDE)
    case Width::Avx2:
        return __builtin_cpu_supports("avx2");
    case Width::Avx512:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
#endif
    default:
        return false;
    }
}

// A relaxed load is enough because each Window is a constant that never changes: only which one is
// pointed at does.
const Window& Active() { return *active().load(std::memory_order_relaxed); }

// Remembers the window in use even when AWidth is not supported, so the destructor always puts
// back exactly what it found. Nested Forced objects therefore unwind in reverse order.
Forced::Forced(Width AWidth)
    : m_was(active().load())
{
    if (Supported(AWidth))
        active().store(windowOf(AWidth));
}

Forced::~Forced() { active().store(m_was); }

// Every enumerator has its own case; "?" comes back only for a value outside the enumeration.
const char* Name(Width AWidth)
{
    switch (AWidth) {
    case Width::Sse2:
        return "SSE2";
    case Width::Avx2:
        return "AVX2";
    case Width::Avx512:
        return "AVX-512BW";
    }
    return "?";
}

} // namespace DotBlend
