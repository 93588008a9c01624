/*
 * Drives a single system animation window per run through the shared gState. OpenAnimation
 * registers the common-controls class once, builds the window style from its flags, destroys any
 * earlier window, then opens the clip either as a numbered resource of a loaded library or as a
 * file path. Any failure, including a RuntimeError from readsAsTrue or the checked arithmetic,
 * goes to fail, which frees the library and destroys the window, and the call returns false.
 * CenterAnimation moves the window to the middle of its parent using overflow-checked 32-bit sums.
 */
#include "forms/deletion/mAVICtrl.h"

#include <cfenv>
#include <cmath>
#include <limits>

#include "forms/deletion/mAVICtrlState.h"
#include "platform/forms/Globals.h"
#include "platform/forms/RuntimeError.h"
#include "platform/win32/Animation.h"

using forms::RuntimeError;
using namespace win32;

namespace mAVICtrl {

namespace {

// Read and written by all three entry points; resetState replaces it with a default State.
State gState;  // the module's variables: one set for the whole run

// Reads a loose value as a Boolean: non-zero is true, empty and null false;
// text must read as a number or as True/False.
bool readsAsTrue(const Variant& value) {
    // One overload per alternative of Variant, so std::visit covers every case: " true " gives
    // true, "0.0" gives false, and "yes" throws typeMismatch, which OpenAnimation turns into
    // false.
    struct Reader {
        bool operator()(std::monostate) const { return false; }
        bool operator()(Null) const { return false; }
        bool operator()(int v) const { return v != 0; }
        bool operator()(double v) const { return v != 0; }
        bool operator()(bool v) const { return v; }
        bool operator()(const QString& v) const {
            const QString text = v.trimmed();
            if (text.compare("True", Qt::CaseInsensitive) == 0)
                return true;
            if (text.compare("False", Qt::CaseInsensitive) == 0)
                return false;
            bool ok = false;
            const double number = text.toDouble(&ok);
            if (!ok) {
                throw RuntimeError::typeMismatch();
            }
            return number != 0;
        }
    };
    return std::visit(Reader{}, value);
}

// 32-bit signed arithmetic that raises Overflow instead of wrapping.
LONG checked(long long value) {
    // Example: 2147483647 + 1, computed in long long, is 2147483648, above the LONG maximum, so it
    // throws instead of wrapping to a negative value.
    if (value < std::numeric_limits<LONG>::min() || value > std::numeric_limits<LONG>::max()) {
        throw RuntimeError::overflow();
    }
    return static_cast<LONG>(value);
}
// Both operands are widened to long long first, so the raw sum cannot itself overflow before
// checked looks at it.
LONG add(LONG a, LONG b) {
    return checked(static_cast<long long>(a) + b);
}
LONG sub(LONG a, LONG b) {
    return checked(static_cast<long long>(a) - b);
}

// Halves in double precision and rounds to the nearest integer, ties to even.
LONG half(LONG value) {
    // Examples: 5 gives 2.5, rounded to 2; 7 gives 3.5, rounded to 4. The caller's rounding mode
    // is saved and put back afterwards.
    const double quotient = static_cast<double>(value) / 2.0;
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(quotient);
    std::fesetround(saved);
    return checked(static_cast<long long>(rounded));
}

void fail() {
    if (gState.mAnimLibrary != 0) {
        FreeLibrary(gState.mAnimLibrary);
    }
    DestroyWindow(gState.mAnimWindow);
}

}  // namespace

const State& state() {
    return gState;
}
void resetState() {
    gState = {};
}

bool OpenAnimation(HWND hwndParent, const QString& fileName, LONG resourceId, bool centerIt,
                   const Variant& autoPlay, bool transparent) {
    try {
        // The flag is set by InitAnimationClass, so registration runs once per run until
        // resetState.
        if (!gState.mClassInitialised) {
            InitAnimationClass(ICC_ANIMATE_CLASS);
        }
        DWORD style = WS_CHILD | WS_VISIBLE;
        if (readsAsTrue(autoPlay)) {
            style = WS_CHILD | WS_VISIBLE | ACS_AUTOPLAY;
        }
        if (transparent) {
            style |= ACS_TRANSPARENT;
        }
        // Only one animation window is kept: a second open destroys the first.
        if (gState.mAnimWindow != 0) {
            DestroyWindow(gState.mAnimWindow);
        }
        // The A functions take narrow strings. ansiName must stay alive until SendMessageA has
        // used its pointer.
        const QByteArray ansiName = fileName.toLocal8Bit();
        LRESULT reply = 0;
        // A non-zero id means fileName names a library. The window is created with that library as
        // its instance, so the clip number is looked up there.
        if (resourceId != 0) {
            gState.mAnimLibrary = LoadLibraryA(ansiName.constData());
            if (gState.mAnimLibrary == 0) {
                fail();
                return false;
            }
            gState.mAnimWindow = CreateWindowExA(0, "SysAnimate32", "", style, 0, 0, 0, 0,
                                                 hwndParent, 0, gState.mAnimLibrary, nullptr);
            reply = SendMessageA(gState.mAnimWindow, ACM_OPENA, 0, resourceId);
        } else {
            gState.mAnimWindow = CreateWindowExA(0, "SysAnimate32", "", style, 0, 0, 0, 0,
                                                 hwndParent, 0, forms::App.hInstance(), nullptr);
            reply = SendMessageA(gState.mAnimWindow, ACM_OPENA, 0,
                                 reinterpret_cast<LPARAM>(ansiName.constData()));
        }
        // ACM_OPEN replies zero when the clip cannot be opened. fail then destroys the window that
        // was just created.
        if (reply == 0 || gState.mAnimWindow == 0) {
            fail();
            return false;
        }
        if (centerIt) {
            CenterAnimation(hwndParent);
        }
        // From frame 0 to frame 0 in the high word: not 0xFFFF, the last frame.
        SendMessageA(gState.mAnimWindow, ACM_PLAY, static_cast<WPARAM>(-1), 0);
        return true;
    } catch (const RuntimeError&) {
        fail();
        return false;
    }
}

// The flag is set before the attempt, so even a failed registration is not retried.
void InitAnimationClass(DWORD classFlags) {
    gState.mClassInitialised = true;
    try {
        // 8 is the size of the struct's two DWORD fields, dwSize and dwICC.
        const INITCOMMONCONTROLSEX init{8, classFlags};
        InitCommonControlsEx(&init);
    } catch (const RuntimeError&) {
        InitCommonControls();  // an error here is OpenAnimation's to trap
    }
}

void CenterAnimation(HWND hwndParent) {
    RECT parent{0, 0, 0, 0};
    RECT anim{0, 0, 0, 0};
    GetWindowRect(hwndParent, &parent);
    GetWindowRect(gState.mAnimWindow, &anim);
    // The animation keeps its own width and height; only its position changes.
    const LONG H = sub(anim.bottom, anim.top);
    const LONG W = sub(anim.right, anim.left);
    // y is half of (parent height minus animation height). For a parent 400 high and a clip 101
    // high, 299/2 = 149.5 rounds to 150.
    const LONG y = half(add(sub(sub(parent.bottom, parent.top), anim.bottom), anim.top));
    const LONG x = half(add(sub(sub(parent.right, parent.left), anim.right), anim.left));
    // A repaint flag of -1 is non-zero, so the window repaints.
    MoveWindow(gState.mAnimWindow, x, y, W, H, -1);
}

}  // namespace mAVICtrl
