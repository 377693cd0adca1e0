#pragma once

#include <functional>

// Whether a screen reader runs on the desktop: the game's own voice keeps
// silent only then, so that it never speaks over the reader.
namespace platform {

class IScreenReader {
public:
    virtual ~IScreenReader() = default;
    // Asked at once; the first question may start following the answer.
    virtual bool isRunning() = 0;
    // Runs on the window's thread each time a screen reader starts or stops.
    virtual void setListener(std::function<void()> listener) = 0;
};

} // namespace platform
