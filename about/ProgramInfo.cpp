/*
 * Defines the author address from a value fixed at build time, and builds the window caption.
 */
#include "about/ProgramInfo.h"

namespace about {

const QString kAuthorAddress = QString::fromUtf8(CARTAPAREIL_AUTHOR_URL);

QString ProgramTitleAndVersion(int major, int minor) {
    return kProgramTitle + u' ' + QString::number(major) + u'.' + QString::number(minor);
}

} // namespace about
