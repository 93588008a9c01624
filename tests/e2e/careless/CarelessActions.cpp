/*
 * Turns a seeded Mersenne Twister into careless actions and answers questions about them. next
 * draws every field of an action through unit, below, between and weighted. The tables give each
 * choice a weight and a name, and keysymsOf and the nameOf overloads look rows up again with
 * rowOf. pointIn maps an action's spot and fractions onto a window of a given size.
 */
#include "CarelessActions.h"

#include <algorithm>
#include <iterator>

namespace careless {

namespace {

constexpr Keysym kReturn = 0xff0d;
constexpr Keysym kEscape = 0xff1b;
constexpr Keysym kTab = 0xff09;
constexpr Keysym kF4 = 0xffc1;
constexpr Keysym kAltL = 0xffe9;
constexpr Keysym kSpace = 0x20;

// How often each thing happens: mostly clicks and keys, as a person's hands
// do, with the window manager's requests among them.
struct KindRow {
    ActionKind kind;
    std::uint32_t weight;
    const char* name;
};
// The weights sum to 100, so each is a percentage: a draw of 40 passes click's 34 and lands on key
// with 6 left over.
constexpr KindRow kKinds[] = {
    {ActionKind::Click, 34, "click"},  {ActionKind::Key, 30, "key"},
    {ActionKind::Close, 10, "close"},  {ActionKind::Minimise, 8, "minimise"},
    {ActionKind::Resize, 8, "resize"}, {ActionKind::Activate, 10, "activate"},
};

struct SpotRow {
    ClickSpot spot;
    std::uint32_t weight;
    const char* name;
};
constexpr SpotRow kSpots[] = {
    {ClickSpot::Anywhere, 40, "anywhere"},
    {ClickSpot::Caption, 20, "caption"},
    {ClickSpot::CloseBox, 20, "close-box"},
    {ClickSpot::ButtonRow, 20, "button-row"},
};

// A chord's keys, modifier first; a letter's key is the action's letter.
struct ChordRow {
    KeyChord chord;
    std::uint32_t weight;
    const char* name;
    Keysym keys[2];
};
// Unused key slots stay zero, and keysymsOf skips them; the Letter row has no name and no keys
// because both come from the action's letter.
constexpr ChordRow kChords[] = {
    {KeyChord::Enter, 18, "Enter", {kReturn}},
    {KeyChord::Escape, 15, "Escape", {kEscape}},
    {KeyChord::AltF4, 15, "Alt+F4", {kAltL, kF4}},
    {KeyChord::AltY, 15, "Alt+Y", {kAltL, 'y'}},
    {KeyChord::Tab, 12, "Tab", {kTab}},
    {KeyChord::Space, 10, "space", {kSpace}},
    {KeyChord::Letter, 15, nullptr, {}},
};

// Expects value to occur in table, which holds here because every enumerator of these three enums
// has a row.
template <typename Row, std::size_t N, typename Key>
const Row& rowOf(const Row (&table)[N], Key Row::*field, Key value) {
    return *std::find_if(std::begin(table), std::end(table),
                         [&](const Row& row) { return row.*field == value; });
}

}  // namespace

// The engine yields 0 to 2^32 - 1, so dividing by 2^32 gives a value in [0, 1) that is never 1.
double CarelessActions::unit() {
    return static_cast<double>(m_random()) / 4294967296.0;
}

std::uint32_t CarelessActions::below(std::uint32_t bound) {
    return static_cast<std::uint32_t>(unit() * bound);
}

// Inclusive at both ends: between(50, 700) draws below(651), which gives 50 to 700.
std::uint32_t CarelessActions::between(std::uint32_t low, std::uint32_t high) {
    return low + below(high - low + 1);
}

template <typename Row, std::size_t N>
const Row& CarelessActions::weighted(const Row (&table)[N]) {
    std::uint32_t total = 0;
    for (const Row& row : table) {
        total += row.weight;
    }
    // Subtracting each weight in turn until the pick falls inside a row gives each row a share
    // equal to its weight; the last return is reached only when the weights sum to zero.
    std::uint32_t pick = below(total);
    for (const Row& row : table) {
        if (pick < row.weight) {
            return row;
        }
        pick -= row.weight;
    }
    return table[N - 1];
}

// Every field is drawn even when the kind ignores it, and always in this order, so every action
// consumes the same numbers and later actions do not depend on which kinds came before; reordering
// these draws changes what every seed replays.
Action CarelessActions::next() {
    Action action;
    action.delay = std::chrono::milliseconds{between(50, 700)};
    // Held shorter than the shortest delay, so one action never overlaps the next.
    action.hold = std::chrono::milliseconds{between(15, 45)};
    action.kind = weighted(kKinds).kind;
    action.target = unit();
    action.spot = weighted(kSpots).spot;
    action.across = unit();
    action.down = unit();
    action.chord = weighted(kChords).chord;
    action.letter = static_cast<char>('a' + below(26));
    action.asPager = below(2) == 1;
    action.width = static_cast<std::uint16_t>(between(40, 1000));
    action.height = static_cast<std::uint16_t>(between(30, 760));
    return action;
}

std::vector<Keysym> keysymsOf(const Action& action) {
    if (action.chord == KeyChord::Letter) {
        // Lowercase ASCII letters have the same codes as their X keysyms.
        return {Keysym(static_cast<unsigned char>(action.letter))};
    }
    const ChordRow& row = rowOf(kChords, &ChordRow::chord, action.chord);
    std::vector<Keysym> keys;
    for (const Keysym key : row.keys) {
        if (key != 0) {
            keys.push_back(key);
        }
    }
    return keys;
}

const char* nameOf(ActionKind kind) {
    return rowOf(kKinds, &KindRow::kind, kind).name;
}

const char* nameOf(ClickSpot spot) {
    return rowOf(kSpots, &SpotRow::spot, spot).name;
}

std::string nameOf(const Action& keyAction) {
    // The Letter row's name is null, so a letter is named by itself.
    if (keyAction.chord == KeyChord::Letter) {
        return std::string(1, keyAction.letter);
    }
    return rowOf(kChords, &ChordRow::chord, keyAction.chord).name;
}

// The classic frame is drawn inside our windows: a caption bar about 18
// pixels high under a 3-4 pixel border, the close box at its right end
// (16 x 14, or 13 x 11 on a tool window), the dialog buttons near the bottom.
SpotPoint pointIn(const Action& click, int width, int height) {
    int left = 0;
    int top = 0;
    int right = width;
    int bottom = height;
    switch (click.spot) {
        case ClickSpot::Anywhere:
            break;
        case ClickSpot::Caption:
            top = 4;
            bottom = 20;
            break;
        case ClickSpot::CloseBox:
            left = width - 17;
            right = width - 6;
            top = 6;
            bottom = 15;
            break;
        case ClickSpot::ButtonRow:
            top = height - 45;
            bottom = height - 6;
            break;
    }
    // These clamps keep the rectangle inside the window and at least one pixel wide and high: on a
    // 10-pixel-high window the button row's top of -35 becomes 0 while its bottom of 4 stays, and
    // a zero-width window always gives x 0.
    left = std::clamp(left, 0, std::max(width - 1, 0));
    top = std::clamp(top, 0, std::max(height - 1, 0));
    right = std::clamp(right, left + 1, std::max(width, left + 1));
    bottom = std::clamp(bottom, top + 1, std::max(height, top + 1));
    // For a 100 x 60 window, CloseBox spans x 83 to 94 and y 6 to 15, so an across and down of 0.5
    // give 83 + 5 = 88 and 6 + 4 = 10.
    return {left + static_cast<int>(click.across * (right - left)),
            top + static_cast<int>(click.down * (bottom - top))};
}

}  // namespace careless
