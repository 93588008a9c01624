#pragma once

// Everything a form file needs from the runtime.
#include "platform/forms/Colour.h"
#include "platform/forms/Font.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRef.h"
#include "platform/forms/Globals.h"
#include "platform/forms/RuntimeError.h"
#include "platform/forms/controls/CommandButton.h"
#include "platform/forms/controls/Frame.h"
#include "platform/forms/controls/Image.h"
#include "platform/forms/controls/Label.h"
#include "platform/forms/controls/ListBoxes.h"
#include "platform/forms/controls/OptionButton.h"
#include "platform/forms/controls/PictureBox.h"
#include "platform/forms/controls/TextBox.h"
#include "platform/forms/controls/Timer.h"
