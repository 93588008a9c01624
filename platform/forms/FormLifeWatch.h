#pragma once

#include <functional>

namespace forms {

class Form;

enum class FormLife {
    Loaded,    // its window and controls exist; Form_Load runs next
    Unloaded,  // its unload went through, or the runtime discarded it
};

// Told of every load and unload of every form, as it happens. Tests watch the
// forms' lives through it, where a reload would leave no other trace; the
// program sets none.
using FormLifeWatch = std::function<void(Form& form, FormLife life)>;

}  // namespace forms
