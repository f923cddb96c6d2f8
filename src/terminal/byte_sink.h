// Where the stream pump delivers each byte of a file: the byte dispatcher's
// front end.
#pragma once

#include <cstdint>

namespace tavo::terminal {

class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void stream_feed_byte(uint8_t byte) = 0;
};

} // namespace tavo::terminal
