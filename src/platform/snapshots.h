// Pictures of the screen that a script asks for while the program runs.
#pragma once

namespace tavo::platform {

class SnapshotRequests {
public:
    virtual ~SnapshotRequests() = default;
    // True once for each picture asked for, when its turn comes.
    virtual bool snapshot_due() = 0;
};

} // namespace tavo::platform
