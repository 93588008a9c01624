/*
 * Runs the program's form code. Every handler passes through dispatch, which counts nesting,
 * reports an untrapped RuntimeError once at the outermost level, and ends the program when the
 * outermost handler returns with no form loaded. run enters the event loop only if start-up did
 * not already end it. Afterwards it destroys every form and flushes pending deletions before
 * answering the exit code.
 */
#include "platform/forms/Runtime.h"

#include <QApplication>
#include <QMessageBox>
#include <algorithm>

#include "platform/clock/TimerClock.h"
#include "platform/forms/Form.h"
#include "platform/forms/HeldWindows.h"
#include "platform/forms/RuntimeError.h"

namespace forms {

Runtime& Runtime::instance() {
    // A function-local static, built on first use and shared by every caller.
    static Runtime runtime;
    return runtime;
}

Runtime::Runtime() = default;

clk::Clock& Runtime::clock() {
    return clk::timerClock();
}

void Runtime::setClock(clk::Clock* clock) {
    clk::useTimerClock(clock);
}

void Runtime::dispatch(const std::function<void()>& handler) {
    // After end or fail nothing more runs, not even handlers already queued.
    if (m_ended) {
        return;
    }
    ++m_depth;
    try {
        handler();
    } catch (const RuntimeError&) {
        --m_depth;
        // Depth is already back down here, so the outer dispatch sees its own level; e.g. depth 2
        // drops to 1 and rethrows, and depth 1 drops to 0 and reports.
        if (m_depth > 0) {
            throw;  // the outermost handler's entry point reports it
        }
        fail(std::current_exception());
        return;
    }
    --m_depth;
    // E.g. a click handler unloads the last loaded form: depth returns to 0 with the list empty,
    // and the program ends with code 0.
    if (m_depth == 0 && m_loaded.empty() && !m_ended) {
        end(0);
    }
}

int Runtime::run(const std::function<void()>& startUp) {
    dispatch(startUp);
    if (!m_ended) {
        QApplication::exec();
    }
    destroyAllForms();
    // The loop no longer runs, so windows passed to deleteLater would otherwise never go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return m_exitCode;
}

void Runtime::prepareFormsAhead() {
    QMetaObject::invokeMethod(
        qApp, [this] { prepareFormFrom(0); }, Qt::QueuedConnection);
}

// One form per turn: the event loop paints and ticks in between.
void Runtime::prepareFormFrom(std::size_t next) {
    if (m_ended || next >= m_slots.size()) {
        return;
    }
    m_slots[next]->made().prepareWindow();
    QMetaObject::invokeMethod(
        qApp, [this, next] { prepareFormFrom(next + 1); }, Qt::QueuedConnection);
}

int Runtime::messageBox(const QString& prompt, int style, const QString& title) {
    if (m_messageBoxHook) {
        return m_messageBoxHook(prompt, style, title);
    }
    QMessageBox box;
    box.setWindowTitle(title);
    box.setText(prompt);
    box.setStandardButtons(QMessageBox::Ok);
    // Styles 16, 32, 48, 64 pick the stop, question, exclamation, information icon.
    switch (style & 0x70) {
        case 16:
            box.setIcon(QMessageBox::Critical);
            break;
        case 32:
            box.setIcon(QMessageBox::Question);
            break;
        case 48:
            box.setIcon(QMessageBox::Warning);
            break;
        case 64:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
    }
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
    // The box offers only OK, so the answer is 1 whatever the style asks for.
    return 1;  // OK
}

void Runtime::formLoaded(Form* form) {
    // A second load of a loaded form is ignored, so the watch hears each load once.
    if (std::find(m_loaded.begin(), m_loaded.end(), form) == m_loaded.end()) {
        m_loaded.push_back(form);
        if (m_lifeWatch) {
            m_lifeWatch(*form, FormLife::Loaded);
        }
    }
}

void Runtime::formUnloaded(Form* form) {
    // The watch is told only when the form really was in the list.
    if (std::erase(m_loaded, form) > 0 && m_lifeWatch) {
        m_lifeWatch(*form, FormLife::Unloaded);
    }
}

void Runtime::fail(std::exception_ptr failure) {
    QString message;
    try {
        std::rethrow_exception(failure);
    } catch (const RuntimeError& error) {
        message =
            QString("Run-time error '%1':\n\n%2").arg(error.number()).arg(error.description());
    }
    // Nothing may run while the message is up, and nothing after it: the
    // program ends without unload events, as after an untrapped error.
    m_ended = true;
    destroyAllForms();
    messageBox(message, 16, m_title);
    m_exitCode = 1;
    QCoreApplication::exit(1);
}

void Runtime::end(int exitCode) {
    m_ended = true;
    m_exitCode = exitCode;
    QCoreApplication::exit(exitCode);
}

void Runtime::destroyAllForms() {
    for (FormSlot* slot : m_slots) {
        slot->destroy();
    }
    m_loaded.clear();
    // Held windows go last, after every slot has destroyed its form.
    dropHeldWindows();
}

// Returns the runtime to its first state, hooks included, so another run can start from nothing.
void Runtime::reset() {
    m_lifeWatch = nullptr;
    destroyAllForms();
    m_depth = 0;
    m_ended = false;
    m_exitCode = 0;
    m_messageBoxHook = nullptr;
}

}  // namespace forms
