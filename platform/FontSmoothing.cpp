#include "platform/FontSmoothing.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace platform {

long SystemFontSmoothing::get() {
#ifdef _WIN32
    BOOL value = FALSE;
    SystemParametersInfoA(SPI_GETFONTSMOOTHING, 0, &value, 0);
    return value ? 1 : 0;
#else
    // No system-wide setting here: report it as on, so that nothing is ever switched.
    return 1;
#endif
}

void SystemFontSmoothing::set(bool on) {
#ifdef _WIN32
    SystemParametersInfoA(SPI_SETFONTSMOOTHING, on ? 1 : 0, nullptr, SPIF_UPDATEINIFILE);
#else
    (void)on;
#endif
}

void FontSmoothingGuard::atStartUp() {
    m_atStart = m_system.get();
    m_started = true;
    if (m_atStart == 0)
        m_system.set(true);
}

void FontSmoothingGuard::atShutdown() {
    if (m_started && m_atStart == 0)
        m_system.set(false);
}

} // namespace platform
