#pragma once
// Waiting for a drawing canvas's pen events in tests.
#include "draw/u_KAVRI2DDrawCanvas.h"
#include "draw/u_KAVRI2DDrawThread.h"
#include "tests/support/Pump.h"

#include <gtest/gtest.h>

// Waits until every pen event queued so far has been drawn: the GUI thread takes an event off the
// queue and draws it in one go, so an empty queue seen here means all of them are done.
inline void settle(TKAVRI2DDrawCanvas& c)
{
    ASSERT_TRUE(pumpUntil([&] {
        for (int i = 0; i < TKAVRI2DDrawCanvas::ThreadCount; ++i)
            if (c.DrawThread(i)->Pending() != 0)
                return false;
        return true;
    }));
}
