#include "about/ProgramInfo.h"

namespace about {

QString ProgramTitleAndVersion(int major, int minor) {
    return kProgramTitle + u' ' + QString::number(major) + u'.' + QString::number(minor);
}

} // namespace about
