#pragma once

#include <QString>

// The program's name, version and home page, kept in one place for every caption.
namespace about {

inline const QString kProgramTitle = QStringLiteral("Cartapareil");
constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 91;

// The program's own page, set when the program is built; only http and https
// addresses are ever handed to the system.
extern const QString kAuthorAddress;

// Title, a blank, major "." minor, each number in plain decimal: "Cartapareil 1.91".
QString ProgramTitleAndVersion(int major = kVersionMajor, int minor = kVersionMinor);

} // namespace about
