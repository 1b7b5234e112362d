#pragma once
#include <QString>
#include <functional>
#include <vector>

// The program's units, initialised in this order before any window exists and finalised in
// reverse after the message loop has ended.
struct TProgramUnit {
    const char* Name;
    void (*Initialization)(); // nullptr: the unit creates nothing
    void (*Finalization)();
};

const std::vector<TProgramUnit>& ProgramUnits();

void InitializeUnits();
void FinalizeUnits();

// The program block, once the application object exists: units, windows, message loop, and the
// shut-down (live video stopped, units finalised, windows destroyed last first). Returns the exit code.
int RunProgram();

// A second start of the program asked this one to come to the front.
void ActivateProgram();

// Test seam: told every step of start-up and shut-down, for example "init u_Config",
// "loop ended", "fin u_Config", "destroy MainForm".
extern std::function<void(const QString& step)> ProgramTrace;
void TraceProgram(const QString& step);
