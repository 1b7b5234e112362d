/*
 * Builds that scene once, in the constructor, and then serves colour probes. stillAt says which
 * quarter colour a canvas point should show, at grabs the rendered pixel there, and near compares
 * the two within a tolerance. The canvas is created with the harness's root as its parent.
 */
#pragma once
// A board for the curtain and spotlight tests: a canvas in a form's scene, with a still of four
// coloured quarters as its background and a few strokes over it.
#include "draw/u_KAVRI2DDrawCanvas.h"
#include "draw/u_KAVRI2DDrawLayer.h"
#include "platform/ui/SceneHarness.h"

#include <QDir>
#include <QPainter>
#include <QString>

#include <cstdlib>
#include <memory>

struct BoardWithStill : SceneHarness {
    explicit BoardWithStill(int w = 1280, int h = 800)
        : SceneHarness(w, h)
    {
        canvas = new TKAVRI2DDrawCanvas(&root(), w, h);
        QImage still(w, h, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&still);
        // The right and lower quarters take w - w / 2 and h - h / 2, so odd sizes still cover
        // every pixel: a width of 1281 splits into 640 and 641.
        p.fillRect(0, 0, w / 2, h / 2, Red);
        p.fillRect(w / 2, 0, w - w / 2, h / 2, Green);
        p.fillRect(0, h / 2, w / 2, h - h / 2, Blue);
        p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, Yellow);
        p.end();
        const gfx::Bitmap B(still);
        canvas->SetBackgroundBitmap(&B);
        TDrawInfo info;
        info.DrawTool = dtPen;
        info.StrokeColor = info.FillColor = 0xFF000000;
        info.StrokeThickness = 6;
        info.StrokeStyle = info.FillStyle = vgBrushSolid;
        // Adds three zigzag strokes of 21 points each, with x running from 60 to 460 in steps of
        // 20. The rows start at y 100, 160 and 220, and every other point sits 12 lower.
        for (int s = 0; s < 3; ++s) {
            TDrawEventArray data;
            for (int i = 0; i <= 20; ++i) {
                TDrawEvent e;
                e.Position = {float(60 + i * 20), float(100 + s * 60 + (i % 2) * 12)};
                // A pressure of -1 is used for every point.
                e.Pressure = -1;
                data.push_back(e);
            }
            canvas->AddPenLayer(info, data);
        }
    }
    // The still's colour at a point of the canvas.
    QColor stillAt(QPointF p) const
    {
        // Splitting at half the canvas size with >= matches the quarters painted above, so a point
        // exactly on a middle line counts as right or low.
        const bool right = p.x() >= canvas->width() / 2, low = p.y() >= canvas->height() / 2;
        return low ? (right ? Yellow : Blue) : (right ? Green : Red);
    }
    // Grabs the whole scene on every call, so each probe sees what is drawn at that moment.
    QColor at(QPointF p) const { return scene->grab().pixelColor(p.toPoint()); }
    void save(const QString& name) const
    {
        // Pictures go to VORNVIEW_BINARY_DIR when it is set, otherwise to the system temporary
        // folder.
        const QString dir = qEnvironmentVariable("VORNVIEW_BINARY_DIR", QDir::tempPath());
        scene->grab().save(dir + QLatin1Char('/') + name);
    }

    static inline const QColor Red {200, 30, 30};
    static inline const QColor Green {30, 200, 30};
    static inline const QColor Blue {30, 30, 200};
    static inline const QColor Yellow {230, 230, 30};
    TKAVRI2DDrawCanvas* canvas = nullptr;
};

inline bool near(const QColor& a, const QColor& b, int tolerance = 6)
{
    // Alpha is ignored, and each of red, green and blue may differ by up to the tolerance,
    // inclusive.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}
