#include "platform/core/Application.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test program gets the application object the system's code expects to exist.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    core::Application::keepEveryPointerMove();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
