#pragma once
#include "common/u_Config.h"
#include "support/Pump.h"
#include "video/u_video.h"

#include <functional>
#include <gtest/gtest.h>

// Takes a still the way the toolbar does: switch to the still size, shoot, restore the format in
// the completion. `feed` stands in for the camera where a test drives it; the written file's name.
inline QString TakeStill(TVideoForm& AForm, const std::function<void()>& feed = {}, int ms = kEventBudgetMs)
{
    QString written;
    AForm.OnStillShotCallBack = [&](TVideoForm* s, const QString& name) {
        written = name;
        s->RestoreVideoFormat();
    };
    AForm.ChangeFormatAsStillShot();
    AForm.StillShot(Config->DefaultConfig.SavePath, false);
    if (feed)
        feed();
    EXPECT_TRUE(pumpUntil([&] { return !written.isEmpty(); }, ms));
    AForm.OnStillShotCallBack = nullptr;
    return written;
}
