#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "XConnection.h"

// A person's hands through the XTEST extension: the pointer and button 1, and
// chords of keys named by keysym. What is pressed stays held until release(),
// so that a click or a key lasts as long as a person's would; the server sends
// the events to whatever window the pointer is over or the focus is on.
namespace careless {

using Keysym = std::uint32_t;

class SyntheticInput {
public:
    explicit SyntheticInput(XConnection& x);

    // False when the server lacks XTEST.
    bool available() const { return m_available; }

    void pressButtonAt(int rootX, int rootY);
    // Presses the keys in order (modifiers first); false, pressing nothing,
    // when the keyboard map has no key for one of them.
    bool pressKeys(const std::vector<Keysym>& keys);
    // Lets go of everything held, last pressed first.
    void release();
    bool holding() const { return !m_held.empty(); }

private:
    void fake(std::uint8_t type, std::uint8_t detail, std::int16_t x = 0, std::int16_t y = 0);

    XConnection& m_x;
    bool m_available{false};
    std::map<Keysym, xcb_keycode_t> m_keycodes;
    // Event type of the press and its button or keycode, in press order.
    std::vector<std::pair<std::uint8_t, std::uint8_t>> m_held;
};

}  // namespace careless
