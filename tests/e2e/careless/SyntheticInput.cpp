/*
 * Injects pointer and key input through XTEST. The constructor checks for the extension and builds
 * a keysym to keycode map once; each press is recorded in m_held, and release() sends the matching
 * releases in reverse order.
 */
#include "SyntheticInput.h"

#include <xcb/xtest.h>

namespace careless {

SyntheticInput::SyntheticInput(XConnection& x) : m_x{x} {
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(x.get(), &xcb_test_id);
    m_available = xtest != nullptr && xtest->present;

    // The keysym of every keycode, first match wins: the unshifted column
    // comes first, which is the one a bare key press gives.
    const xcb_setup_t* setup = xcb_get_setup(x.get());
    // With keycodes 8 to 255 this is 248, which fits the uint8 count the request takes.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const auto map = owned(xcb_get_keyboard_mapping_reply(
        x.get(),
        xcb_get_keyboard_mapping(x.get(), setup->min_keycode, static_cast<std::uint8_t>(count)),
        nullptr));
    if (!map) {
        m_available = false;
        return;
    }
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    const int perCode = map->keysyms_per_keycode;
    // Columns form the outer loop and emplace keeps the first entry, so a keysym that is in column
    // 0 of one keycode and column 1 of a lower one maps to the column 0 keycode.
    for (int column = 0; column < perCode; ++column) {
        for (int code = 0; code < count; ++code) {
            const Keysym sym = syms[code * perCode + column];
            if (sym != 0) {
                m_keycodes.emplace(sym, static_cast<xcb_keycode_t>(setup->min_keycode + code));
            }
        }
    }
}

void SyntheticInput::fake(std::uint8_t type, std::uint8_t detail, std::int16_t x, std::int16_t y) {
    xcb_test_fake_input(m_x.get(), type, detail, XCB_CURRENT_TIME, m_x.root(), x, y, XCB_NONE);
}

void SyntheticInput::pressButtonAt(int rootX, int rootY) {
    // The pointer moves first so the press lands at that point.
    fake(XCB_MOTION_NOTIFY, 0, static_cast<std::int16_t>(rootX), static_cast<std::int16_t>(rootY));
    fake(XCB_BUTTON_PRESS, 1);
    m_held.emplace_back(XCB_BUTTON_PRESS, 1);
    xcb_flush(m_x.get());
}

bool SyntheticInput::pressKeys(const std::vector<Keysym>& keys) {
    std::vector<xcb_keycode_t> codes;
    // Every keysym is looked up before anything is pressed, so a missing key leaves nothing held.
    for (const Keysym key : keys) {
        const auto found = m_keycodes.find(key);
        if (found == m_keycodes.end()) {
            return false;
        }
        codes.push_back(found->second);
    }
    for (const xcb_keycode_t code : codes) {
        fake(XCB_KEY_PRESS, code);
        m_held.emplace_back(XCB_KEY_PRESS, code);
    }
    xcb_flush(m_x.get());
    return true;
}

void SyntheticInput::release() {
    for (auto it = m_held.rbegin(); it != m_held.rend(); ++it) {
        // Each release event type follows its press in the core protocol.
        fake(static_cast<std::uint8_t>(it->first + 1), it->second);
    }
    m_held.clear();
    xcb_flush(m_x.get());
}

}  // namespace careless
