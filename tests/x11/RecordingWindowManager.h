#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include "platform/x11/WindowManager.h"

namespace testing_support {

// A window manager that only writes down, in words, what it is told; windows
// go by the names the test gave them.
class RecordingWindowManager final : public x11::WindowManager {
public:
    // The desktop cannot change afterwards; desktop() hands back a copy of it on every call.
    explicit RecordingWindowManager(x11::Desktop desktop) : m_desktop(std::move(desktop)) {}

    // Naming the same window again replaces the earlier name.
    void name(x11::WindowId window, const QString& name) { m_names.insert(window, name); }
    const QStringList& said() const { return m_said; }
    // Drops the sentences only; the window names stay.
    void forget() { m_said.clear(); }

    x11::Desktop desktop() override { return m_desktop; }
    void replaceUnmappedState(x11::WindowId window, const QList<x11::NetState>& states) override {
        // For states {FullScreen} on the window named "dialog" this reads "dialog to be shown as
        // full screen".
        m_said << QStringLiteral("%1 to be shown as %2").arg(nameOf(window), text(states));
    }
    void changeShownState(x11::WindowId window, x11::StateChange change,
                          const QList<x11::NetState>& states) override {
        // Any change other than Add is written "loses".
        m_said << QStringLiteral("%1 %2 %3")
                      .arg(nameOf(window),
                           change == x11::StateChange::Add ? QStringLiteral("gains")
                                                           : QStringLiteral("loses"),
                           text(states));
    }
    void setTransientFor(x11::WindowId window, x11::WindowId owner) override {
        // An owner id of 0 reads "nothing" instead of being looked up as a name.
        m_said << QStringLiteral("%1 a transient of %2")
                      .arg(nameOf(window), owner == 0 ? QStringLiteral("nothing") : nameOf(owner));
    }
    void setWindowType(x11::WindowId window, x11::NetWindowType type) override {
        // Every type other than Dialog is written "normal".
        m_said << QStringLiteral("%1 typed %2")
                      .arg(nameOf(window), type == x11::NetWindowType::Dialog
                                               ? QStringLiteral("a dialog")
                                               : QStringLiteral("normal"));
    }
    void setUnmappedLayerAboveDock(x11::WindowId window) override {
        m_said << QStringLiteral("%1 to be shown over the docks").arg(nameOf(window));
    }
    void requestLayerAboveDock(x11::WindowId window) override {
        m_said << QStringLiteral("%1 asked over the docks").arg(nameOf(window));
    }
    void restackBelow(x11::WindowId window, x11::WindowId sibling) override {
        m_said << QStringLiteral("%1 asked below %2").arg(nameOf(window), nameOf(sibling));
    }

private:
    QString nameOf(x11::WindowId window) const {
        // An unnamed id falls back to its number, so id 42 reads "window 42".
        return m_names.value(window, QStringLiteral("window %1").arg(window));
    }
    static QString text(const QList<x11::NetState>& states) {
        // In the order of NetState.
        static const char* const kWords[] = {"above", "full screen", "off the taskbar",
                                             "off the pager"};
        QStringList words;
        for (const x11::NetState state : states) {
            // The enumerator's integer value is the index into kWords.
            words << QLatin1String(kWords[static_cast<int>(state)]);
        }
        // An empty list gives an empty string; {Above, FullScreen} gives "above, full screen".
        return words.join(QStringLiteral(", "));
    }

    x11::Desktop m_desktop;
    QHash<x11::WindowId, QString> m_names;
    // Sentences in the order the calls came.
    QStringList m_said;
};

}  // namespace testing_support
