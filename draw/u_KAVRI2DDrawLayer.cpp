#include "draw/u_KAVRI2DDrawLayer.h"

#include "draw/u_KAVRI2DDrawLayer_Cache.h"

#include "platform/gfx/PathData.h"

#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// Pictures larger than this are painted at a lower resolution, so that a huge stroke at the
// largest zoom never needs a picture of hundreds of megabytes.
constexpr double MaxPicturePixels = 8.0 * 1024 * 1024;

// The widest a pointer rectangle is made by a stroke's point test.
constexpr float HitSlack = 10.0f;

bool isUpright(const QTransform& wt) { return wt.m12() == 0 && wt.m21() == 0 && wt.m11() > 0 && wt.m22() > 0; }

} // namespace

// ---- TKAVRI2DLayer ----

TKAVRI2DLayer::TKAVRI2DLayer(TLayerType AType, ui::Object* AParent)
    : ui::Layout(AParent)
    , FLayerType(AType)
{
    static std::atomic<uint64_t> serials {0};
    FSerial = ++serials;
    setHitTest(false);
    setAutoCapture(false);
}

TKAVRI2DLayer::~TKAVRI2DLayer() = default;

QTransform TKAVRI2DLayer::FrameToScene() const
{
    const QPointF o = localToAbsolute(QPointF(0, 0));
    const QPointF x = localToAbsolute(QPointF(1, 0)) - o;
    const QPointF y = localToAbsolute(QPointF(0, 1)) - o;
    return QTransform(x.x(), x.y(), y.x(), y.y(), o.x(), o.y());
}

TvgRect TKAVRI2DLayer::SceneBox() const
{
    const QRectF r = absoluteRect();
    return {float(r.left()), float(r.top()), float(r.right()), float(r.bottom())};
}

std::unique_ptr<gfx::Bitmap> TKAVRI2DLayer::SnapShot() const
{
    const int w = std::max(0, int(std::nearbyint(width())));
    const int h = std::max(0, int(std::nearbyint(height())));
    auto out = std::make_unique<gfx::Bitmap>(w, h);
    if (w == 0 || h == 0)
        return out;
    // The screenshot is unturned and whole pixels larger; what lies beyond the rounded size is cut.
    const QImage shot = makeScreenshot();
    out->setImage(shot.copy(0, 0, w, h));
    if (rotateAngle() != 0.0f)
        out->rotate(rotateAngle());
    return out;
}

// ---- TKAVRI2DLayerImage ----

TKAVRI2DLayerImage::TKAVRI2DLayerImage(ui::Object* AParent, bool Interpolation)
    : TKAVRI2DLayer(ltImage, AParent)
    , FDisableInterpolation(Interpolation)
{
}

gfx::Bitmap& TKAVRI2DLayerImage::Bitmap()
{
    // The caller draws into it once this returns; the board looks again at its next paint.
    ++FVersion;
    repaint();
    return FBitmap;
}

void TKAVRI2DLayerImage::SetBitmap(const gfx::Bitmap& AValue)
{
    FBitmap.assign(AValue);
    ++FVersion;
    repaint();
}

void TKAVRI2DLayerImage::SetDisableInterpolation(bool AValue)
{
    FDisableInterpolation = AValue;
    ++FVersion;
    repaint();
}

uint64_t TKAVRI2DLayerImage::ContentVersion() const
{
    // The pixels' own key as well: a painter on the bitmap changes it without asking the layer.
    return FVersion * 1000003u ^ uint64_t(FBitmap.image().cacheKey());
}

bool TKAVRI2DLayerImage::IntersectRect(const TvgRect& ARect) const
{
    return RectTouchesFrame(ARect, FrameToScene(), width(), height());
}

bool TKAVRI2DLayerImage::Eraser(TvgPoint p1, TvgPoint p2, float AThickness)
{
    return Eraser(TKAVRI2DPathModel::EraserSquare(p2, AThickness));
}

bool TKAVRI2DLayerImage::Eraser(const TvgRect& ARect)
{
    if (FBitmap.isEmpty() || width() <= 0 || height() <= 0 || !IntersectRect(ARect))
        return false;
    // The scene rectangle into picture pixels, through the layer's turn and stretch.
    bool invertible = false;
    const QTransform toLocal = FrameToScene().inverted(&invertible);
    if (!invertible)
        return false;
    const QTransform toPixels = toLocal * QTransform::fromScale(FBitmap.width() / double(width()), FBitmap.height() / double(height()));
    const QRectF r = toPixels.mapRect(QRectF(QPointF(ARect.Left, ARect.Top), QPointF(ARect.Right, ARect.Bottom)));
    FBitmap.canvas().clearRect(r, 0);
    ++FVersion;
    repaint();
    return true;
}

void TKAVRI2DLayerImage::paint(QPainter& APainter) { PaintDirect(APainter); }

void TKAVRI2DLayerImage::PaintDirect(QPainter& APainter) const
{
    if (FBitmap.isEmpty())
        return;
    APainter.save();
    APainter.setRenderHint(QPainter::SmoothPixmapTransform, !FDisableInterpolation);
    APainter.drawImage(localRect(), FBitmap.image());
    APainter.restore();
}

// ---- TKAVRI2DLayerPath ----

TKAVRI2DLayerPath::TKAVRI2DLayerPath(TPathKind AKind, TLayerType AType, ui::Object* AParent)
    : TKAVRI2DLayer(AType, AParent)
    , FModel(AKind)
{
}

TKAVRI2DLayerPath::~TKAVRI2DLayerPath() { TStrokePictureCache::Instance().Forget(this); }

void TKAVRI2DLayerPath::PointsChanged()
{
    ++FVersion;
    repaint();
}

void TKAVRI2DLayerPath::SetDrawInfo(const TDrawInfo& AValue)
{
    FModel.SetDrawInfo(AValue);
    PointsChanged();
}

void TKAVRI2DLayerPath::SetDrawEvent(const TDrawEventArray& AValue)
{
    TLayerPlacement f;
    if (!FModel.SetDrawEvent(AValue, f))
        return;
    setSize(f.Width, f.Height);
    setPosition(f.X, f.Y);
    PointsChanged();
}

void TKAVRI2DLayerPath::ReplaceDrawEvent(const TDrawEventArray& AValue)
{
    FModel.ReplaceDrawEvent(AValue);
    PointsChanged();
}

void TKAVRI2DLayerPath::SetPathSize(float AWidth, float AHeight)
{
    FModel.SetPathSize(AWidth, AHeight);
    PointsChanged();
}

bool TKAVRI2DLayerPath::mayTouch(const TvgRect& ARect) const
{
    if (!FModel.PointsWithinFrame())
        return true;
    const TvgRect wide {ARect.Left - HitSlack, ARect.Top - HitSlack, ARect.Right + HitSlack, ARect.Bottom + HitSlack};
    return BoxTouches(wide, SceneBox());
}

bool TKAVRI2DLayerPath::IntersectRect(const TvgRect& ARect) const
{
    if (!mayTouch(ARect))
        return false;
    return FModel.IntersectRect(ARect, FModel.Mapping(FrameToScene(), width(), height()));
}

bool TKAVRI2DLayerPath::InEraser(TvgPoint, TvgPoint p2, float AWidth) const
{
    return InEraser(TKAVRI2DPathModel::EraserSquare(p2, AWidth));
}

bool TKAVRI2DLayerPath::InEraser(const TvgRect& ARect) const
{
    if (!mayTouch(ARect))
        return false;
    return FModel.InEraser(ARect, FModel.Mapping(FrameToScene(), width(), height()));
}

bool TKAVRI2DLayerPath::Eraser(TvgPoint, TvgPoint p2, float AWidth)
{
    return Eraser(TKAVRI2DPathModel::EraserSquare(p2, AWidth));
}

bool TKAVRI2DLayerPath::Eraser(const TvgRect& ARect)
{
    if (!mayTouch(ARect))
        return false;
    if (!FModel.Eraser(ARect, FModel.Mapping(FrameToScene(), width(), height())))
        return false; // no mark changed: the picture stands as it is
    PointsChanged();
    return true;
}

QSize TKAVRI2DLayerPath::PictureSize(const QPainter& APainter) const
{
    const float pw = FModel.PathWidth(), ph = FModel.PathHeight();
    if (!(pw > 0) || !(ph > 0) || width() <= 0 || height() <= 0)
        return {};
    // The picture is made at the resolution it lands on the device.
    const QTransform dt = APainter.deviceTransform();
    const double sx = std::hypot(dt.m11(), dt.m12());
    const double sy = std::hypot(dt.m21(), dt.m22());
    double w = std::ceil(width() * sx), h = std::ceil(height() * sy);
    if (!(w >= 1) || !(h >= 1))
        return {};
    if (w * h > MaxPicturePixels) {
        const double f = std::sqrt(MaxPicturePixels / (w * h));
        w = std::max(1.0, std::floor(w * f));
        h = std::max(1.0, std::floor(h * f));
    }
    return {int(w), int(h)};
}

QImage TKAVRI2DLayerPath::MakePicture(QSize ASize) const
{
    QImage picture(ASize, QImage::Format_ARGB32_Premultiplied);
    picture.fill(0);
    QPainter p(&picture);
    FModel.Paint(p, ASize.width() / double(FModel.PathWidth()), ASize.height() / double(FModel.PathHeight()));
    return picture;
}

void TKAVRI2DLayerPath::PaintUpright(QPainter& APainter) const
{
    const QTransform wt = APainter.worldTransform();
    APainter.save();
    APainter.setWorldTransform(QTransform::fromTranslate(wt.dx(), wt.dy()));
    APainter.setClipRect(QRectF(0, 0, width() * wt.m11(), height() * wt.m22()), Qt::IntersectClip);
    FModel.Paint(APainter, width() * wt.m11() / FModel.PathWidth(), height() * wt.m22() / FModel.PathHeight());
    APainter.restore();
}

void TKAVRI2DLayerPath::PaintDirect(QPainter& APainter) const
{
    const QSize size = PictureSize(APainter);
    if (size.isEmpty())
        return;
    if (isUpright(APainter.worldTransform()))
        PaintUpright(APainter);
    else
        drawPicture(APainter, MakePicture(size));
}

void TKAVRI2DLayerPath::paint(QPainter& APainter)
{
    const QSize size = PictureSize(APainter);
    if (size.isEmpty())
        return;
    TStrokePictureCache& cache = TStrokePictureCache::Instance();
    if (const QImage* picture = cache.Find(this, size, FVersion)) {
        drawPicture(APainter, *picture);
        return;
    }
    const bool upright = isUpright(APainter.worldTransform());
    // A picture pays only when the layer is shown again at the same size: the first paint after
    // a zoom or a change goes straight onto the target, so does one that would not be kept.
    const bool again = FLastPaintSize == size && FLastPaintVersion == FVersion;
    FLastPaintSize = size;
    FLastPaintVersion = FVersion;
    if (upright && (!again || !cache.WouldKeep(this, std::size_t(size.width()) * std::size_t(size.height()) * 4))) {
        PaintUpright(APainter);
        return;
    }
    const QImage picture = MakePicture(size);
    cache.Store(this, FVersion, picture);
    drawPicture(APainter, picture);
}

void TKAVRI2DLayerPath::drawPicture(QPainter& APainter, const QImage& APicture) const
{
    APainter.save();
    APainter.setRenderHint(QPainter::SmoothPixmapTransform);
    APainter.drawImage(localRect(), APicture);
    APainter.restore();
}

// ---- the family ----

TKAVRI2DLayerPen::TKAVRI2DLayerPen(ui::Object* AParent)
    : TKAVRI2DLayerPath(TPathKind::Pen, ltPen, AParent)
{
}

TKAVRI2DLayerBrush::TKAVRI2DLayerBrush(ui::Object* AParent)
    : TKAVRI2DLayerPath(TPathKind::Brush, ltBrush, AParent)
{
}

TKAVRI2DLayerMarker::TKAVRI2DLayerMarker(ui::Object* AParent)
    : TKAVRI2DLayerPath(TPathKind::Marker, ltMarker, AParent)
{
}

TKAVRI2DLayerLine::TKAVRI2DLayerLine(ui::Object* AParent)
    : TKAVRI2DLayerPath(TPathKind::Line, ltLine, AParent)
{
}

TKAVRI2DLayerRectangle::TKAVRI2DLayerRectangle(ui::Object* AParent)
    : TKAVRI2DLayerPath(TPathKind::Rectangle, ltRectangle, AParent)
{
}

TKAVRI2DLayerRectangle::TKAVRI2DLayerRectangle(TPathKind AKind, ui::Object* AParent)
    : TKAVRI2DLayerPath(AKind, ltRectangle, AParent)
{
}

TKAVRI2DLayerFillRectangle::TKAVRI2DLayerFillRectangle(ui::Object* AParent)
    : TKAVRI2DLayerRectangle(TPathKind::FillRectangle, AParent)
{
}

TKAVRI2DLayerEllipse::TKAVRI2DLayerEllipse(ui::Object* AParent)
    : TKAVRI2DLayerPath(TPathKind::Ellipse, ltEllipse, AParent)
{
}

TKAVRI2DLayerVector::TKAVRI2DLayerVector(ui::Object* AParent)
    : TKAVRI2DLayerPath(TPathKind::Vector, ltVector, AParent)
{
}

void TKAVRI2DLayerVector::SetVectorData(const QString& AValue)
{
    if (AValue.isEmpty())
        return;
    gfx::PathData path;
    path.setData(AValue);
    // The path's top-left goes to (0, 0).
    double minX = 2147483648.0, minY = 2147483648.0;
    for (const gfx::PathData::Point& p : path.points()) {
        minX = std::min(minX, p.point.x());
        minY = std::min(minY, p.point.y());
    }
    if (!path.isEmpty())
        path.translate(-minX, -minY);
    model().SetVectorPath(path.toPainterPath());
    PointsChanged();
}
