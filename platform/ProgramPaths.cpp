#include "platform/ProgramPaths.h"

namespace app {
QString sAppPath;
QString sIniPath;
} // namespace app
