// Filling page records from live layers: kept apart from the stream code, which needs no scene.
#include "draw/u_KAVRI2DDrawFile.h"

#include "draw/u_KAVRI2DDrawCmd.h"
#include "draw/u_KAVRI2DDrawLayer.h"
#include "draw/u_KAVRI2DDrawSelection.h"

#include "platform/gfx/ImageCodec.h"

#include <QBuffer>

TKAVRIFileLayerInfo& TKAVRIFilePage::SaveLayer(TKAVRI2DLayer* ALayer)
{
    auto info = std::make_unique<TKAVRIFileLayerInfo>();
    if (!ALayer)
        return AddLayerInfo(std::move(info));

    // A layer in a selection frame is recorded with its own place, not the frame's.
    auto* frame = dynamic_cast<TKAVRI2DDrawSelection*>(ALayer->parent());
    if (frame)
        frame->SetLayer(nullptr);

    info->LayerType = ALayer->LayerType();
    info->Left = ALayer->Left();
    info->Top = ALayer->TOp();
    info->PositionX = float(ALayer->position().x());
    info->PositionY = float(ALayer->position().y());
    info->Width = ALayer->width();
    info->Height = ALayer->height();
    info->OrgWidth = ALayer->OrgWidth();
    info->OrgHeight = ALayer->OrgHeight();
    info->OrgScale = ALayer->OrgScale();
    info->Rotate = ALayer->rotateAngle();
    if (const TKAVRI2DLayerPath* path = KAVRIStrokeLayer(ALayer)) {
        info->DrawInfo = path->DrawInfo();
        info->DrawEvent = path->DrawEvent();
        info->DrawEventCount = int32_t(info->DrawEvent.size());
    } else if (ALayer->LayerType() == ltImage) {
        const auto* image = static_cast<const TKAVRI2DLayerImage*>(ALayer);
        if (!image->Bitmap().isEmpty()) {
            QBuffer buffer(&info->BitmapData);
            buffer.open(QIODevice::WriteOnly);
            // A picture that cannot be encoded is stored empty rather than half written.
            if (!gfx::writeImageStream(image->Bitmap().image(), buffer))
                info->BitmapData.clear();
        }
        info->BitmapSize = info->BitmapData.size();
    }

    if (frame)
        frame->SetLayer(ALayer);
    FPageInfo->LayerCount = int32_t(FLayerInfo.size() + 1);
    return AddLayerInfo(std::move(info));
}
