#pragma once

#include <utility>

namespace forms {

// A run-time property that reads and writes through its owner, so that form code
// says `Frame1.Height = Frame1.Height + step` as its description does. Reading
// gives the stored type (single-precision twips stay floats), writing converts.
template <typename Owner, typename T, T (Owner::*Get)() const, void (Owner::*Set)(const T&)>
class Property {
public:
    explicit Property(Owner* owner) : m_owner(owner) {}
    Property(const Property&) = delete;

    T get() const { return (m_owner->*Get)(); }
    operator T() const { return get(); }
    T operator()() const { return get(); }

    Property& operator=(const T& value) {
        (m_owner->*Set)(value);
        return *this;
    }
    template <typename U>
    requires(!std::is_same_v<std::decay_t<U>, T> && std::is_convertible_v<U, T>) Property&
    operator=(U&& value) {
        (m_owner->*Set)(static_cast<T>(std::forward<U>(value)));
        return *this;
    }
    Property& operator=(const Property& other) { return *this = other.get(); }

    // Compares the value with anything its type compares with ("go", 0.5f...).
    template <typename U>
    friend bool operator==(const Property& p, const U& v) requires requires(const T& t) {
        t == v;
    }
    { return p.get() == v; }
    template <typename U>
    friend bool operator!=(const Property& p, const U& v) requires requires(const T& t) {
        t == v;
    }
    { return !(p.get() == v); }

private:
    Owner* m_owner;
};

}  // namespace forms
