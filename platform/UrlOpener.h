#pragma once

#include <QString>

namespace platform {

// Opens a web address with the user's default program.
class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    virtual bool open(const QString& address) = 0;
};

class DesktopUrlOpener final : public IUrlOpener {
public:
    bool open(const QString& address) override;
};

} // namespace platform
