/*
 * Runs the careless session and judges it. run keeps one loop that samples the program's windows
 * every 100 ms, carries out the seeded actions for 25 s, then presses an ending key every 300 ms,
 * and kills the program if it has not ended 45 s after the random part. At most one click or key
 * is held at a time: act and pressKeyToEnd set m_releaseAt, the loop clears it on release, and no
 * press starts while it is set. At the end, the exit status, the longest stretch with no window
 * shown and any trouble decide between a pass and a failure printed with a replay line.
 */
#include "CarelessUser.h"

#include <poll.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace careless {

namespace {

using namespace std::chrono_literals;

constexpr auto kRandomPart = 25s;
constexpr auto kExitAllowance = 45s;
constexpr auto kKeyEvery = 300ms;
constexpr auto kKeyHold = 40ms;
constexpr auto kSampleEvery = 100ms;
constexpr auto kLongestUnmapped = 3s;
constexpr std::size_t kLogTail = 40;

}  // namespace

// Logs each change the window list reports, then tells the unmapped timer whether any window is
// viewable at this moment.
void CarelessUser::sampleWindows(Clock::time_point now) {
    for (const std::string& note : m_windows.sample()) {
        m_log.add(now, format("window %s", note.c_str()));
    }
    m_unmapped.sample(now, m_windows.anyViewable());
}

// Clicks need a window on screen, so shownOnly leaves out minimised ones, while other actions may
// also land on an iconic window. Because target lies in [0, 1), the index is always below the
// count: 0.6 of three candidates picks the second.
const ProgramWindow* CarelessUser::pick(const Action& action, bool shownOnly) const {
    std::vector<const ProgramWindow*> candidates;
    for (const ProgramWindow& window : m_windows.windows()) {
        if (window.viewable || (!shownOnly && window.iconic)) {
            candidates.push_back(&window);
        }
    }
    if (candidates.empty()) {
        return nullptr;
    }
    return candidates[static_cast<std::size_t>(action.target * candidates.size())];
}

// Names the focus by the title of the program's window that holds it, or by its id when it is not
// one of ours.
std::string CarelessUser::focusNote() {
    const auto focus =
        owned(xcb_get_input_focus_reply(m_x.get(), xcb_get_input_focus(m_x.get()), nullptr));
    if (!focus) {
        return "focus ?";
    }
    for (const ProgramWindow& window : m_windows.windows()) {
        if (window.id == focus->focus) {
            return format("focus on \"%s\"", window.title.c_str());
        }
    }
    return format("focus on 0x%x, not ours", focus->focus);
}

void CarelessUser::act(const Action& action, Clock::time_point now) {
    ++m_actionCount;
    std::string line = nameOf(action.kind);
    // A key goes to whatever has the focus, so it needs no target window; a release is scheduled
    // only when the press actually happened.
    if (action.kind == ActionKind::Key) {
        line += format(" %s (%s)", nameOf(action).c_str(), focusNote().c_str());
        if (m_input.pressKeys(keysymsOf(action))) {
            m_releaseAt = now + action.hold;
        } else {
            line += ": no such key on this keyboard";
        }
        m_log.add(now, line);
        return;
    }
    const ProgramWindow* target = pick(action, action.kind == ActionKind::Click);
    if (target == nullptr) {
        m_log.add(now, line.append(": no window to act on"));
        return;
    }
    line += format(" 0x%x \"%s\"", target->id, target->title.c_str());
    switch (action.kind) {
        case ActionKind::Click: {
            // The window may have gone since the last sample, so its placement is asked for again;
            // the click lands in root coordinates, at the window's position plus the point inside
            // it.
            const auto place = m_windows.placementOf(target->id);
            if (!place) {
                line += ": gone";
                break;
            }
            const SpotPoint point = pointIn(action, place->width, place->height);
            m_input.pressButtonAt(place->x + point.x, place->y + point.y);
            m_releaseAt = now + action.hold;
            line += format(" %s at %d,%d of %dx%d", nameOf(action.spot), point.x, point.y,
                           place->width, place->height);
            break;
        }
        // These are requests only, with nothing held down, so they leave m_releaseAt unset.
        case ActionKind::Close:
            m_requests.close(target->id);
            break;
        case ActionKind::Minimise:
            m_requests.minimise(target->id);
            break;
        case ActionKind::Resize:
            if (action.asPager) {
                m_requests.moveResize(target->id, action.width, action.height);
            } else {
                m_requests.configureSize(target->id, action.width, action.height);
            }
            line += format(" by %s to %ux%u",
                           action.asPager ? "_NET_MOVERESIZE_WINDOW" : "configure request",
                           unsigned{action.width}, unsigned{action.height});
            break;
        case ActionKind::Activate:
            m_requests.activate(target->id);
            break;
        case ActionKind::Key:
            break;
    }
    m_log.add(now, line);
}

// After the random part the user wants out and presses keys, as the black
// screen and the closing page ask; space and a letter by turns. Only a key
// that finds the focus somewhere new is logged, so that a program that never
// ends does not push the random part out of the log's tail.
void CarelessUser::pressKeyToEnd(Clock::time_point now) {
    // The first ending key is space and then k, by turns; the logged number is taken after the
    // increment, so the first key is logged as key 1.
    const bool space = m_endingKeys++ % 2 == 0;
    m_input.pressKeys({space ? Keysym{0x20} : Keysym{'k'}});
    m_releaseAt = now + kKeyHold;
    std::string focus = focusNote();
    if (focus != m_endingFocus) {
        m_log.add(now, format("ending key %d, %s (%s)", m_endingKeys, space ? "space" : "k",
                              focus.c_str()));
        m_endingFocus = std::move(focus);
    }
}

bool CarelessUser::run(std::uint32_t seed) {
    const auto randomEnd = m_start + kRandomPart;
    const auto deadline = randomEnd + kExitAllowance;
    Action action = m_actions.next();
    auto nextAction = m_start + action.delay;
    auto nextSample = m_start;
    // Ending keys start when the random part ends; until then a due action takes the first branch
    // of the else-if below.
    auto nextKey = randomEnd;
    std::optional<int> status;
    std::string trouble;
    Clock::time_point end;

    for (;;) {
        auto now = Clock::now();
        // The end is checked before the deadline, so a program that ends just as time runs out
        // still counts as having ended.
        if ((status = m_program.ended())) {
            end = now;
            break;
        }
        if (now >= deadline) {
            m_program.kill();
            end = now;
            trouble = format("did not exit within %lld s after the random part",
                             static_cast<long long>(kExitAllowance.count()));
            break;
        }
        if (now >= nextSample) {
            sampleWindows(now);
            // If sampling fell behind, the next sample is due at once, not once for each missed
            // 100 ms step.
            nextSample = std::max(nextSample + kSampleEvery, now);
        }
        if (m_releaseAt && now >= *m_releaseAt) {
            m_input.release();
            m_releaseAt.reset();
        }
        // nextAction advances from its last scheduled time, not from now, so an action held back
        // by a release runs late without shifting those after it; an action whose time falls past
        // the random part never runs, and the ending keys take over.
        if (now >= nextAction && nextAction < randomEnd && !m_releaseAt) {
            act(action, now);
            action = m_actions.next();
            nextAction += action.delay;
        } else if (now >= nextKey && !m_releaseAt) {
            pressKeyToEnd(now);
            nextKey += kKeyEvery;
        }

        // While a click or key is held, the next press waits for its release.
        const auto nextPress = nextAction < randomEnd ? nextAction : nextKey;
        // While a press is held, the loop wakes for its release instead of for the next press.
        const auto wake = std::min({nextSample, deadline, m_releaseAt.value_or(nextPress)});
        now = Clock::now();
        // Rounded up so the loop does not wake just before its time and spin; a time already past
        // polls without waiting.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(wake - now);
        pollfd fd{m_x.fileDescriptor(), POLLIN, 0};
        ::poll(&fd, 1, static_cast<int>(std::max<std::int64_t>(wait.count(), 0)));
        // When draining the X connection fails, the session cannot go on, so the program is killed
        // and its status is collected if it has one.
        if (!m_x.drain()) {
            m_program.kill();
            end = Clock::now();
            status = m_program.ended();
            trouble = "lost the X server";
            break;
        }
    }
    // A press still down when the loop ends is let go, so it does not stay held on the display.
    if (m_input.holding()) {
        m_input.release();
    }
    // Closes a stretch that is still running at the end, so that it counts toward the longest.
    m_unmapped.close(end);
    if (m_endingKeys > 0) {
        m_log.add(end, format("%d ending keys in all", m_endingKeys));
    }
    m_log.add(end, status ? format("program ended: %s", describeStatus(*status).c_str())
                          : std::string("program killed"));

    std::vector<std::string> failures;
    // With no trouble, the loop can only have left because the program ended, so status holds a
    // value here and at the outcome below.
    if (!trouble.empty()) {
        failures.push_back(trouble);
    } else if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
        failures.push_back(format("%s %s", WIFSIGNALED(*status) ? "crashed:" : "ended with",
                                  describeStatus(*status).c_str()));
    }
    // Judged even after a clean exit: a program that stayed alive more than 3 s with no window
    // shown fails.
    if (m_unmapped.longest() > kLongestUnmapped) {
        char text[64];
        std::snprintf(text, sizeof text, "alive with none of its windows shown for %.1f s",
                      seconds(m_unmapped.longest()));
        failures.push_back(text);
    }
    const std::string outcome = trouble.empty() ? describeStatus(*status) : "no exit";
    std::printf("seed %u: %s after %.1f s, longest unmapped stretch %.1f s, %d actions\n", seed,
                outcome.c_str(), seconds(end - m_start), seconds(m_unmapped.longest()),
                m_actionCount);
    if (failures.empty()) {
        return true;
    }
    for (const std::string& failure : failures) {
        std::printf("FAIL seed %u: %s\n", seed, failure.c_str());
    }
    m_log.printTail(kLogTail);
    // The same session as this one: the windows' manager shapes every action.
    const char* wm = std::getenv("X_SESSION_WM");
    // The window manager and compositor come from the environment and print as none when unset, so
    // the replay line names the session to rerun the seed under.
    const char* compositor = std::getenv("X_SESSION_COMPOSITOR");
    std::printf(
        "replay: careless-user --seed %u --verbose %s  (under tools/x-session --wm %s "
        "--compositor %s)\n",
        seed, m_programPath.c_str(), wm ? wm : "none", compositor ? compositor : "none");
    return false;
}

}  // namespace careless
