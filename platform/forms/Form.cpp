#include "platform/forms/Form.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>

#include "platform/forms/FormWindow.h"
#include "platform/forms/HeldWindows.h"
#include "platform/forms/IconLoader.h"
#include "platform/forms/KeyWaitFocus.h"
#include "platform/forms/PrimaryMonitorFollow.h"
#include "platform/forms/Runtime.h"
#include "platform/forms/RuntimeError.h"
#include "platform/forms/Twips.h"
#include "platform/win32/WindowTable.h"
#include "platform/x11/FirstFrames.h"
#include "platform/x11/ManagedWindow.h"
#include "platform/x11/ScreenCovers.h"
#include "platform/x11/Translucency.h"

namespace forms {

namespace {

// Clears a flag however the scope is left, also by a run-time error.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagGuard() { m_flag = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& m_flag;
};

// Where a form's window stands for its box: each edge rounded on its own, so
// a window moved by the program keeps its size in pixels. Comparing with this
// tells a window moved from outside from one the box describes.
QRect windowPixels(const TwipsBox& box) {
    return {Twips::toPixelsX(box.Left), Twips::toPixelsY(box.Top), Twips::toPixelsX(box.Width),
            Twips::toPixelsY(box.Height)};
}

// A hidden widget hears of its size only as it is shown, and lays its
// children out then. By then a native child has its window, made at the size
// it had before, and Qt puts such a window in its place while it waits for
// the server, in the middle of a hand-over. Told now, before the windows are
// made, each is made in its place; a size that changes later is told at the
// show, as before.
void layOutWhileHidden(QWidget* widget) {
    if (widget->testAttribute(Qt::WA_PendingResizeEvent)) {
        QResizeEvent resize(widget->size(), QSize());
        QCoreApplication::sendEvent(widget, &resize);
        widget->setAttribute(Qt::WA_PendingResizeEvent, false);
    }
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        layOutWhileHidden(child);
    }
}

QRect primaryScreenGeometry() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry() : QRect(0, 0, 800, 600);
}

}  // namespace

Form::Form(FormDesign design) : m_design(std::move(design)), m_caption(m_design.Caption) {}

Form::~Form() {
    // The controls, members of the derived form, are gone by now: discard()
    // is where they let go of their windows.
    if (m_window) {
        m_window->detach();
        x11::hideAtOnce(m_window);
        m_window->deleteLater();
    }
}

void Form::discard() {
    if (m_window) {
        destroyWindow();
    }
    if (m_loaded) {
        m_loaded = false;
        Runtime::instance().formUnloaded(this);
    }
}

std::vector<Control*> Form::allControls() const {
    std::vector<Control*> all;
    std::vector<const Container*> pending{this};
    // Breadth-first keeps a frame ahead of the controls it holds.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        for (Control* child : pending[i]->children()) {
            all.push_back(child);
            if (const auto* inner = dynamic_cast<const Container*>(child); inner != nullptr) {
                pending.push_back(inner);
            }
        }
    }
    return all;
}

QWidget* Form::host() const {
    return m_window ? m_window->client() : nullptr;
}

FormWindow* Form::window() const {
    return m_window;
}

void Form::ensureLoaded() {
    if (!m_loaded && !m_loading) {
        load();
    }
}

void Form::prepareWindow() {
    if (!m_window && !m_loaded && !m_loading && !m_unloading) {
        buildWindow();
        m_window->winId();
        // Qt makes a picture cursor as it first applies it, asking the server
        // for its picture formats, over a millisecond of a hand-over.
        // Applied now, the show finds it made.
        if (m_window->testAttribute(Qt::WA_SetCursor)) {
            m_window->windowHandle()->setCursor(m_window->cursor());
        }
    }
}

void Form::buildWindow() {
    m_caption = m_design.Caption;
    m_placed = false;
    m_window = new FormWindow(*this);
    m_window->setCaption(m_caption);
    const QRect client = Twips::toPixels(0, 0, m_design.ClientWidth, m_design.ClientHeight);
    m_window->setProgramSize(m_window->outerSizeFor(client.size()));
    if (m_design.MousePointer == Pointer::Custom && !m_design.MouseIcon.isEmpty()) {
        m_window->setCursor(QCursor(loadPicture(m_design.MouseIcon), 0, 0));
    }
    m_window->setFont(m_design.Font.toQFont());

    const std::vector<Control*> controls = allControls();
    for (Control* control : controls) {
        control->build();
    }
    for (auto it = m_stackTopFirst.rbegin(); it != m_stackTopFirst.rend(); ++it) {
        if ((*it)->widget() != nullptr) {
            (*it)->widget()->raise();
        }
    }
    std::vector<Control*> tabOrder;
    std::copy_if(controls.begin(), controls.end(), std::back_inserter(tabOrder),
                 [](const Control* c) { return c->takesFocus() && c->widget() != nullptr; });
    std::stable_sort(tabOrder.begin(), tabOrder.end(), [](const Control* a, const Control* b) {
        return a->tabIndex() < b->tabIndex();
    });
    for (std::size_t i = 1; i < tabOrder.size(); ++i) {
        QWidget::setTabOrder(tabOrder[i - 1]->widget(), tabOrder[i]->widget());
    }
    if (!m_design.ShowInTaskbar) {
        x11::ManagedWindow::of(m_window).keepOffTaskbar();
    }
    layOutWhileHidden(m_window);
}

void Form::load() {
    FlagGuard loading(m_loading);
    if (!m_window) {
        buildWindow();
    }
    m_loaded = true;
    if (isFullScreenPage()) {
        m_keyWaitFocus = std::make_unique<KeyWaitFocus>(*this, m_window);
    }
    Runtime::instance().formLoaded(this);
    for (Control* control : allControls()) {
        control->start();
    }
    Form_Load();
}

void Form::placeAtFirstShow() {
    if (m_placed) {
        return;
    }
    m_placed = true;
    const QRect screen = primaryScreenGeometry();
    if (m_design.State == WindowState::Maximized) {
        // A maximised form covers the screen, taskbar included. Window
        // managers keep panels out of a maximised window's way, so it asks
        // for the whole monitor; its geometry says the same where no manager
        // runs. The topmost windows over it are its transients, which keeps
        // them above it.
        m_window->setProgramGeometry(screen);
        x11::ManagedWindow::of(m_window).coverWholeMonitor();
        x11::ScreenCovers::of(m_window).setColour(toQColor(m_design.BackColor));
        // Its content stays where Form_Load put it, as on a system that
        // resizes maximised windows to a new resolution.
        m_monitorFollow =
            std::make_unique<PrimaryMonitorFollow>(screen, [this](const QRect& monitor) {
                if (x11::Translucency* translucency = x11::Translucency::find(m_window)) {
                    translucency->aboutToCover(monitor);
                }
                m_window->setProgramGeometry(monitor);
            });
    } else if (m_design.StartUpPosition == StartUp::CenterScreen) {
        const QSize outer = m_window->size();
        m_window->move(screen.x() + (screen.width() - outer.width()) / 2,
                       screen.y() + (screen.height() - outer.height()) / 2);
    } else if (m_design.StartUpPosition == StartUp::Manual) {
        m_window->move(
            QPoint(Twips::toPixelsX(m_design.ClientLeft), Twips::toPixelsY(m_design.ClientTop)) -
            m_window->clientOffset());
    }
}

void Form::Show() {
    ensureLoaded();
    if (m_window->isVisible()) {
        return;
    }
    placeAtFirstShow();
    x11::expectFirstFrame(m_window);
    m_window->show();
    m_window->bringToFront();
    if (m_window->focusWidget() == nullptr) {
        m_window->focusFirstControl();
    }
}

void Form::SetFocus() {
    ensureLoaded();
    if (!m_window->isVisible() || !m_window->isEnabled()) {
        throw RuntimeError::invalidCall();
    }
    m_window->bringToFront();
}

win32::HWND Form::hWnd() {
    ensureLoaded();
    m_window->winId();
    return win32::WindowTable::instance().handleOf(m_window, "FormsForm");
}

bool Form::unload(UnloadMode mode) {
    if (!m_loaded || m_unloading) {
        return false;
    }
    {
        FlagGuard unloading(m_unloading);
        int cancel = 0;
        Form_QueryUnload(cancel, mode);
        if (cancel != 0) {
            return false;
        }
        Form_Unload(cancel);
        if (cancel != 0) {
            return false;
        }
        destroyWindow();
        m_loaded = false;
    }
    Runtime::instance().formUnloaded(this);
    return true;
}

void Form::destroyWindow() {
    m_keyWaitFocus.reset();
    m_monitorFollow.reset();
    for (Control* control : allControls()) {
        control->release();
    }
    if (m_window) {
        m_window->detach();
        letWindowGo(m_window);
        m_window = nullptr;
    }
}

void Form::stackTopFirst(std::initializer_list<Control*> controls) {
    m_stackTopFirst.assign(controls.begin(), controls.end());
}

bool Form::isFullScreenPage() const {
    return m_design.State == WindowState::Maximized && m_design.BorderStyle == Border::None;
}

Control* Form::soleFocusableControl() const {
    Control* sole = nullptr;
    for (Control* control : allControls()) {
        if (control->takesFocus() && control->widget() != nullptr &&
            control->widget()->isEnabled()) {
            if (sole != nullptr) {
                return nullptr;
            }
            sole = control;
        }
    }
    return sole;
}

CommandButton* Form::defaultButton() const {
    return m_defaultButton;
}

bool Form::pressAccessKey(QChar letter) {
    for (Control* control : allControls()) {
        if (control->pressAccessKey(letter)) {
            return true;
        }
    }
    return false;
}

// Run-time properties of the form. Using one loads the form.

QString Form::caption() const {
    const_cast<Form*>(this)->ensureLoaded();
    return m_caption;
}

void Form::setCaption(const QString& v) {
    ensureLoaded();
    m_caption = v;
    m_window->setCaption(v);
}

bool Form::visible() const {
    const_cast<Form*>(this)->ensureLoaded();
    return m_window->isVisible();
}

void Form::setVisible(const bool& v) {
    if (v) {
        Show();
    } else {
        ensureLoaded();
        x11::hideAtOnce(m_window);
    }
}

bool Form::enabled() const {
    const_cast<Form*>(this)->ensureLoaded();
    return m_window->isEnabled();
}

void Form::setEnabled(const bool& v) {
    ensureLoaded();
    m_window->setEnabled(v);
}

void Form::beforeGeometryUse() {
    ensureLoaded();
    const QRect window(m_window->pos(), m_window->size());
    if (window != windowPixels(box())) {
        box() = {Twips::fromPixelsX(window.x()), Twips::fromPixelsY(window.y()),
                 Twips::fromPixelsX(window.width()), Twips::fromPixelsY(window.height())};
    }
}

void Form::applyGeometry() {
    m_placed = true;
    m_window->setProgramGeometry(windowPixels(box()));
}

void Unload(Form& form) {
    form.unload(vbFormCode);
}

}  // namespace forms
