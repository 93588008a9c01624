#pragma once

#include <memory>

#include "platform/forms/Form.h"
#include "platform/forms/Runtime.h"

namespace forms {

// The one instance of a form, named like the form and made on first reference.
// Made is not loaded: a form loads when it is shown or when one of its
// controls or built-in properties is used.
template <typename T>
class FormRef final : public FormSlot {
public:
    FormRef() { Runtime::instance().registerSlot(this); }
    FormRef(const FormRef&) = delete;
    FormRef& operator=(const FormRef&) = delete;

    T& get() {
        if (!m_instance) {
            m_instance = std::make_unique<T>();
        }
        return *m_instance;
    }
    T* operator->() { return &get(); }
    T& operator*() { return get(); }
    operator T&() { return get(); }

    Form* existing() const override { return m_instance.get(); }
    Form& made() override { return get(); }
    void destroy() override {
        if (m_instance) {
            m_instance->discard();
            m_instance.reset();
        }
    }

private:
    std::unique_ptr<T> m_instance;
};

}  // namespace forms
