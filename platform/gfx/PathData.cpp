/*
 * Parses SVG path text into a flat list of points and writes such a list back out as M, L, C and Z
 * text. Every curve kind (C, S, Q, T and A) becomes cubic segments of three CurveTo points. A
 * private scanner walks the text, skipping blanks and commas, and hands out command letters,
 * numbers and arc flags. setData drives it command by command, tracking the current point, the
 * sub-path start and the last control point that the smooth commands reflect. bounds, translate,
 * data and the painter-path builders all work on the same point list; the builders pair each run
 * of three CurveTo points into one cubic.
 */
#include "PathData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gfx {

namespace {

// Holds only a reference to the text, so the text must outlive the scanner. Every query skips
// separators first, so callers never handle blanks or commas.
class Scanner {
public:
    explicit Scanner(const QString& text)
        : m_text(text)
    {
    }

    void skipSeparators()
    {
        // Runs of commas count as separators too, so "1,,2" reads as the two numbers 1 and 2.
        while (m_pos < m_text.size() && (m_text[m_pos].isSpace() || m_text[m_pos] == u','))
            ++m_pos;
    }
    bool atEnd()
    {
        skipSeparators();
        return m_pos >= m_text.size();
    }
    bool atCommand()
    {
        skipSeparators();
        // Any letter except e or E counts as a command here; letters that name no command are
        // turned away later by setData.
        return m_pos < m_text.size() && m_text[m_pos].isLetter() && m_text[m_pos] != u'e' && m_text[m_pos] != u'E';
    }
    // Only valid right after atCommand returned true, since it reads without a bounds check.
    QChar takeCommand() { return m_text[m_pos++]; }
    bool atNumber()
    {
        skipSeparators();
        if (m_pos >= m_text.size())
            return false;
        const QChar c = m_text[m_pos];
        // Only the first character is checked, so a lone "." passes here; number then fails and
        // setData returns false.
        return c.isDigit() || c == u'-' || c == u'+' || c == u'.';
    }

    // An SVG number: sign, digits, one point, exponent. "0.5.5" is two numbers.
    bool number(double& out)
    {
        skipSeparators();
        // Kept so that a failed read rewinds and consumes nothing.
        const qsizetype start = m_pos;
        auto digits = [&] {
            const qsizetype from = m_pos;
            while (m_pos < m_text.size() && m_text[m_pos].isDigit())
                ++m_pos;
            return m_pos > from;
        };
        if (m_pos < m_text.size() && (m_text[m_pos] == u'-' || m_text[m_pos] == u'+'))
            ++m_pos;
        // For "0.5.5" this reads "0", the point and "5", then stops at the second point; the next
        // call reads ".5".
        bool any = digits();
        if (m_pos < m_text.size() && m_text[m_pos] == u'.') {
            ++m_pos;
            any = digits() || any;
        }
        // A lone sign or point, such as "-" or ".", has no digits and is not a number.
        if (!any) {
            m_pos = start;
            return false;
        }
        // "2e3" reads as 2000. In "1e" or "1e+" the exponent has no digits, so the position goes
        // back to the mark and the "e" is left unread.
        if (m_pos < m_text.size() && (m_text[m_pos] == u'e' || m_text[m_pos] == u'E')) {
            const qsizetype mark = m_pos++;
            if (m_pos < m_text.size() && (m_text[m_pos] == u'-' || m_text[m_pos] == u'+'))
                ++m_pos;
            if (!digits())
                m_pos = mark;
        }
        bool ok = false;
        out = m_text.mid(start, m_pos - start).toDouble(&ok);
        // Text too large for a finite double is rejected rather than returned as an infinity.
        return ok && std::isfinite(out);
    }

    // Arc flags may be written without separators ("a1 1 0 11 5 5").
    bool flag(bool& out)
    {
        skipSeparators();
        // Exactly one character is taken, so "a1 1 0 11 5 5" gives rx 1, ry 1, angle 0, both flags
        // set and the end point (5,5).
        if (m_pos < m_text.size() && (m_text[m_pos] == u'0' || m_text[m_pos] == u'1')) {
            out = m_text[m_pos++] == u'1';
            return true;
        }
        return false;
    }

private:
    const QString& m_text;
    qsizetype m_pos { 0 };
};

using Points = std::vector<PathData::Point>;

// Turns an SVG endpoint arc into centre form and appends it as cubic pieces of at most a quarter
// turn each. from is the current point and is not appended.
void arcToCurves(Points& out, QPointF from, double rx, double ry, double angleDeg, bool largeArc, bool sweep, QPointF to)
{
    // An arc whose ends coincide draws nothing and adds no points.
    if (from == to)
        return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx == 0 || ry == 0) {
        out.push_back({ PathData::Kind::LineTo, to });
        return;
    }
    const double phi = angleDeg * std::numbers::pi / 180.0;
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    // Half the chord, rotated by minus the ellipse angle into the ellipse's own axes.
    const double dx = (from.x() - to.x()) / 2, dy = (from.y() - to.y()) / 2;
    const double x1 = cosPhi * dx + sinPhi * dy;
    const double y1 = -sinPhi * dx + cosPhi * dy;
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    // lambda above 1 means the radii cannot span the two ends. Scaling by its root makes the
    // ellipse just reach them: rx = ry = 1 from (0,0) to (4,0) gives x1 = -2 and lambda = 4, so
    // the radii become 2 and the arc is a half circle.
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // max(0, ...) keeps rounding after the radius scaling from taking the root of a tiny negative
    // number.
    double coef = den == 0 ? 0 : std::sqrt(std::max(0.0, num / den));
    // Of the two possible centres, this sign picks the one that matches the large-arc and sweep
    // flags.
    if (largeArc == sweep)
        coef = -coef;
    const double cxp = coef * rx * y1 / ry;
    const double cyp = -coef * ry * x1 / rx;
    const double cx = cosPhi * cxp - sinPhi * cyp + (from.x() + to.x()) / 2;
    const double cy = sinPhi * cxp + cosPhi * cyp + (from.y() + to.y()) / 2;

    auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double theta = angle(1, 0, (x1 - cxp) / rx, (y1 - cyp) / ry);
    double delta = angle((x1 - cxp) / rx, (y1 - cyp) / ry, (-x1 - cxp) / rx, (-y1 - cyp) / ry);
    // The sweep is forced to run clockwise or anticlockwise as the sweep flag asks, adding or
    // removing a full turn.
    if (!sweep && delta > 0)
        delta -= 2 * std::numbers::pi;
    else if (sweep && delta < 0)
        delta += 2 * std::numbers::pi;

    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(delta) || !std::isfinite(rx) || !std::isfinite(ry)) {
        out.push_back({ PathData::Kind::LineTo, to }); // radii beyond what doubles can turn
        return;
    }
    // One piece per started quarter turn. The 1e-9 keeps a sweep of exactly pi at 2 pieces when
    // rounding nudges it just above two quarters.
    const int segments = std::max(1, int(std::ceil(std::fabs(delta) / (std::numbers::pi / 2) - 1e-9)));
    const double step = delta / segments;
    // Control-point distance for a cubic that follows a circular arc of angle step: for a quarter
    // turn, 4/3 · tan(pi/8) ≈ 0.552.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    auto onEllipse = [&](double ox, double oy) {
        return QPointF(cx + cosPhi * ox - sinPhi * oy, cy + sinPhi * ox + cosPhi * oy);
    };
    double t0 = theta;
    for (int i = 0; i < segments; ++i) {
        const double t1 = t0 + step;
        const double c0 = std::cos(t0), s0 = std::sin(t0), c1 = std::cos(t1), s1 = std::sin(t1);
        const QPointF p1 = onEllipse(rx * (c0 - k * s0), ry * (s0 + k * c0));
        const QPointF p2 = onEllipse(rx * (c1 + k * s1), ry * (s1 - k * c1));
        // The last piece ends exactly on `to`, so cos and sin rounding leaves no gap before the
        // next segment.
        const QPointF p3 = i == segments - 1 ? to : onEllipse(rx * c1, ry * s1);
        out.push_back({ PathData::Kind::CurveTo, p1 });
        out.push_back({ PathData::Kind::CurveTo, p2 });
        out.push_back({ PathData::Kind::CurveTo, p3 });
        t0 = t1;
    }
}

} // namespace

bool PathData::setData(const QString& text)
{
    // Cleared first, so after a syntax error only the points read before it remain.
    m_points.clear();
    Scanner in(text);
    QPointF current, start, lastControl;
    QChar lastCommand;
    // Lines leave lastControl alone; S and T check lastCommand before they use it.
    auto line = [&](QPointF p) {
        m_points.push_back({ Kind::LineTo, p });
        current = p;
    };
    // The second control point is kept so that a following S can reflect it.
    auto cubic = [&](QPointF c1, QPointF c2, QPointF p) {
        m_points.push_back({ Kind::CurveTo, c1 });
        m_points.push_back({ Kind::CurveTo, c2 });
        m_points.push_back({ Kind::CurveTo, p });
        lastControl = c2;
        current = p;
    };

    while (!in.atEnd()) {
        // Text that starts with anything but a letter, such as "10 20", fails here.
        if (!in.atCommand())
            return false;
        const QChar command = in.takeCommand();
        const bool relative = command.isLower();
        const QChar upper = command.toUpper();
        // A leading relative "m" is taken relative to (0,0), the initial current point.
        if (m_points.empty() && upper != u'M')
            return false; // a path starts with a move
        auto point = [&](QPointF& p) {
            double x, y;
            if (!in.number(x) || !in.number(y))
                return false;
            // current changes only after all points of a group are read, so every relative point
            // of a C refers to the segment's start.
            p = relative ? current + QPointF(x, y) : QPointF(x, y);
            return std::isfinite(p.x()) && std::isfinite(p.y()); // relative steps can run past any number
        };
        // Z takes no arguments. A number after it fails at the next atCommand check.
        if (upper == u'Z') {
            // Close carries the sub-path start, so translate moves it along with the other points.
            m_points.push_back({ Kind::Close, start });
            current = start;
            lastCommand = upper;
            continue;
        }
        if (!QStringLiteral("MLHVCSQTA").contains(upper))
            return false;
        // A command letter takes one or more argument groups.
        bool first = true;
        // A command repeats for each further argument group: "L 1 2 3 4" gives two lines.
        do {
            QPointF p, c1, c2;
            double v;
            switch (upper.unicode()) {
            case 'M':
                if (!point(p))
                    return false;
                if (first) {
                    m_points.push_back({ Kind::MoveTo, p });
                    current = start = p;
                } else {
                    line(p); // further pairs after a move are lines
                }
                break;
            case 'L':
                if (!point(p))
                    return false;
                line(p);
                break;
            case 'H':
                if (!in.number(v) || !std::isfinite(relative ? current.x() + v : v))
                    return false;
                line(QPointF(relative ? current.x() + v : v, current.y()));
                break;
            case 'V':
                if (!in.number(v) || !std::isfinite(relative ? current.y() + v : v))
                    return false;
                line(QPointF(current.x(), relative ? current.y() + v : v));
                break;
            case 'C':
                if (!point(c1) || !point(c2) || !point(p))
                    return false;
                cubic(c1, c2, p); // relative points all refer to the segment's start
                break;
            case 'S': {
                // The first control point mirrors the last one through the current point, only
                // after C or S. Current (10,0) with last control (8,2) gives (12,-2).
                const QPointF reflected = (lastCommand == u'C' || lastCommand == u'S') ? 2 * current - lastControl : current;
                if (!point(c2) || !point(p))
                    return false;
                cubic(reflected, c2, p);
                break;
            }
            case 'Q':
            case 'T': {
                QPointF q;
                if (upper == u'Q') {
                    if (!point(q) || !point(p))
                        return false;
                } else {
                    q = (lastCommand == u'Q' || lastCommand == u'T') ? 2 * current - lastControl : current;
                    if (!point(p))
                        return false;
                }
                const QPointF from = current;
                // Raises the quadratic to a cubic, with each control point two thirds of the way
                // towards q. From (0,0) with q (3,3) to (6,0), this gives controls (2,2) and
                // (4,2).
                cubic(from + 2.0 / 3.0 * (q - from), p + 2.0 / 3.0 * (q - p), p);
                // Overrides the c2 stored by cubic, so a following T reflects the quadratic
                // control point rather than a cubic one.
                lastControl = q;
                break;
            }
            case 'A': {
                double rx, ry, angle;
                bool large, sweep;
                if (!in.number(rx) || !in.number(ry) || !in.number(angle) || !in.flag(large) || !in.flag(sweep) || !point(p))
                    return false;
                arcToCurves(m_points, current, rx, ry, angle, large, sweep, p);
                // arcToCurves leaves current alone, so it is moved here.
                current = p;
                break;
            }
            }
            lastCommand = upper;
            first = false;
            // After a move, later pairs act as lines, so an S or T that follows starts from the
            // current point and not from an older control point.
            if (upper == u'M')
                lastCommand = u'L';
        } while (in.atNumber());
    }
    return true;
}

// Writes absolute commands with 17 significant digits, so the text reads back to the same doubles.
// Arcs and quadratics come back as C.
QString PathData::data() const
{
    QString out;
    auto num = [](double v) { return QString::number(v, 'g', 17); };
    for (size_t i = 0; i < m_points.size(); ++i) {
        const Point& p = m_points[i];
        if (!out.isEmpty())
            out += u' ';
        switch (p.kind) {
        case Kind::MoveTo:
            out += QStringLiteral("M ") + num(p.point.x()) + u',' + num(p.point.y());
            break;
        case Kind::LineTo:
            out += QStringLiteral("L ") + num(p.point.x()) + u',' + num(p.point.y());
            break;
        case Kind::CurveTo:
            // The same triple test as build, so the text and the painter path agree on which
            // points form a cubic.
            if (i + 2 < m_points.size() && m_points[i + 1].kind == Kind::CurveTo && m_points[i + 2].kind == Kind::CurveTo) {
                out += QStringLiteral("C ");
                for (int k = 0; k < 3; ++k)
                    out += (k ? QStringLiteral(" ") : QString()) + num(m_points[i + k].point.x()) + u',' + num(m_points[i + k].point.y());
                i += 2;
            } else {
                // A CurveTo with fewer than three in its run is written as a line.
                out += QStringLiteral("L ") + num(p.point.x()) + u',' + num(p.point.y());
            }
            break;
        case Kind::Close:
            out += u'Z';
            break;
        }
    }
    return out;
}

// Control points are included, so the box can be larger than the drawn curve. An empty path gives
// a zero rectangle at the origin.
QRectF PathData::bounds() const
{
    bool any = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const Point& p : m_points) {
        // Skipped because a Close only repeats a sub-path start already counted.
        if (p.kind == Kind::Close)
            continue;
        if (!any) {
            minX = maxX = p.point.x();
            minY = maxY = p.point.y();
            any = true;
            continue;
        }
        minX = std::min(minX, p.point.x());
        minY = std::min(minY, p.point.y());
        maxX = std::max(maxX, p.point.x());
        maxY = std::max(maxY, p.point.y());
    }
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

void PathData::translate(double dx, double dy)
{
    for (Point& p : m_points)
        p.point += QPointF(dx, dy);
}

namespace {

// Shared walk for both painter paths: map is applied to every point before it is added.
template <typename Map>
QPainterPath build(const std::vector<PathData::Point>& points, Map map)
{
    QPainterPath path;
    for (size_t i = 0; i < points.size(); ++i) {
        const PathData::Point& p = points[i];
        switch (p.kind) {
        case PathData::Kind::MoveTo:
            path.moveTo(map(p.point));
            break;
        case PathData::Kind::LineTo:
            path.lineTo(map(p.point));
            break;
        case PathData::Kind::CurveTo:
            if (i + 2 < points.size() && points[i + 1].kind == PathData::Kind::CurveTo && points[i + 2].kind == PathData::Kind::CurveTo) {
                path.cubicTo(map(p.point), map(points[i + 1].point), map(points[i + 2].point));
                i += 2;
            } else {
                path.lineTo(map(p.point)); // a curve cut short ends as a line
            }
            break;
        case PathData::Kind::Close:
            path.closeSubpath();
            break;
        }
    }
    return path;
}

} // namespace

QPainterPath PathData::toPainterPath() const
{
    // Points are used unchanged.
    return build(m_points, [](QPointF p) { return p; });
}

// Scales each axis on its own, so the aspect may change. Bounds (10,10,20,10) fitted into
// (0,0,100,100) give sx 5 and sy 10, so the point (20,15) lands on (50,50).
QPainterPath PathData::fittedInto(const QRectF& target) const
{
    const QRectF b = bounds();
    // A flat box, such as that of a vertical line, would divide by zero.
    if (m_points.empty() || b.width() <= 0 || b.height() <= 0)
        return {};
    const double sx = target.width() / b.width();
    const double sy = target.height() / b.height();
    return build(m_points, [&](QPointF p) {
        return QPointF(target.x() + (p.x() - b.x()) * sx, target.y() + (p.y() - b.y()) * sy);
    });
}

} // namespace gfx
