#pragma once

#include <QString>
#include <stdexcept>

namespace forms {

// A failing form or control operation. Only a handler that traps it goes on;
// otherwise the runtime names it in a message box and ends the program.
class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, const QString& description)
        : std::runtime_error(description.toStdString()),
          m_number(number),
          m_description(description) {}

    int number() const { return m_number; }
    const QString& description() const { return m_description; }

    static RuntimeError invalidCall() { return {5, "Invalid procedure call or argument"}; }
    static RuntimeError overflow() { return {6, "Overflow"}; }
    static RuntimeError typeMismatch() { return {13, "Type mismatch"}; }
    static RuntimeError pathNotFound() { return {76, "Path not found"}; }

private:
    int m_number;
    QString m_description;
};

}  // namespace forms
