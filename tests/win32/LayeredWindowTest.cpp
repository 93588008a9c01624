/*
 * Checks the emulated SetWindowLongA and SetLayeredWindowAttributes as they drive the X
 * translucency of a widget through its window-table handle. An alpha is taken only after the
 * extended style has been set to WS_EX_LAYERED. Only the GWL_EXSTYLE index and LWA_ALPHA are
 * accepted, and each refusal is told by its own last error. FormOpacity drives the same calls
 * through Terminate::SetFormOpacity on a real form.
 */
#include "platform/win32/LayeredWindow.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "app/Terminate.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/Runtime.h"
#include "platform/win32/LastError.h"
#include "platform/win32/WindowTable.h"
#include "platform/x11/Translucency.h"

namespace {

using namespace win32;

class LayeredWindow : public ::testing::Test {
protected:
    // Each test starts with a last error that no call here sets, so a test can tell whether a call
    // wrote it.
    void SetUp() override { SetLastError(0xdead); }

    QWidget m_window;
    // Declared after m_window, so the widget exists when its handle is registered.
    HWND m_handle{WindowTable::instance().handleOf(&m_window, QStringLiteral("FormsForm"))};
};

TEST_F(LayeredWindow, UnknownHandleIsAnInvalidWindow) {
    EXPECT_EQ(SetLayeredWindowAttributes(0x8, 0, 122, LWA_ALPHA), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_EQ(SetWindowLongA(0x8, GWL_EXSTYLE, WS_EX_LAYERED), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(LayeredWindow, AttributesNeedTheLayeredStyle) {
    EXPECT_EQ(SetLayeredWindowAttributes(m_handle, 0, 122, LWA_ALPHA), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // A refused alpha call leaves the window fully opaque at 255.
    EXPECT_EQ(x11::Translucency::alphaOf(&m_window), 255);
}

TEST_F(LayeredWindow, AlphaAppliesOnceLayered) {
    SetWindowLongA(m_handle, GWL_EXSTYLE, WS_EX_LAYERED);
    EXPECT_EQ(SetLayeredWindowAttributes(m_handle, 0, 122, LWA_ALPHA), TRUE);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(x11::Translucency::alphaOf(&m_window), 122);
    // windowOpacity is a fraction, so 122 becomes about 0.478; the 0.002 tolerance allows for
    // rounding.
    EXPECT_NEAR(m_window.windowOpacity(), 122 / 255.0, 0.002);
}

TEST_F(LayeredWindow, StyleIsReplacedNotCombined) {
    constexpr LONG kToolWindow = 0x80;
    // SetWindowLongA returns the previous style: 0 the first time, then kToolWindow. The new value
    // replaces the old one, so only WS_EX_LAYERED is left.
    EXPECT_EQ(SetWindowLongA(m_handle, GWL_EXSTYLE, kToolWindow), 0);
    EXPECT_EQ(GetLastError(), 0xdeadu) << "success leaves the last error alone";
    EXPECT_EQ(SetWindowLongA(m_handle, GWL_EXSTYLE, WS_EX_LAYERED), kToolWindow);
    EXPECT_EQ(WindowTable::instance().exStyle(m_handle), WS_EX_LAYERED);
}

TEST_F(LayeredWindow, DroppingTheStyleMakesTheWindowOpaque) {
    SetWindowLongA(m_handle, GWL_EXSTYLE, WS_EX_LAYERED);
    SetLayeredWindowAttributes(m_handle, 0, 60, LWA_ALPHA);
    // Clearing the style resets the alpha to 255, and a later alpha call is refused again because
    // the layered style is gone.
    SetWindowLongA(m_handle, GWL_EXSTYLE, 0);
    EXPECT_EQ(x11::Translucency::alphaOf(&m_window), 255);
    EXPECT_EQ(SetLayeredWindowAttributes(m_handle, 0, 60, LWA_ALPHA), FALSE);
}

TEST_F(LayeredWindow, OtherIndexesAndColourKeysAreRefused) {
    constexpr int kGwlStyle = -16;
    // Only GWL_EXSTYLE is accepted as an index; any other index fails with ERROR_INVALID_INDEX.
    EXPECT_EQ(SetWindowLongA(m_handle, kGwlStyle, 0x10000000), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    SetWindowLongA(m_handle, GWL_EXSTYLE, WS_EX_LAYERED);
    // A colour key is refused with ERROR_NOT_SUPPORTED even on a layered window.
    EXPECT_EQ(SetLayeredWindowAttributes(m_handle, 0xff00ff, 0, LWA_COLORKEY), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

TEST_F(LayeredWindow, ChildWindowsCannotBeLayered) {
    // The child belongs to m_window through its Qt parent and is freed with it. Its style is set,
    // but the alpha is refused, and the parent stays opaque.
    auto* child = new QWidget(&m_window);
    const HWND handle = WindowTable::instance().handleOf(child, QStringLiteral("FormsPictureBox"));
    SetWindowLongA(handle, GWL_EXSTYLE, WS_EX_LAYERED);
    EXPECT_EQ(SetLayeredWindowAttributes(handle, 0, 122, LWA_ALPHA), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(x11::Translucency::alphaOf(&m_window), 255);
}

TEST_F(LayeredWindow, ForeignWindowsAreNotOurs) {
    // A foreign window's style cannot be set: the call fails with ERROR_ACCESS_DENIED. forget
    // drops the handle from the shared table.
    const HWND foreign =
        WindowTable::instance().handleOfForeign(0x1a00003, QStringLiteral("XTerm"));
    EXPECT_EQ(SetWindowLongA(foreign, GWL_EXSTYLE, WS_EX_LAYERED), 0);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    WindowTable::instance().forget(foreign);
}

class FormOpacity : public ::testing::Test {
protected:
    // Unloads the form and resets the runtime singleton, so the next test starts without this
    // form.
    void TearDown() override {
        m_form.unload(forms::vbFormCode);
        forms::Runtime::instance().reset();
    }

    static forms::FormDesign design() {
        forms::FormDesign d;
        d.Caption = QStringLiteral("Black");
        d.ClientWidth = 3000;
        d.ClientHeight = 2000;
        return d;
    }

    forms::Form m_form{design()};
};

TEST_F(FormOpacity, TranslucentThenOpaqueAndStillLayered) {
    // After returning to 255, the window stays layered and only its alpha changes.
    EXPECT_TRUE(Terminate::SetFormOpacity(m_form, 122));
    EXPECT_EQ(x11::Translucency::alphaOf(m_form.window()), 122);
    EXPECT_TRUE(Terminate::SetFormOpacity(m_form, 255));
    EXPECT_EQ(x11::Translucency::alphaOf(m_form.window()), 255);
    EXPECT_EQ(WindowTable::instance().exStyle(m_form.hWnd()), WS_EX_LAYERED);
    EXPECT_FALSE(m_form.window()->isVisible()) << "opacity alone never shows the form";
}

TEST_F(FormOpacity, ReadsTheLastErrorOfTheOpacityCall) {
    // A stale code from an earlier call must not leak into the result.
    SetLastError(ERROR_INVALID_PARAMETER);
    // Alpha 0 is a valid value: the window becomes fully transparent and the call still reports
    // success.
    EXPECT_TRUE(Terminate::SetFormOpacity(m_form, 0));
    EXPECT_EQ(x11::Translucency::alphaOf(m_form.window()), 0);
}

}  // namespace
