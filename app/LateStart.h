#pragma once
#include <QTimer>
#include <functional>

// The part of the start that the live picture's first frame does not need (windows no one sees
// yet, a library that only the OCR tools use, the toolbar's show). It runs once: after the first
// frame is on the screen, at the latest BoundMs after the loop began to wait for one, and earlier
// whenever something could reach what it makes (Ensure).
class TLateStart {
public:
    static constexpr int BoundMs = 250;

    explicit TLateStart(std::function<void()> ASteps);
    TLateStart(const TLateStart&) = delete;
    TLateStart& operator=(const TLateStart&) = delete;

    // At the start of the loop: with a frame to come the steps wait for it (or the bound), else
    // they run as the loop's first work.
    void Arm(bool AFrameExpected);
    void FirstFrameShown() { Ensure(); }
    // Runs the steps now unless they ran or were cancelled.
    void Ensure();
    // Nothing more may be made (the display went).
    void Cancel();
    bool Done() const { return FDone; }

private:
    std::function<void()> FSteps;
    QTimer FBound;
    bool FDone = false;
};
