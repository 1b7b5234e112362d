// The page and document readers over arbitrary bytes: a read either fails, leaving the objects
// as they were, or succeeds and writes back as many bytes as it consumed (a point's erased flag
// is written as 0 or 1, so not always the same bytes), which read back to the same bytes again.
#include <QByteArray>

#include "FuzzSupport.h"
#include "draw/u_KAVRI2DDrawFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytes(data, size);

    TKAVRIFilePage page;
    page.PageInfo().Zoom = 3.0f;
    TKAVRIReader pageReader(bytes);
    if (page.LoadFromStream(&pageReader)) {
        fuzz::check(page.PageInfo().Version == KAVRIFileVersion);
        fuzz::check(std::size_t(page.PageInfo().LayerCount) == page.LayerInfo().size());
        QByteArray again;
        fuzz::check(page.SaveToStream(&again));
        fuzz::check(std::size_t(again.size()) == pageReader.Position());
        TKAVRIFilePage back;
        TKAVRIReader r(again);
        fuzz::check(back.LoadFromStream(&r) && r.Remaining() == 0);
        QByteArray third;
        fuzz::check(back.SaveToStream(&third) && third == again);
    } else {
        fuzz::check(page.PageInfo().Zoom == 3.0f);
        fuzz::check(page.LayerInfo().empty());
    }

    TKAVRIFileDocument doc;
    doc.Pages.push_back(std::make_unique<TKAVRIFilePage>());
    TKAVRIReader docReader(bytes);
    if (doc.LoadFromStream(&docReader)) {
        fuzz::check(std::size_t(doc.Header.PageCount) == doc.Pages.size());
        QByteArray again;
        fuzz::check(doc.SaveToStream(&again));
        fuzz::check(std::size_t(again.size()) == docReader.Position());
    } else {
        fuzz::check(doc.Pages.size() == 1);
    }
    return 0;
}
