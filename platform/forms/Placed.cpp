/*
 * Sends the four geometry properties through one read and one write, each naming its edge by a
 * member pointer into the box. Before a read, the subclass may load the form and take in where its
 * window stands. A write does the same, stores the edge, then shows the box.
 */
#include "platform/forms/Placed.h"

namespace forms {

// Reading a property may load the form, as using it does in form code.
float Placed::read(float TwipsBox::*edge) const {
    // The hook is non-const and may update the box from the window, so the value returned is the
    // current one.
    const_cast<Placed*>(this)->beforeGeometryUse();
    return m_box.*edge;
}

void Placed::write(float TwipsBox::*edge, float value) {
    beforeGeometryUse();
    m_box.*edge = value;
    applyGeometry();
}

float Placed::left() const {
    return read(&TwipsBox::Left);
}
void Placed::setLeft(const float& v) {
    write(&TwipsBox::Left, v);
}
float Placed::top() const {
    return read(&TwipsBox::Top);
}
void Placed::setTop(const float& v) {
    write(&TwipsBox::Top, v);
}
float Placed::width() const {
    return read(&TwipsBox::Width);
}
void Placed::setWidth(const float& v) {
    write(&TwipsBox::Width, v);
}
float Placed::height() const {
    return read(&TwipsBox::Height);
}
void Placed::setHeight(const float& v) {
    write(&TwipsBox::Height, v);
}

}  // namespace forms
