#pragma once

#include "settings/ProfileFile.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QWidget;

// The path, section, key and default text of the next settings-file request,
// and the result of the last write. The object keeps no file open: every
// request opens, reads or rewrites, and closes the file.
class cInifile {
public:
    // Result of the last write: nonzero when done, 0 when it failed.
    qint32 LastReturnCode() const { return m_lLastReturnCode; }
    bool Success() const { return m_lLastReturnCode != 0; }
    // Why the last write failed, so that the user can be told.
    settings::WriteFailure LastFailure() const { return m_lastFailure; }

    QString Default() const { return m_sDefault; }
    void setDefault(const QString& sDefault) { m_sDefault = sDefault; }
    QString Path() const { return m_sPath; }
    void setPath(const QString& sPath) { m_sPath = sPath; }
    QString Key() const { return m_sKey; }
    void setKey(const QString& sKey) { m_sKey = sKey; }
    QString Section() const { return m_sSection; }
    void setSection(const QString& sSection) { m_sSection = sSection; }

    // The value of Key in Section, or Default when it is missing; whole,
    // however long.
    QString Value() const;
    // Stores the value without its NUL characters.
    void setValue(const QString& sValue);

    void DeleteKey();
    void DeleteSection();

    // The key names of Section, each followed by a NUL: all of them, however
    // many.
    QString INISection() const;
    // Removes Section whatever the text given: the text itself is not stored.
    void setINISection(const QString& sSection);

    // The names of all sections, each followed by a NUL: all of them.
    QString Sections() const;

    // The key names of Section, empty names included. sKey[0] is the first
    // name (the first of indices 1 to lCount in the original numbering).
    void EnumerateCurrentSection(QStringList& sKey, qint32& lCount) const;
    // The section names, empty names left out; indexed like the keys above.
    void EnumerateAllSections(QStringList& sSections, qint32& lCount) const;

    // Window state, place and size in twips, kept in Section.
    void SaveFormPosition(QWidget& frmThis);
    // Reads them back, keeping the window on the screen and at least
    // lMinWidth × lMinHeight twips.
    void LoadFormPosition(QWidget& frmThis, qint32 lMinWidth, qint32 lMinHeight);

    // sString as a 32-bit integer, or lDefault when it is no such number.
    static qint32 CLngDefault(const QString& sString, qint32 lDefault);

private:
    qint32 m_lLastReturnCode = 0;
    settings::WriteFailure m_lastFailure = settings::WriteFailure::None;
    QString m_sDefault;
    QString m_sPath;
    QString m_sKey;
    QString m_sSection;
};
