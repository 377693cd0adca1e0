/*
 * Free routines over one shared cInifile. Each sets the path, section and key on the shared object
 * and then makes one request, so the object keeps naming the last file touched. Name listings fill
 * the module-level lists and counts rather than returning them. The routines that return bool call
 * the settings functions directly and report through their result and `failure`.
 */
#include "settings/modReadWriteINI.h"

#include "settings/ProfileFile.h"

namespace modReadWriteINI {

// Filled by ListIniSections, with empty section names left out.
QStringList sIniSections;
qint32 lIniSectionCount = 0;
// Filled by ListIniKeys and ReadIniSection, with empty key names kept.
QStringList sIniKeys;
qint32 lIniKeyCount = 0;

cInifile& oIniFile() {
    // A single object, built on the first call and shared by every routine here.
    static cInifile oShared;
    return oShared;
}

// None of the routines reports a failed write: the result stays in the shared
// object's LastReturnCode for whoever wants it.

QString ReadIniValue(const QString& sPath, const QString& sSection, const QString& sKey) {
    cInifile& oIni = oIniFile();
    oIni.setPath(sPath);
    oIni.setSection(sSection);
    oIni.setKey(sKey);
    // With an empty default, a missing key reads as empty text.
    oIni.setDefault(QString());
    return oIni.Value();
}

void WriteIniValue(const QString& sPath, const QString& sSection, const QString& sKey,
                   const QString& sValue) {
    cInifile& oIni = oIniFile();
    oIni.setPath(sPath);
    oIni.setSection(sSection);
    oIni.setKey(sKey);
    oIni.setDefault(QString());
    oIni.setValue(sValue);
}

void ListIniSections(const QString& sPath) {
    cInifile& oIni = oIniFile();
    oIni.setPath(sPath);
    oIni.EnumerateAllSections(sIniSections, lIniSectionCount);
}

void ListIniKeys(const QString& sPath, const QString& sSection) {
    cInifile& oIni = oIniFile();
    oIni.setPath(sPath);
    oIni.setSection(sSection);
    oIni.EnumerateCurrentSection(sIniKeys, lIniKeyCount);
}

QList<std::pair<QString, QString>> ReadIniSection(const QString& sPath, const QString& sSection) {
    cInifile& oIni = oIniFile();
    oIni.setPath(sPath);
    oIni.setSection(sSection);
    oIni.setDefault(QString());
    // One reading gives every key with its value. sIniKeys and lIniKeyCount end up as ListIniKeys
    // would leave them, without reading the file once per key.
    QList<std::pair<QString, QString>> entries = settings::readProfileSection(sPath, sSection);
    sIniKeys.clear();
    sIniKeys.reserve(entries.size());
    for (const auto& entry : entries)
        sIniKeys.append(entry.first);
    lIniKeyCount = static_cast<qint32>(sIniKeys.size());
    return entries;
}

void DeleteIniKey(const QString& sPath, const QString& sSection, const QString& sKey) {
    cInifile& oIni = oIniFile();
    oIni.setPath(sPath);
    oIni.setSection(sSection);
    oIni.setKey(sKey);
    oIni.DeleteKey();
}

void DeleteIniSection(const QString& sPath, const QString& sSection) {
    cInifile& oIni = oIniFile();
    oIni.setPath(sPath);
    oIni.setSection(sSection);
    oIni.DeleteSection();
}

// The shared object keeps naming the file and section, as after any routine.
bool ReplaceIniSection(const QString& sPath, const QString& sSection,
                       const QList<std::pair<QString, QString>>& entries,
                       settings::WriteFailure* failure) {
    cInifile& oIni = oIniFile();
    oIni.setPath(sPath);
    oIni.setSection(sSection);
    // The write goes around the shared object, so its LastReturnCode and LastFailure are left
    // untouched; the result is returned instead.
    return settings::replaceProfileSection(sPath, sSection, entries, failure);
}

bool RenameIniKey(const QString& sPath, const QString& sSection, const QString& sOldKey,
                  const QString& sNewKey, settings::WriteFailure* failure) {
    cInifile& oIni = oIniFile();
    oIni.setPath(sPath);
    oIni.setSection(sSection);
    // The key is set to the new name, the one the entry has after a successful rename.
    oIni.setKey(sNewKey);
    return settings::renameProfileKey(sPath, sSection, sOldKey, sNewKey, failure);
}

bool EditIniFile(const QString& sPath, const QList<IniEdit>& edits,
                 settings::WriteFailure* failure) {
    // Only the path is set, because each edit names its own section and key.
    oIniFile().setPath(sPath);
    return settings::editProfile(sPath, edits, failure);
}

bool IsStorableIniKey(const QString& sKey) {
    return settings::isStorableKeyName(sKey);
}

} // namespace modReadWriteINI
