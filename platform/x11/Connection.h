#pragma once

#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>

struct xcb_connection_t;

// The X server as the program sees it through Qt's own connection. Every call
// here answers "nothing" where Qt runs without X (the offscreen platform, or a
// Wayland session without XWayland), so callers degrade to Qt-only behaviour.
namespace x11 {

using WindowId = std::uint32_t;
using Atom = std::uint32_t;

// xcb hands out replies allocated with malloc.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

bool available();
xcb_connection_t* connection();
WindowId rootWindow();
// The atom of that name, created when missing; 0 without X.
Atom atom(const char* name);
// Learns the atoms of these names with one round trip for them all, so that
// atom() answers them without asking the server in the middle of a hand-over.
void atomsAhead(std::initializer_list<const char*> names);
// Sends what is queued to the server at once: Qt leaves some requests (raise)
// in its buffer until another event wakes its loop.
void flush();

// Lets a repaint as large as a clip frame go out without waiting for the
// server to read the one before.
void widenSendBuffer();

// Owner of a selection, or 0.
WindowId selectionOwner(const char* selection);
// A window property as raw bytes of its 32-bit values, when it exists with that type.
std::optional<QByteArray> property(WindowId window, Atom name, Atom type);

}  // namespace x11
