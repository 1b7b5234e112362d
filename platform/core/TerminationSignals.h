#pragma once

namespace core {

// SIGTERM, SIGINT and SIGHUP (log-out, Ctrl+C, a closed terminal) end the message loop the same
// way closing the program does, so the camera is stopped and the settings are written.
// Call once on the GUI thread after the application object exists.
void terminateOnSignals();
// Whether one of those signals ended the loop: nobody may be there to answer a question.
bool terminatedBySignal();

}
