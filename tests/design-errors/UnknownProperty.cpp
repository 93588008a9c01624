// A design that gives a label a setting labels lack must not build.
#include "platform/forms/Forms.h"

class BadForm final : public forms::Form {
public:
    BadForm() : Form({.Caption = "Bad"}) {}
    forms::Label Label1{*this, {.Caption = "x", .Left = 0, .Top = 0, .Width = 100, .Height = 100,
                                .Interval = 5}};
};

BadForm* make() { return new BadForm; }
