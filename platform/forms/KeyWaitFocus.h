#pragma once

#include <QObject>
#include <QPointer>

#include "platform/clock/Clock.h"

namespace forms {

class Form;
class FormWindow;

// The keyboard of a full-screen page that waits for a key. Such a page is the
// show's only way on, and it covers every other window: when another program
// takes the focus, the person cannot see where the keys go, and none of them
// ends the page. So, while the page is the program's topmost screen and its
// one control for keys is enabled, it takes the focus back 900 ms after losing
// it and every 900 ms while it lacks it, as the shutdown dialog does with its
// own focus timer. Never sooner: a person who switched away on purpose meets
// no more insistence than that dialog shows. This is the runtime's part, as
// the window manager's focus is: no form handler moves the focus.
class KeyWaitFocus : public QObject {
public:
    static constexpr int kReclaimMs = 900;

    KeyWaitFocus(Form& form, FormWindow* window);
    ~KeyWaitFocus() override;
    KeyWaitFocus(const KeyWaitFocus&) = delete;
    KeyWaitFocus& operator=(const KeyWaitFocus&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tick();
    bool waitsForAKey() const;
    bool isTopmostScreen() const;
    void stop();

    Form& m_form;
    QPointer<FormWindow> m_window;
    clk::TimerId m_timer{0};
};

}  // namespace forms
