#pragma once
#include "platform/core/Timer.h"
#include "platform/ui/Form.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Scene.h"
#include "platform/ui/Text.h"

#include <QString>

// The toast: a small borderless window on top of the others that shows one line of text for a given
// time and hides itself, without taking the keyboard focus.
class TFlashMsgBox : public ui::Form {
public:
    TFlashMsgBox();
    ~TFlashMsgBox() override;

    // Shows AText and hides the window ATime seconds later.
    void ShowMsg(const QString& AText, float ATime = 1.5f);
    // Shows AText without a time limit.
    void NoHideMsg(const QString& AText);
    // When the window is visible, (re)starts the countdown of ATime seconds after which it hides.
    void HideMsg(float ATime);

    ui::Scene* vxScene1 = nullptr;
    ui::Object* Root1 = nullptr;
    ui::Rectangle* rectMsg = nullptr;
    ui::Text* txtText = nullptr;
    core::Timer aniHide;

    void aniHideTimer();

private:
    void ShowText(const QString& AText);
};

// The program's toast window, made at start-up after the toolbar; null until then and after exit.
extern TFlashMsgBox* FlashMsgBox;
