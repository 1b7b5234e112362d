#pragma once
#include "platform/ui/Form.h"

// The invisible carrier window: the application's main form, which carries its taskbar entry
// and ends the program when it is closed. It sits just below the screen, nearly transparent.
class TFormDummy : public ui::Form {
public:
    TFormDummy();

    void FormCreate();
    void FormShow();
};

extern TFormDummy* FormDummy;
