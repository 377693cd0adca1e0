#pragma once

#include "settings/cInifile.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The settings-file routines of the program. They all go through one shared
// cInifile, which keeps the path, section, key and default the last routine
// set: after ListIniKeys, setting its Key and reading its Value reads a listed
// key exactly as ReadIniValue would.
namespace modReadWriteINI {

// The shared object, created by its first use and kept until the program ends.
cInifile& oIniFile();

// Section names found by the last ListIniSections. The original numbers them
// 1 to lIniSectionCount; here the name numbered i is sIniSections[i - 1].
extern QStringList sIniSections;
extern qint32 lIniSectionCount;
// Key names found by the last ListIniKeys, in file order, numbered as above.
extern QStringList sIniKeys;
extern qint32 lIniKeyCount;

QString ReadIniValue(const QString& sPath, const QString& sSection, const QString& sKey);
void WriteIniValue(const QString& sPath, const QString& sSection, const QString& sKey,
                   const QString& sValue);
void ListIniSections(const QString& sPath);
void ListIniKeys(const QString& sPath, const QString& sSection);
void DeleteIniKey(const QString& sPath, const QString& sSection, const QString& sKey);
void DeleteIniSection(const QString& sPath, const QString& sSection);

} // namespace modReadWriteINI
