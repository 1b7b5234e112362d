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

void paintPicture(QPainter& APainter, const QImage& APicture, bool ASmooth, float AWidth, float AHeight)
{
    if (APicture.isNull())
        return;
    APainter.save();
    APainter.setRenderHint(QPainter::SmoothPixmapTransform, ASmooth);
    APainter.drawImage(QRectF(0, 0, AWidth, AHeight), APicture);
    APainter.restore();
}

// The picture layer's pixels; a shallow copy, which a later change on the GUI thread detaches.
class TImageDrawing final : public TLayerDrawing {
public:
    TImageDrawing(const QImage& APicture, bool ASmooth, float AWidth, float AHeight)
        : FPicture(APicture)
        , FSmooth(ASmooth)
        , FWidth(AWidth)
        , FHeight(AHeight)
    {
    }
    void Paint(QPainter& APainter) const override { paintPicture(APainter, FPicture, FSmooth, FWidth, FHeight); }

private:
    QImage FPicture;
    bool FSmooth;
    float FWidth, FHeight;
};

// ---- a stroke's picture, from its points, at a frame of AWidth x AHeight ----

// The size of the picture that lands on the painter's device; empty when nothing shows.
QSize pictureSize(const TKAVRI2DPathModel& AModel, float AWidth, float AHeight, const QPainter& APainter)
{
    const float pw = AModel.PathWidth(), ph = AModel.PathHeight();
    if (!(pw > 0) || !(ph > 0) || AWidth <= 0 || AHeight <= 0)
        return {};
    // The picture is made at the resolution it lands on the device.
    const QTransform dt = APainter.deviceTransform();
    const double sx = std::hypot(dt.m11(), dt.m12());
    const double sy = std::hypot(dt.m21(), dt.m22());
    double w = std::ceil(AWidth * sx), h = std::ceil(AHeight * sy);
    if (!(w >= 1) || !(h >= 1))
        return {};
    if (w * h > MaxPicturePixels) {
        const double f = std::sqrt(MaxPicturePixels / (w * h));
        w = std::max(1.0, std::floor(w * f));
        h = std::max(1.0, std::floor(h * f));
    }
    return {int(w), int(h)};
}

// A fresh picture of that size.
QImage makePicture(const TKAVRI2DPathModel& AModel, QSize ASize)
{
    QImage picture(ASize, QImage::Format_ARGB32_Premultiplied);
    picture.fill(0);
    QPainter p(&picture);
    AModel.Paint(p, ASize.width() / double(AModel.PathWidth()), ASize.height() / double(AModel.PathHeight()));
    return picture;
}

// Straight onto an upright painter, cut at the frame.
void paintUpright(const TKAVRI2DPathModel& AModel, float AWidth, float AHeight, QPainter& APainter)
{
    const QTransform wt = APainter.worldTransform();
    APainter.save();
    APainter.setWorldTransform(QTransform::fromTranslate(wt.dx(), wt.dy()));
    APainter.setClipRect(QRectF(0, 0, AWidth * wt.m11(), AHeight * wt.m22()), Qt::IntersectClip);
    AModel.Paint(APainter, AWidth * wt.m11() / AModel.PathWidth(), AHeight * wt.m22() / AModel.PathHeight());
    APainter.restore();
}

void paintStroke(const TKAVRI2DPathModel& AModel, float AWidth, float AHeight, QPainter& APainter)
{
    const QSize size = pictureSize(AModel, AWidth, AHeight, APainter);
    if (size.isEmpty())
        return;
    if (isUpright(APainter.worldTransform()))
        paintUpright(AModel, AWidth, AHeight, APainter);
    else
        paintPicture(APainter, makePicture(AModel, size), true, AWidth, AHeight);
}

// As paintStroke through a painter on the rows' picture with the transform AToPicture and the
// clip AClip: upright, the stroke goes straight onto the picture cut at its frame.
bool paintStrokeOnRows(const TKAVRI2DPathModel& AModel, float AWidth, float AHeight, const TPictureRows& ARows,
    const QRect& AClip, const QTransform& AToPicture)
{
    if (!AModel.PaintsOnRows() || !isUpright(AToPicture))
        return false;
    const float pw = AModel.PathWidth(), ph = AModel.PathHeight();
    const double w = std::ceil(AWidth * AToPicture.m11()), h = std::ceil(AHeight * AToPicture.m22());
    if (!(pw > 0) || !(ph > 0) || AWidth <= 0 || AHeight <= 0 || !(w >= 1) || !(h >= 1))
        return true; // nothing shows
    const QRectF frame(AToPicture.dx(), AToPicture.dy(), AWidth * AToPicture.m11(), AHeight * AToPicture.m22());
    const QRectF clip = QRectF(AClip) & frame;
    if (clip.isEmpty())
        return true;
    return AModel.PaintOnRows(ARows, clip, QPointF(AToPicture.dx(), AToPicture.dy()),
        AWidth * AToPicture.m11() / pw, AHeight * AToPicture.m22() / ph);
}

class TStrokeDrawing final : public TLayerDrawing {
public:
    TStrokeDrawing(std::shared_ptr<const TKAVRI2DPathModel> AModel, float AWidth, float AHeight)
        : FModel(std::move(AModel))
        , FWidth(AWidth)
        , FHeight(AHeight)
    {
    }
    void Paint(QPainter& APainter) const override { paintStroke(*FModel, FWidth, FHeight, APainter); }
    bool PaintOnRows(const TPictureRows& ARows, const QRect& AClip, const QTransform& AToPicture) const override
    {
        return paintStrokeOnRows(*FModel, FWidth, FHeight, ARows, AClip, AToPicture);
    }

private:
    std::shared_ptr<const TKAVRI2DPathModel> FModel;
    float FWidth, FHeight;
};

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

void TKAVRI2DLayer::childChanged(ui::Object&, bool AStacking)
{
    if (AStacking)
        repaint();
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
    // The turned frame itself, not the box around it: the touch eraser, which has no undo on the
    // board, must not take a picture touched beside it.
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
    paintPicture(APainter, FBitmap.image(), !FDisableInterpolation, width(), height());
}

std::shared_ptr<const TLayerDrawing> TKAVRI2DLayerImage::Drawing() const
{
    return std::make_shared<TImageDrawing>(FBitmap.isEmpty() ? QImage() : FBitmap.image(), !FDisableInterpolation, width(), height());
}

// ---- TKAVRI2DLayerPath ----

TKAVRI2DLayerPath::TKAVRI2DLayerPath(TPathKind AKind, TLayerType AType, ui::Object* AParent)
    : TKAVRI2DLayer(AType, AParent)
    , FModel(std::make_shared<TKAVRI2DPathModel>(AKind))
{
}

TKAVRI2DPathModel& TKAVRI2DLayerPath::model()
{
    // Only the GUI thread takes a share, so one share seen here is the layer's alone.
    if (FModel.use_count() > 1)
        FModel = std::make_shared<TKAVRI2DPathModel>(*FModel);
    return *FModel;
}

TKAVRI2DLayerPath::~TKAVRI2DLayerPath() { TStrokePictureCache::Instance().Forget(this); }

void TKAVRI2DLayerPath::PointsChanged()
{
    ++FVersion;
    repaint();
}

void TKAVRI2DLayerPath::SetDrawInfo(const TDrawInfo& AValue)
{
    model().SetDrawInfo(AValue);
    PointsChanged();
}

void TKAVRI2DLayerPath::SetDrawEvent(const TDrawEventArray& AValue)
{
    TLayerPlacement f;
    if (!model().SetDrawEvent(AValue, f))
        return;
    setSize(f.Width, f.Height);
    setPosition(f.X, f.Y);
    PointsChanged();
}

void TKAVRI2DLayerPath::ReplaceDrawEvent(const TDrawEventArray& AValue)
{
    model().ReplaceDrawEvent(AValue);
    PointsChanged();
}

void TKAVRI2DLayerPath::SetPathSize(float AWidth, float AHeight)
{
    model().SetPathSize(AWidth, AHeight);
    PointsChanged();
}

bool TKAVRI2DLayerPath::mayTouch(const TvgRect& ARect) const
{
    if (!FModel->PointsWithinFrame())
        return true;
    const TvgRect wide {ARect.Left - HitSlack, ARect.Top - HitSlack, ARect.Right + HitSlack, ARect.Bottom + HitSlack};
    return BoxTouches(wide, SceneBox());
}

bool TKAVRI2DLayerPath::IntersectRect(const TvgRect& ARect) const
{
    if (!mayTouch(ARect))
        return false;
    return FModel->IntersectRect(ARect, FModel->Mapping(FrameToScene(), width(), height()));
}

bool TKAVRI2DLayerPath::InEraser(TvgPoint, TvgPoint p2, float AWidth) const
{
    return InEraser(TKAVRI2DPathModel::EraserSquare(p2, AWidth));
}

bool TKAVRI2DLayerPath::InEraser(const TvgRect& ARect) const
{
    if (!mayTouch(ARect))
        return false;
    return FModel->InEraser(ARect, FModel->Mapping(FrameToScene(), width(), height()));
}

bool TKAVRI2DLayerPath::Eraser(TvgPoint, TvgPoint p2, float AWidth)
{
    return Eraser(TKAVRI2DPathModel::EraserSquare(p2, AWidth));
}

bool TKAVRI2DLayerPath::Eraser(const TvgRect& ARect)
{
    if (!mayTouch(ARect))
        return false;
    const TPathMapping map = FModel->Mapping(FrameToScene(), width(), height());
    if (!model().Eraser(ARect, map))
        return false; // no mark changed: the picture stands as it is
    PointsChanged();
    return true;
}

void TKAVRI2DLayerPath::PaintDirect(QPainter& APainter) const { paintStroke(*FModel, width(), height(), APainter); }

bool TKAVRI2DLayerPath::PaintOnRows(const TPictureRows& ARows, const QRect& AClip, const QTransform& AToPicture) const
{
    return paintStrokeOnRows(*FModel, width(), height(), ARows, AClip, AToPicture);
}

std::shared_ptr<const TLayerDrawing> TKAVRI2DLayerPath::Drawing() const
{
    return std::make_shared<TStrokeDrawing>(FModel, width(), height());
}

void TKAVRI2DLayerPath::paint(QPainter& APainter)
{
    const QSize size = pictureSize(*FModel, width(), height(), APainter);
    if (size.isEmpty())
        return;
    TStrokePictureCache& cache = TStrokePictureCache::Instance();
    if (const QImage* picture = cache.Find(this, size, FVersion)) {
        paintPicture(APainter, *picture, true, width(), height());
        return;
    }
    const bool upright = isUpright(APainter.worldTransform());
    // A picture pays only when the layer is shown again at the same size: the first paint after
    // a zoom or a change goes straight onto the target, so does one that would not be kept.
    const bool again = FLastPaintSize == size && FLastPaintVersion == FVersion;
    FLastPaintSize = size;
    FLastPaintVersion = FVersion;
    if (upright && (!again || !cache.WouldKeep(this, std::size_t(size.width()) * std::size_t(size.height()) * 4))) {
        paintUpright(*FModel, width(), height(), APainter);
        return;
    }
    const QImage picture = makePicture(*FModel, size);
    cache.Store(this, FVersion, picture);
    paintPicture(APainter, picture, true, width(), height());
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
