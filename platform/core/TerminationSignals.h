#pragma once

namespace core {

// SIGTERM, SIGINT and SIGHUP (log-out, Ctrl+C, a closed terminal) end the message loop the same
// way closing the program does, so the camera is stopped and the settings are written.

// Catches those signals from here on; one that comes before the loop is watched waits for it.
// Call first thing in main: a log-out during the connection to the display must not kill the
// program on the spot.
void catchTerminationSignals();
// Hands caught signals to the message loop (catching them too when not yet done).
// Call once on the GUI thread after the application object exists.
void terminateOnSignals();
// Whether one of those signals ended the loop: nobody may be there to answer a question.
bool terminatedBySignal();
// Whether one of those signals has come, also when the loop has not taken it yet.
bool terminationRequested();

}
