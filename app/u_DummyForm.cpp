#include "app/u_DummyForm.h"
#include "app/u_Main.h"
#include "platform/core/Guard.h"
#include "platform/core/Version.h"
#include "platform/ui/WindowHooks.h"

#include <QGuiApplication>
#include <QScreen>

TFormDummy* FormDummy = nullptr;

TFormDummy::TFormDummy()
{
    setAlphaBlend(true);
    setAlphaBlendValue(1);
    setLeft(0);
    setTop(0);
    setBorderStyle(ui::BorderStyle::Sizeable);
    OnCreate = [this] { FormCreate(); };
    OnShow = [this] { FormShow(); };
    // Picking the program's taskbar entry after a minimise brings the carrier back and activates
    // it. While the program is being minimised the window manager may hand the focus to the
    // carrier before it has iconified it: that activation is not a restore.
    auto restore = [this] {
        if (MainForm && !minimized())
            core::guarded([] { MainForm->RestoreApplication(); });
    };
    ui::setActivateHandler(*this, restore);
    ui::setRestoreHandler(*this, restore);
}

void TFormDummy::FormCreate()
{
    // As small as can be: X never maps a window without area, and an unmapped window has no
    // taskbar entry.
    setWidth(1);
    setHeight(1);
}

void TFormDummy::FormShow()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    setLeft(0);
    setTop(screen ? screen->geometry().height() : 0);
    setCaption(QLatin1String(core::kProgramTitle));
    if (MainForm)
        MainForm->show();
}
