#pragma once

#include "settings/ProfileFile.h"
#include "settings/cInifile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <utility>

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

// Every entry of a section, name and whole value, in file order, from one
// reading of the file: what ListIniKeys then a ReadIniValue of each listed key
// give (see settings::readProfileSection). The key names are left in sIniKeys
// and lIniKeyCount as ListIniKeys leaves them.
QList<std::pair<QString, QString>> ReadIniSection(const QString& sPath, const QString& sSection);

// A whole section written anew in one write of the file, so that a failed or
// interrupted write leaves the old section whole. Returns false when nothing
// was written (see settings::replaceProfileSection).
bool ReplaceIniSection(const QString& sPath, const QString& sSection,
                       const QList<std::pair<QString, QString>>& entries,
                       settings::WriteFailure* failure = nullptr);
// A key renamed in one write, its value kept; false when nothing was written
// (see settings::renameProfileKey).
bool RenameIniKey(const QString& sPath, const QString& sSection, const QString& sOldKey,
                  const QString& sNewKey, settings::WriteFailure* failure = nullptr);
// Changes of several sections made in one write of the file; false when
// nothing was written (see settings::editProfile).
using IniEdit = settings::ProfileEdit;
bool EditIniFile(const QString& sPath, const QList<IniEdit>& edits,
                 settings::WriteFailure* failure = nullptr);
// Whether a key of that name reads back exactly as written.
bool IsStorableIniKey(const QString& sKey);

} // namespace modReadWriteINI
