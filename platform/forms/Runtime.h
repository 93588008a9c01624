#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/forms/FormLifeWatch.h"

namespace forms {

class Form;
class RuntimeError;

// One instance of each form, made on first use (see FormRef.h); the runtime
// keeps them all so that it can tear them down before the toolkit goes.
class FormSlot {
public:
    virtual ~FormSlot() = default;
    virtual Form* existing() const = 0;
    virtual Form& made() = 0;
    virtual void destroy() = 0;
};

// The forms runtime of one program run: its clock, its forms, the message box,
// the end of the program. All of it lives on the user-interface thread.
class Runtime {
public:
    using MessageBoxHook =
        std::function<int(const QString& prompt, int style, const QString& title)>;

    static Runtime& instance();

    clk::Clock& clock();
    // Tests run on a virtual clock; nullptr returns to the real one.
    void setClock(clk::Clock* clock);

    // Every entry from the toolkit into form code goes through here: it traps
    // run-time errors that no handler trapped, and when the outermost handler
    // returns, it ends the program if no form is loaded any more.
    void dispatch(const std::function<void()>& handler);

    // Runs the start-up code, then the event loop until the program ends.
    int run(const std::function<void()>& startUp);

    // Builds, one per turn of the event loop, the hidden windows of every form
    // that is not loaded yet, so that a hand-over later shows a ready window.
    // Started once the first screen is up.
    void prepareFormsAhead();

    // The system message box; tests answer it through a hook.
    int messageBox(const QString& prompt, int style, const QString& title);
    void setMessageBoxHook(MessageBoxHook hook) { m_messageBoxHook = std::move(hook); }

    void registerSlot(FormSlot* slot) { m_slots.push_back(slot); }
    void formLoaded(Form* form);
    void formUnloaded(Form* form);
    void setLifeWatch(FormLifeWatch watch) { m_lifeWatch = std::move(watch); }
    int loadedCount() const { return static_cast<int>(m_loaded.size()); }

    bool ended() const { return m_ended; }
    int exitCode() const { return m_exitCode; }

    // Back to a fresh run: every form destroyed, no timer left. For tests.
    void reset();

private:
    Runtime();
    void prepareFormFrom(std::size_t next);
    void fail(std::exception_ptr failure);
    void end(int exitCode);
    void destroyAllForms();

    MessageBoxHook m_messageBoxHook;
    FormLifeWatch m_lifeWatch;
    std::vector<FormSlot*> m_slots;
    std::vector<Form*> m_loaded;
    int m_depth{0};
    bool m_ended{false};
    int m_exitCode{0};
    // The title of the run-time error message.
    QString m_title{"onlyagame"};
};

}  // namespace forms
