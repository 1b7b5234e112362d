#pragma once
// A document written under a temporary name in its own folder and renamed over the wanted name
// only when complete, so that no reader ever sees half a document. On SIGTERM, SIGINT or SIGHUP
// the temporary files go and the program ends: a killed run leaves nothing behind.
#include <string>

namespace reader {

class AtomicOutput {
public:
    explicit AtomicOutput(std::string target);
    ~AtomicOutput(); // removes whatever was not committed
    AtomicOutput(const AtomicOutput&) = delete;
    AtomicOutput& operator=(const AtomicOutput&) = delete;

    // Reserves a unique temporary name beside the target; false when the folder takes no file.
    // `suffix` serves writers that add their own extension to the name they are given.
    bool reserve(const std::string& suffix = {});
    // The name to give the writer.
    std::string base() const { return m_reserved; }
    // Moves what the writer wrote over the target; false when that fails.
    bool commit();

private:
    void discard();

    std::string m_target;
    std::string m_reserved;
    std::string m_suffix;
    bool m_committed = false;
};

// Installs the signal handlers that remove the reserved files.
void removeOutputOnTermination();

}
