// A form setting the runtime does not know must not build.
#include "platform/forms/Forms.h"

class BadForm final : public forms::Form {
public:
    BadForm() : Form({.Caption = "Bad", .BorderStyel = forms::Border::None}) {}
};

BadForm* make() { return new BadForm; }
