#include "platform/capture/FrameDecoder.h"
#include "platform/capture/FrameSink.h"
#include <turbojpeg.h>

namespace capture {

FrameDecoder::FrameDecoder()
    : m_handle(tjInitDecompress())
{
}

FrameDecoder::~FrameDecoder()
{
    if (m_handle)
        tjDestroy(m_handle);
}

FrameDecoder::Result FrameDecoder::deliver(const uint8_t* jpeg, size_t size, FrameSink& sink)
{
    if (!m_handle || !jpeg || size == 0)
        return Result::Failed;
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(m_handle, jpeg, static_cast<unsigned long>(size), &width, &height, &subsampling, &colorspace) != 0
        || width <= 0 || height <= 0)
        return Result::Failed;
    int stride = 0;
    uint8_t* buffer = sink.acquireFrame(width, height, stride);
    if (!buffer)
        return Result::Dropped;
    if (stride < width * 4) { // a sink that gave too small a buffer gets it back untouched
        sink.commitFrame();
        return Result::Failed;
    }
    // A damaged frame still fills the buffer as far as it goes; the sink gets it either way so that
    // it never waits for a commit that does not come.
    const int rc = tjDecompress2(m_handle, jpeg, static_cast<unsigned long>(size), buffer, width, stride, height, TJPF_BGRX,
        TJFLAG_FASTDCT | TJFLAG_FASTUPSAMPLE);
    sink.commitFrame();
    return rc == 0 || tjGetErrorCode(m_handle) == TJERR_WARNING ? Result::Delivered : Result::Failed;
}

}
