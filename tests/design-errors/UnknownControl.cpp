// A design that names a control the runtime does not have must not build.
#include "platform/forms/Forms.h"

class BadForm final : public forms::Form {
public:
    BadForm() : Form({.Caption = "Bad"}) {}
    forms::Slider Slider1{*this, {.Left = 0, .Top = 0, .Width = 100, .Height = 100}};
};

BadForm* make() { return new BadForm; }
