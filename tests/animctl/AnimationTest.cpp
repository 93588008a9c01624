/*
 * Implements the fixture shared by the animation control tests. SetUp and TearDown run the runtime
 * fixture's steps, then clear the wrapper's module state, the class registry and the module table.
 * Each test therefore starts with no class registered and no library loaded. The helpers create
 * SysAnimate32 windows under a picture box, find the widget behind a handle and count animation
 * widgets in a box's client area.
 */
#include "tests/animctl/AnimationTest.h"

#include "forms/deletion/mAVICtrlState.h"
#include "platform/win32/ClassRegistry.h"
#include "platform/win32/ModuleTable.h"
#include "platform/win32/WindowTable.h"

namespace animctl_test {

void AnimationTest::SetUp() {
    RuntimeTest::SetUp();
    mAVICtrl::resetState();
    win32::ClassRegistry::instance().reset();
    win32::ModuleTable::instance().reset();
}

void AnimationTest::TearDown() {
    RuntimeTest::TearDown();
    mAVICtrl::resetState();
    win32::ClassRegistry::instance().reset();
    win32::ModuleTable::instance().reset();
}

Stage& AnimationTest::shownStage() {
    stage->Show();
    return stage.get();
}

void AnimationTest::registerClass() {
    const win32::INITCOMMONCONTROLSEX init{8, win32::ICC_ANIMATE_CLASS};
    ASSERT_EQ(win32::InitCommonControlsEx(&init), win32::TRUE);
}

animate::AnimationWidget* AnimationTest::animation(win32::HWND window) {
    // dynamic_cast gives null when the handle has no widget or its widget is not an animation.
    return dynamic_cast<animate::AnimationWidget*>(win32::WindowTable::instance().widget(window));
}

QWidget* AnimationTest::clientOf(forms::PictureBox& box) {
    QWidget* outer = win32::WindowTable::instance().widget(box.hWnd());
    // Only a direct child named "client" counts as the box's client area.
    return outer->findChild<QWidget*>("client", Qt::FindDirectChildrenOnly);
}

int AnimationTest::animationsIn(forms::PictureBox& box) {
    settle();  // destroyed windows go at the next turn of the event loop
    return static_cast<int>(
        clientOf(box)->findChildren<animate::AnimationWidget*>(Qt::FindDirectChildrenOnly).size());
}

win32::HWND AnimationTest::create(forms::PictureBox& box, win32::DWORD style,
                                  win32::HINSTANCE instance) {
    // Zero position and size and no control id; tests needing other geometry call CreateWindowExA
    // or MoveWindow themselves.
    return win32::CreateWindowExA(0, "SysAnimate32", "", style, 0, 0, 0, 0, box.hWnd(), 0, instance,
                                  nullptr);
}

}  // namespace animctl_test
