#pragma once
#include <QString>

// Whether the settings of this run can be kept. The user is told once, by whichever finds out
// first: the check at start or a settings file that could not be written at exit.
namespace u_SettingsFolder {

// At start: a user folder that cannot be written to is told now; the program goes on.
void CheckAtStart();
// At exit: AFileName could not be written.
void NotWritten(const QString& AFileName);
// Tests: forget that the user was told.
void ResetForTesting();

}
