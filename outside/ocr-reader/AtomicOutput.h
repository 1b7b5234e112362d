#pragma once
// A document written under a temporary name in its own folder and renamed over the wanted name
// only when complete, so that no reader ever sees half a document. On SIGTERM, SIGINT or SIGHUP
// the temporary files go and the program ends. A run killed outright cannot remove them, so each
// temporary file stays locked while its run lives, and the next run in the folder removes those
// whose run is gone.
#include <optional>
#include <string>

namespace reader {

// The file a document named `output` replaces: the output itself when it is a regular file or
// nothing yet, the file a symbolic link names when that is a regular file. Nothing for anything
// else (a device, a folder, a pipe, a link to one of those or to nothing): renaming over it would
// replace it with a file, and writing into it is no document.
std::optional<std::string> documentPath(const std::string& output);

// Removes the temporary files in `folder` left by runs that no longer live.
void removeAbandonedPartials(const std::string& folder);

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
    // Moves what the writer wrote over the target; false when that fails, or when the target has
    // meanwhile become something other than a regular file.
    bool commit();

private:
    void discard();

    std::string m_target;
    std::string m_reserved;
    std::string m_suffix;
    int m_lock = -1; // open on the reserved file while this run lives
    bool m_committed = false;
};

// Installs the signal handlers that remove the reserved files.
void removeOutputOnTermination();

// The folder part of a path ("." for a bare name).
std::string folderOf(const std::string& path);

}
