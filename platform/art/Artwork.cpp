#include "platform/art/Artwork.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QVector>
#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

// The resources live in a static library: nothing would pull them in without this call.
static void initArtResources()
{
    Q_INIT_RESOURCE(art);
}

namespace art {
namespace {

enum class Kind { Fill, Icon, Button, Invalid };

struct Entry {
    QString name;
    QSize size;
    Kind kind = Kind::Invalid;
    bool oneState = false; // a picture that is one fixed state of a button
    State state = State::Normal;
    QString picture;
    QString background;
};

struct Manifest {
    QVector<Entry> entries;
    QHash<QString, qsizetype> byName; // lower-case name -> index
};

Entry parseLine(const QStringList& f)
{
    Entry e;
    e.name = f.value(0);
    const QStringList wh = f.value(1).split(QLatin1Char('x'));
    if (wh.size() == 2)
        e.size = QSize(wh[0].toInt(), wh[1].toInt());
    e.picture = f.value(3);
    e.background = f.value(4);
    const QString kind = f.value(2);
    if (kind == QLatin1String("fill"))
        e.kind = Kind::Fill;
    else if (kind == QLatin1String("icon"))
        e.kind = Kind::Icon;
    else if (kind == QLatin1String("state"))
        e.kind = Kind::Button;
    else if (kind == QLatin1String("normal") || kind == QLatin1String("hot") || kind == QLatin1String("down")) {
        e.kind = Kind::Button;
        e.oneState = true;
        e.state = kind == QLatin1String("hot") ? State::Hot : kind == QLatin1String("down") ? State::Down : State::Normal;
    }
    // A line that does not make sense stays listed but renders as nothing, so a check notices it.
    if (!e.size.isValid() || e.size.isEmpty() || e.picture.isEmpty() || (e.kind == Kind::Button && e.background.isEmpty()))
        e.kind = Kind::Invalid;
    return e;
}

const Manifest& manifest()
{
    static const Manifest m = [] {
        initArtResources();
        Manifest out;
        QFile file(QStringLiteral(":/art/manifest.txt"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return out;
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (const QString& raw : lines) {
            const QString line = raw.trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            Entry e = parseLine(line.split(blanks));
            out.byName.insert(e.name.toLower(), out.entries.size());
            out.entries.push_back(std::move(e));
        }
        return out;
    }();
    return m;
}

const Entry* find(const QString& name)
{
    const Manifest& m = manifest();
    const auto it = m.byName.constFind(name.toLower());
    return it == m.byName.constEnd() ? nullptr : &m.entries[*it];
}

QRectF fitted(QSizeF picture, const QRectF& box)
{
    if (picture.isEmpty())
        return box;
    picture.scale(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.center().x() - picture.width() / 2, box.center().y() - picture.height() / 2, picture.width(), picture.height());
}

// Each source is parsed once: the buttons share a few backgrounds, and every button's three
// states used to parse them again. Pictures may be drawn off the GUI thread, so the parsed
// sources are used one caller at a time.
struct Sources {
    std::mutex lock;
    std::unordered_map<QString, std::unique_ptr<QSvgRenderer>> parsed;
};

Sources& sources()
{
    static Sources s;
    return s;
}

bool paintSvg(QPainter& p, const QString& file, const QRectF& box, bool keepAspect)
{
    Sources& s = sources();
    std::lock_guard guard(s.lock);
    std::unique_ptr<QSvgRenderer>& svg = s.parsed[file];
    if (!svg)
        svg = std::make_unique<QSvgRenderer>(QStringLiteral(":/art/") + file);
    if (!svg->isValid())
        return false;
    svg->render(&p, keepAspect ? fitted(svg->viewBoxF().size(), box) : box);
    return true;
}

const char* stateSuffix(State s)
{
    switch (s) {
    case State::Hot: return "_hot.svg";
    case State::Down: return "_down.svg";
    case State::Normal: break;
    }
    return "_normal.svg";
}

QImage draw(const Entry& e, QSize size, State state)
{
    if (e.kind == Kind::Invalid)
        return {};
    if (size.isEmpty())
        size = e.size;
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF whole(QPointF(0, 0), QSizeF(size));
    bool ok = true;
    switch (e.kind) {
    case Kind::Fill:
        ok = paintSvg(p, e.picture, whole, false);
        break;
    case Kind::Icon:
        ok = paintSvg(p, e.picture, whole, true);
        break;
    case Kind::Button: {
        ok = paintSvg(p, e.background + QLatin1String(stateSuffix(state)), whole, false);
        // The glyph keeps clear of the rounded face, on whole pixels so that its strokes stay sharp;
        // a pressed button shows it one pixel lower right.
        const int inset = qRound(0.15 * std::min(size.width(), size.height()));
        QRectF glyph(inset, inset, size.width() - 2 * inset, size.height() - 2 * inset);
        if (state == State::Down)
            glyph.translate(1, 1);
        ok = ok && paintSvg(p, e.picture, glyph, true);
        break;
    }
    case Kind::Invalid:
        break;
    }
    p.end();
    return ok ? img : QImage();
}

} // namespace

QImage render(const QString& name, QSize size)
{
    const Entry* e = find(name);
    return e ? draw(*e, size, e->state) : QImage();
}

QImage renderState(const QString& name, QSize size, State state)
{
    const Entry* e = find(name);
    if (!e)
        return {};
    return draw(*e, size, e->oneState ? e->state : state);
}

QSize naturalSize(const QString& name)
{
    const Entry* e = find(name);
    return e ? e->size : QSize();
}

bool hasStates(const QString& name)
{
    const Entry* e = find(name);
    return e && e->kind == Kind::Button && !e->oneState;
}

void initResources()
{
    manifest();
}

QStringList names()
{
    QStringList out;
    for (const Entry& e : manifest().entries)
        out << e.name;
    return out;
}

}
