#pragma once

#include <cstdint>

namespace quillan {

// A window message as workers send it to the user-interface thread: its number and two values.
struct Message {
    uint32_t number = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// Where workers send their messages. Post returns at once; Send blocks until the owning thread has
// handled the message and returns the handler's result.
class MessageTarget {
public:
    virtual ~MessageTarget() = default;
    virtual void Post(uint32_t number, uintptr_t wParam = 0, intptr_t lParam = 0) = 0;
    virtual intptr_t Send(uint32_t number, uintptr_t wParam = 0, intptr_t lParam = 0) = 0;
};

} // namespace quillan
