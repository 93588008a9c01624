#pragma once

#include "platform/forms/Property.h"

namespace forms {

// Left, Top, Width and Height of a form or a control in single-precision
// twips, as the program set them: fractions are kept (a frame 8175 twips wide
// on a screen 12000 wide stands at Left 1912.5), and only the window they are
// shown on rounds them to whole pixels.
struct TwipsBox {
    float Left{0};
    float Top{0};
    float Width{0};
    float Height{0};
};

// What forms and controls share: the four geometry properties over a box.
class Placed {
    // Declared ahead of the properties that name them.
    float left() const;
    void setLeft(const float& v);
    float top() const;
    void setTop(const float& v);
    float width() const;
    void setWidth(const float& v);
    float height() const;
    void setHeight(const float& v);

public:
    Placed(const Placed&) = delete;
    Placed& operator=(const Placed&) = delete;
    virtual ~Placed() = default;

    Property<Placed, float, &Placed::left, &Placed::setLeft> Left{this};
    Property<Placed, float, &Placed::top, &Placed::setTop> Top{this};
    Property<Placed, float, &Placed::width, &Placed::setWidth> Width{this};
    Property<Placed, float, &Placed::height, &Placed::setHeight> Height{this};

protected:
    explicit Placed(TwipsBox box = {}) : m_box(box) {}

    TwipsBox& box() { return m_box; }
    const TwipsBox& box() const { return m_box; }

private:
    float read(float TwipsBox::*edge) const;
    void write(float TwipsBox::*edge, float value);
    // Before any use of a property: loads the form if it is not loaded, and
    // takes in where its window really stands if someone else moved it.
    virtual void beforeGeometryUse() = 0;
    // After a property was set: shows the box on the window, if there is one.
    virtual void applyGeometry() = 0;

    TwipsBox m_box;
};

}  // namespace forms
