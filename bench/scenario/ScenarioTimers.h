#pragma once

// The scenario's timers as its forms set them, for the floor program, which
// keeps them with bare Qt timers, and for the bench, which must know when the
// black screen listens for a key.
namespace bench::timers {

// A 1-ms or 2-ms timer ticks at the forms runtime's resolution.
constexpr int kPollMs = 10;
constexpr int kSplashMs = 1500;
constexpr int kQuestionMs = 5000;
constexpr int kBarTickMs = 100;
constexpr int kFirstBarTicks = 21;
constexpr int kSecondBarTicks = 19;
// The deletion clip's frames, 15 a second.
constexpr int kClipFrameMs = 67;
constexpr int kShutDownMs = 10000;
constexpr int kFocusMs = 900;
constexpr int kPauseBeforeTypingMs = 5000;
constexpr int kLetterMs = 150;
constexpr int kLetterTicks = 29;
constexpr int kBlinkMs = 100;
constexpr int kKeyGuardMs = 2000;

// From the black screen's show to its first blink, which lets keys through,
// less the busy count after the last letter and the poll's reaction.
constexpr int kBlackScreenUntilPromptMs =
    kShutDownMs + kPauseBeforeTypingMs + kLetterTicks * kLetterMs + kBlinkMs;

}  // namespace bench::timers
