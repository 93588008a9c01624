#pragma once

#include <QImage>
#include <QPainterPath>
#include <QTransform>
#include <functional>
#include <vector>

namespace pictures {

struct Rgb {
    float r{0};
    float g{0};
    float b{0};
};

Rgb rgb(int r, int g, int b);
Rgb mix(Rgb a, Rgb b, float t);
Rgb scale(Rgb a, float f);

// How much of each pixel a shape covers, 0 to 1.
using Coverage = std::vector<float>;

// A true-colour painting surface for the larger pictures. Shapes are
// rasterised without antialiasing on a finer grid and averaged down, and all
// blending is done here in plain arithmetic, so that the result does not
// depend on which SIMD path the machine's Qt happens to choose.
class Canvas {
public:
    Canvas(int width, int height, int supersample = 4);

    int width() const { return m_width; }
    int height() const { return m_height; }
    Rgb& at(int x, int y) { return m_pixels[index(x, y)]; }
    Rgb at(int x, int y) const { return m_pixels[index(x, y)]; }

    // Maps drawing coordinates to pixels for everything that follows: shapes
    // as well as the points handed to colour functions.
    void setTransform(const QTransform& transform);

    // Sets every pixel from a function of the pixel centre.
    void shade(const std::function<Rgb(float, float)>& colourAt);

    Coverage cover(const QPainterPath& path) const;
    // A line along the path, with round ends and joins.
    Coverage coverStroke(const QPainterPath& path, float width) const;
    Coverage coverWhere(const std::function<bool(float, float)>& inside) const;
    Coverage empty() const { return Coverage(m_pixels.size(), 0.0f); }

    void paint(const Coverage& coverage, Rgb colour, float opacity = 1.0f);
    void paint(const Coverage& coverage, const std::function<Rgb(float, float)>& colourAt,
               float opacity = 1.0f);
    // Adds light rather than covering: for glows and sparks.
    void add(const Coverage& coverage, Rgb colour);

    // Box blur repeated three times: close to a gaussian, for shadows and glows.
    Coverage blurred(const Coverage& coverage, int radius) const;

    QImage toImage() const;

private:
    QPointF drawingPoint(float x, float y) const { return m_inverse.map(QPointF(x, y)); }
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
               static_cast<std::size_t>(x);
    }

    int m_width;
    int m_height;
    int m_supersample;
    std::vector<Rgb> m_pixels;
    QTransform m_transform;
    QTransform m_inverse;
};

// Coverage arithmetic, pixel by pixel.
Coverage unite(const Coverage& a, const Coverage& b);
Coverage subtract(const Coverage& a, const Coverage& b);
Coverage intersect(const Coverage& a, const Coverage& b);

}  // namespace pictures
