#pragma once
#include "app/u_Main.h"
#include "support/Pump.h"
#include "video/u_video.h"

#include <gtest/gtest.h>

// Makes and shows the toolbar as the program's main window, and waits for its live picture.
inline TMainForm& ShowLiveToolbar(ui::FormPtr<TMainForm>& AToolbar)
{
    AToolbar = ui::Form::create<TMainForm>();
    MainForm = AToolbar.get();
    AToolbar->show();
    EXPECT_TRUE(AToolbar->IsVideoPlaying());
    EXPECT_TRUE(pumpUntil([&] { return !AToolbar->VideoForm()->ImgFrame->Frame().isNull(); }));
    return *AToolbar;
}
