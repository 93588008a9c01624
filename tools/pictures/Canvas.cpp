/*
 * Implements a floating-point RGB canvas whose drawing comes in two steps. A cover function turns
 * a Qt path, a stroked path or a point predicate into a Coverage buffer with one value per pixel,
 * and paint or add then blends a colour into the pixels by that coverage. Coverage buffers can be
 * combined with unite, subtract and intersect, or softened with blurred, before painting. Each
 * call reads the transform stored at that moment, so setTransform must come first. Pixels stay
 * unclamped floats until toImage rounds them to 8-bit channels.
 */
#include "tools/pictures/Canvas.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

namespace pictures {

Rgb rgb(int r, int g, int b) {
    return {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)};
}

Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb scale(Rgb a, float f) {
    return {a.r * f, a.g * f, a.b * f};
}

// Pixels start at zero (black), and both transforms start as identity, so drawing coordinates
// equal pixel coordinates until setTransform.
Canvas::Canvas(int width, int height, int supersample)
    : m_width{width},
      m_height{height},
      m_supersample{supersample},
      m_pixels(static_cast<std::size_t>(width * height)) {}

// The inverse maps pixel positions back to drawing coordinates for colour functions and
// predicates.
void Canvas::setTransform(const QTransform& transform) {
    m_transform = transform;
    m_inverse = transform.inverted();
}

void Canvas::shade(const std::function<Rgb(float, float)>& colourAt) {
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            // Each pixel is sampled once, at its centre.
            const QPointF p =
                drawingPoint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            at(x, y) = colourAt(static_cast<float>(p.x()), static_cast<float>(p.y()));
        }
}

Coverage Canvas::cover(const QPainterPath& drawn) const {
    // The path is mapped into pixel space first, so the bounds and the mask are measured in
    // pixels.
    const QPainterPath path = m_transform.map(drawn);
    Coverage result = empty();
    // Grown by one pixel on each side to catch pixels that rounding cut off, then clipped to the
    // canvas; pixels outside keep coverage 0.
    const QRect bounds = path.boundingRect()
                             .toAlignedRect()
                             .adjusted(-1, -1, 1, 1)
                             .intersected(QRect(0, 0, m_width, m_height));
    if (bounds.isEmpty())
        return result;
    const int s = m_supersample;
    QImage mask(bounds.width() * s, bounds.height() * s, QImage::Format_RGB32);
    mask.fill(Qt::black);
    {
        QPainter painter(&mask);
        // Without antialiasing each subsample is fully in or out, so counting gives coverage that
        // does not depend on Qt's edge blending.
        painter.setRenderHint(QPainter::Antialiasing, false);
        // Scale then translate: a pixel-space point p lands at (p minus the bounds origin) times s
        // in the mask.
        painter.scale(s, s);
        painter.translate(-bounds.x(), -bounds.y());
        painter.fillPath(path, Qt::white);
    }
    // With s = 4, 10 of 16 subsamples hit gives 0.625.
    const float share = 1.0f / static_cast<float>(s * s);
    for (int y = 0; y < bounds.height(); ++y) {
        for (int x = 0; x < bounds.width(); ++x) {
            int hits = 0;
            for (int j = 0; j < s; ++j) {
                const auto* line = reinterpret_cast<const QRgb*>(mask.constScanLine(y * s + j));
                // The mask holds only black and white, so red above 127 tells whether a subsample
                // was filled.
                for (int i = 0; i < s; ++i) hits += qRed(line[x * s + i]) > 127 ? 1 : 0;
            }
            result[index(bounds.x() + x, bounds.y() + y)] = static_cast<float>(hits) * share;
        }
    }
    return result;
}

Coverage Canvas::coverStroke(const QPainterPath& path, float width) const {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return cover(stroker.createStroke(path));
}

Coverage Canvas::coverWhere(const std::function<bool(float, float)>& inside) const {
    Coverage result = empty();
    const int s = m_supersample;
    // Subsamples sit at the centres of an s by s grid of cells: for s = 4 the offsets are 0.125,
    // 0.375, 0.625 and 0.875.
    const float step = 1.0f / static_cast<float>(s);
    const float share = 1.0f / static_cast<float>(s * s);
    // Unlike cover, this has no bounding box: the predicate is called s*s times for every pixel of
    // the canvas.
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            int hits = 0;
            for (int j = 0; j < s; ++j)
                for (int i = 0; i < s; ++i) {
                    const QPointF p =
                        drawingPoint(static_cast<float>(x) + (static_cast<float>(i) + 0.5f) * step,
                                     static_cast<float>(y) + (static_cast<float>(j) + 0.5f) * step);
                    hits += inside(static_cast<float>(p.x()), static_cast<float>(p.y())) ? 1 : 0;
                }
            result[index(x, y)] = static_cast<float>(hits) * share;
        }
    }
    return result;
}

void Canvas::paint(const Coverage& coverage, Rgb colour, float opacity) {
    for (std::size_t i = 0; i < m_pixels.size(); ++i) {
        // Zero coverage leaves the pixel untouched; otherwise the mix is linear, so coverage 0.5
        // at opacity 1 moves the pixel halfway to the colour.
        const float a = coverage[i] * opacity;
        if (a > 0.0f)
            m_pixels[i] = mix(m_pixels[i], colour, a);
    }
}

void Canvas::paint(const Coverage& coverage, const std::function<Rgb(float, float)>& colourAt,
                   float opacity) {
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            const float a = coverage[index(x, y)] * opacity;
            // The colour function runs only for covered pixels, at the pixel centre in drawing
            // coordinates.
            if (a > 0.0f) {
                const QPointF p =
                    drawingPoint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                at(x, y) = mix(at(x, y),
                               colourAt(static_cast<float>(p.x()), static_cast<float>(p.y())), a);
            }
        }
    }
}

void Canvas::add(const Coverage& coverage, Rgb colour) {
    for (std::size_t i = 0; i < m_pixels.size(); ++i) {
        const float a = coverage[i];
        // Sums are not clamped here; toImage clamps, so overlapping glows saturate only in the
        // output.
        m_pixels[i].r += colour.r * a;
        m_pixels[i].g += colour.g * a;
        m_pixels[i].b += colour.b * a;
    }
}

Coverage Canvas::blurred(const Coverage& coverage, int radius) const {
    Coverage a = coverage;
    Coverage b = empty();
    // Each pass averages 2r+1 samples: radius 2 gives five neighbours a fifth each.
    const float norm = 1.0f / static_cast<float>(2 * radius + 1);
    auto pass = [&](const Coverage& from, Coverage& to, bool horizontal) {
        const int lines = horizontal ? m_height : m_width;
        const int length = horizontal ? m_width : m_height;
        for (int l = 0; l < lines; ++l) {
            for (int p = 0; p < length; ++p) {
                float sum = 0.0f;
                for (int k = -radius; k <= radius; ++k) {
                    // Clamping the index repeats the edge value, so coverage near the border does
                    // not fade towards zero.
                    const int q = std::clamp(p + k, 0, length - 1);
                    sum += horizontal ? from[index(q, l)] : from[index(l, q)];
                }
                (horizontal ? to[index(p, l)] : to[index(l, p)]) = sum * norm;
            }
        }
    };
    // The horizontal pass writes into b and the vertical pass writes back into a, so a holds the
    // result after three rounds; radius 0 returns a copy.
    for (int round = 0; round < 3; ++round) {
        pass(a, b, true);
        pass(b, a, false);
    }
    return a;
}

QImage Canvas::toImage() const {
    QImage image(m_width, m_height, QImage::Format_RGB32);
    // Rounds to nearest, then clamps: 255.6 becomes 255 and -3 becomes 0.
    auto channel = [](float v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); };
    for (int y = 0; y < m_height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < m_width; ++x) {
            const Rgb c = at(x, y);
            line[x] = qRgb(channel(c.r), channel(c.g), channel(c.b));
        }
    }
    return image;
}

// Per-pixel maximum; b is read at every index of a, so it must be at least as long.
Coverage unite(const Coverage& a, const Coverage& b) {
    Coverage r(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) r[i] = std::max(a[i], b[i]);
    return r;
}

Coverage subtract(const Coverage& a, const Coverage& b) {
    Coverage r(a.size());
    // The difference is clamped at zero where b covers more than a.
    for (std::size_t i = 0; i < a.size(); ++i) r[i] = std::max(0.0f, a[i] - b[i]);
    return r;
}

Coverage intersect(const Coverage& a, const Coverage& b) {
    Coverage r(a.size());
    // Per-pixel minimum keeps only what both shapes cover.
    for (std::size_t i = 0; i < a.size(); ++i) r[i] = std::min(a[i], b[i]);
    return r;
}

}  // namespace pictures
