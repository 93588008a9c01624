#include "platform/x11/WindowManager.h"

#include <QCoreApplication>
#include <QObject>
#include <optional>

#include "platform/x11/ApplicationChild.h"
#include "platform/x11/XcbWindowManager.h"

namespace x11 {

namespace {

constexpr auto kObjectName = "x11WindowManager";

// The manager spoken to, and its quirks once looked up, for the run.
class WindowManagerLink : public QObject {
public:
    explicit WindowManagerLink(QCoreApplication* application) : QObject(application) {
        setObjectName(QLatin1String(kObjectName));
    }

    WindowManager& manager() {
        if (!m_manager) {
            m_manager = std::make_unique<XcbWindowManager>();
        }
        return *m_manager;
    }

    Quirks quirks() {
        if (!m_quirks) {
            m_quirks = quirksOf(manager().desktop());
        }
        return *m_quirks;
    }

    void use(std::unique_ptr<WindowManager> manager) {
        m_manager = std::move(manager);
        m_quirks.reset();
    }

private:
    std::unique_ptr<WindowManager> m_manager;
    std::optional<Quirks> m_quirks;
};

WindowManagerLink& link() {
    if (auto* known = applicationChild<WindowManagerLink>(kObjectName)) {
        return *known;
    }
    // Widgets, and with them the window services, need the application.
    return *new WindowManagerLink(QCoreApplication::instance());
}

}  // namespace

WindowManager& windowManager() {
    return link().manager();
}

bool windowManagerNeeds(Quirk quirk) {
    return link().quirks().testFlag(quirk);
}

void useWindowManager(std::unique_ptr<WindowManager> manager) {
    link().use(std::move(manager));
}

}  // namespace x11
