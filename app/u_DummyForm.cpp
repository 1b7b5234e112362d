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
    // Picking the program's taskbar entry after a minimise activates the carrier.
    ui::setActivateHandler(*this, [] {
        if (MainForm)
            core::guarded([] { MainForm->RestoreApplication(); });
    });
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
