#pragma once
#include <QString>
#include <functional>
#include <memory>

namespace sys {

// One running copy per settings folder. The first copy holds a lock that the system drops with the
// process, however it ends, and listens for later copies; a later copy asks it to come to the front.
class SingleInstance {
public:
    // folder: the settings folder the copies would share.
    explicit SingleInstance(const QString& folder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True for the first copy, and when no lock can be had at all (then every copy runs).
    bool first() const;
    // From a later copy: asks the first to come to the front. False when it could not be reached.
    bool activateFirst();

    // In the first copy, on the GUI thread, each time a later copy asks.
    std::function<void()> OnActivate;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}
