#include "platform/forms/Placed.h"

namespace forms {

// Reading a property may load the form, as using it does in form code.

float Placed::left() const {
    const_cast<Placed*>(this)->beforeGeometryUse();
    return m_box.Left;
}

void Placed::setLeft(const float& v) {
    beforeGeometryUse();
    m_box.Left = v;
    applyGeometry();
}

float Placed::top() const {
    const_cast<Placed*>(this)->beforeGeometryUse();
    return m_box.Top;
}

void Placed::setTop(const float& v) {
    beforeGeometryUse();
    m_box.Top = v;
    applyGeometry();
}

float Placed::width() const {
    const_cast<Placed*>(this)->beforeGeometryUse();
    return m_box.Width;
}

void Placed::setWidth(const float& v) {
    beforeGeometryUse();
    m_box.Width = v;
    applyGeometry();
}

float Placed::height() const {
    const_cast<Placed*>(this)->beforeGeometryUse();
    return m_box.Height;
}

void Placed::setHeight(const float& v) {
    beforeGeometryUse();
    m_box.Height = v;
    applyGeometry();
}

}  // namespace forms
