#pragma once

// The system-wide font-smoothing switch, and the rule the program applies to it:
// switched on while the program runs when it was off, and off again at a normal close.
namespace platform {

class IFontSmoothing {
public:
    virtual ~IFontSmoothing() = default;
    virtual long get() = 0;
    virtual void set(bool on) = 0;
};

// The real switch: a system call on Windows, nothing where the system has no such setting.
class SystemFontSmoothing final : public IFontSmoothing {
public:
    long get() override;
    void set(bool on) override;
};

class FontSmoothingGuard {
public:
    explicit FontSmoothingGuard(IFontSmoothing& system) : m_system(system) {}
    void atStartUp();
    void atShutdown();
    long smoothingAtStart() const { return m_atStart; }

private:
    IFontSmoothing& m_system;
    long m_atStart = 0;
    bool m_started = false;
};

} // namespace platform
