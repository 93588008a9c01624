#pragma once

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "SyntheticInput.h"

// The seeded stream of things a careless user does. Each action is drawn
// whole, every field every time, from the seed alone: what the program shows
// meanwhile never changes which numbers come next, so a seed replays the same
// actions. Which window an action lands on is a fraction of the program's
// windows at that moment, resolved when it is carried out.
namespace careless {

enum class ActionKind { Click, Key, Close, Minimise, Resize, Activate };

// Where on a window a click goes, in the window's own coordinates.
enum class ClickSpot { Anywhere, Caption, CloseBox, ButtonRow };

enum class KeyChord { Enter, Escape, AltF4, AltY, Tab, Space, Letter };

struct Action {
    std::chrono::milliseconds delay{};  // after the previous action
    std::chrono::milliseconds hold{};   // how long the click or key stays down
    ActionKind kind{};
    double target{};  // [0, 1): which window, as a share of the candidates' list
    ClickSpot spot{};
    double across{};  // [0, 1): where inside the spot, horizontally
    double down{};    // [0, 1): and vertically
    KeyChord chord{};
    char letter{};
    bool asPager{};  // resize by _NET_MOVERESIZE_WINDOW rather than a configure request
    std::uint16_t width{};
    std::uint16_t height{};
};

class CarelessActions {
public:
    explicit CarelessActions(std::uint32_t seed) : m_random{seed} {}

    Action next();

private:
    // The standard distributions differ between libraries; the engine's
    // output does not, and these keep a seed's actions the same everywhere.
    double unit();
    std::uint32_t below(std::uint32_t bound);
    std::uint32_t between(std::uint32_t low, std::uint32_t high);
    // A row of a table of weighted choices, drawn by weight.
    template <typename Row, std::size_t N>
    const Row& weighted(const Row (&table)[N]);

    std::mt19937 m_random;
};

std::vector<Keysym> keysymsOf(const Action& action);
const char* nameOf(ActionKind kind);
const char* nameOf(ClickSpot spot);
std::string nameOf(const Action& keyAction);

// The spot's rectangle inside a window of this size; a point in it is picked
// by the action's across and down.
struct SpotPoint {
    int x;
    int y;
};
SpotPoint pointIn(const Action& click, int width, int height);

}  // namespace careless
