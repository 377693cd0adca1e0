/*
 * Carries out cInifile's requests with the profile-file functions. Each read or write hands the
 * object's current path, section, key and default to one call, and each write keeps 1 or 0 and the
 * failure reason. Saving and loading a window's place reuse the same object, pointing its key at
 * Maximised, Left, Top, Width and Height in turn and then putting back the caller's key and
 * default. Places are stored in twips: pixels times kTwipsPerPixel.
 */
#include "settings/cInifile.h"

#include "platform/Conversions.h"
#include "platform/Twips.h"
#include "settings/ProfileFile.h"

#include <QScreen>
#include <QWidget>

namespace {

// The gap in pixels kept between a restored window and each screen edge. LoadFormPosition turns it
// into twips.
constexpr int kMarginPixels = 4;

// Splits a NUL-separated list; text after the last NUL is a name cut by the
// capacity and is not taken.
void splitNameList(const QString& sList, bool bKeepEmpty, QStringList& sNames, qint32& lCount) {
    // Outputs are cleared first, so an empty list yields no names and a count of 0. For example,
    // "a\0\0b\0" gives "a", "" and "b" (count 3) with bKeepEmpty, or "a" and "b" (count 2)
    // without. "a\0bc" gives only "a".
    sNames.clear();
    lCount = 0;
    if (sList.isEmpty())
        return;
    qsizetype lStart = 0;
    qsizetype lNul = sList.indexOf(QChar(0), lStart);
    while (lNul >= 0) {
        const QString sItem = sList.mid(lStart, lNul - lStart);
        if (bKeepEmpty || !sItem.isEmpty()) {
            sNames.append(sItem);
            ++lCount;
        }
        lStart = lNul + 1;
        lNul = sList.indexOf(QChar(0), lStart);
    }
}

QString withoutNuls(QString sText) {
    // Every NUL goes, so what setValue hands to the write is the text that is stored.
    sText.remove(QChar(0));
    return sText;
}

} // namespace

QString cInifile::Value() const {
    // readValueWhole asks again with twice the capacity while a reply fills its buffer, so Value
    // has no length limit.
    return settings::readValueWhole([this](int capacity) {
        return settings::readProfileString(m_sPath, m_sSection, m_sKey, m_sDefault, capacity);
    });
}

void cInifile::setValue(const QString& sValue) {
    // m_lastFailure is filled by the write itself; the return code is 1 on success and 0 on
    // failure.
    m_lLastReturnCode = settings::writeProfileString(m_sPath, m_sSection, m_sKey,
                                                     withoutNuls(sValue), &m_lastFailure)
                            ? 1
                            : 0;
}

void cInifile::DeleteKey() {
    m_lLastReturnCode =
        settings::writeProfileString(m_sPath, m_sSection, m_sKey, std::nullopt, &m_lastFailure) ? 1
                                                                                                : 0;
}

void cInifile::DeleteSection() {
    // Without a key, the write removes the whole section.
    m_lLastReturnCode = settings::writeProfileString(m_sPath, m_sSection, std::nullopt,
                                                     std::nullopt, &m_lastFailure)
                            ? 1
                            : 0;
}

QString cInifile::INISection() const {
    return settings::readListWhole([this](int capacity) {
        return settings::readProfileString(m_sPath, m_sSection, std::nullopt, m_sDefault, capacity);
    });
}

void cInifile::setINISection(const QString& sSection) {
    // A write without a key removes the section, whatever the value.
    m_lLastReturnCode =
        settings::writeProfileString(m_sPath, m_sSection, std::nullopt, sSection, &m_lastFailure)
            ? 1
            : 0;
}

QString cInifile::Sections() const {
    return settings::readListWhole([this](int capacity) {
        return settings::readProfileString(m_sPath, std::nullopt, std::nullopt, m_sDefault,
                                           capacity);
    });
}

void cInifile::EnumerateCurrentSection(QStringList& sKey, qint32& lCount) const {
    // Key names keep empty entries, matching readProfileSection's listing. Section names drop them
    // (see EnumerateAllSections).
    splitNameList(INISection(), true, sKey, lCount);
}

void cInifile::EnumerateAllSections(QStringList& sSections, qint32& lCount) const {
    splitNameList(Sections(), false, sSections, lCount);
}

// A minimized window writes nothing and leaves the previous values in the file. A maximized one
// writes only Maximised=1, so the last normal place stays stored for when it is restored. The &&
// chain stops at the first failed write.
void cInifile::SaveFormPosition(QWidget& frmThis) {
    const QString sKey = m_sKey;
    const auto write = [this](const QString& sName, const QString& sValue) {
        m_sKey = sName;
        setValue(sValue);
        return Success();
    };
    const auto twipsText = [](int lPixels) {
        // The product is taken in qint64 so a large pixel value cannot overflow int before it
        // becomes text.
        return QString::number(qint64(lPixels) * platform::kTwipsPerPixel);
    };

    bool bDone = true;
    if (!frmThis.isMinimized()) {
        bDone = write(QStringLiteral("Maximised"),
                      frmThis.isMaximized() ? QStringLiteral("1") : QStringLiteral("0"));
        // pos() and size() are the frame's place and the inner size, the same
        // pair that move() and resize() take back.
        if (bDone && !frmThis.isMaximized()) {
            bDone = write(QStringLiteral("Left"), twipsText(frmThis.x())) &&
                    write(QStringLiteral("Top"), twipsText(frmThis.y())) &&
                    write(QStringLiteral("Width"), twipsText(frmThis.width())) &&
                    write(QStringLiteral("Height"), twipsText(frmThis.height()));
        }
    }
    m_sKey = sKey;
    if (!bDone)
        m_lLastReturnCode = 0;
}

void cInifile::LoadFormPosition(QWidget& frmThis, qint32 lMinWidth, qint32 lMinHeight) {
    const QString sKey = m_sKey;
    const QString sDefault = m_sDefault;
    const auto restore = [&] {
        m_sKey = sKey;
        m_sDefault = sDefault;
    };

    const QScreen* screen = frmThis.screen();
    // Without a screen there is nothing to fit against. Nothing is read or moved, and the request
    // reports 0.
    if (!screen) {
        restore();
        m_lLastReturnCode = 0;
        return;
    }

    // A missing key reads as text that is no number, so it falls back.
    m_sDefault = QStringLiteral("FAIL");
    // A key that is missing or not a 32-bit integer gives the fallback, which is the window's
    // current value in twips, so that side stays as it is.
    const auto read = [this](const QString& sName, qint64 lFallback) -> qint64 {
        m_sKey = sName;
        return CLngDefault(Value(), qint32(lFallback));
    };
    const qint64 lTpp = platform::kTwipsPerPixel;
    qint64 lLeft = read(QStringLiteral("Left"), frmThis.x() * lTpp);
    qint64 lTop = read(QStringLiteral("Top"), frmThis.y() * lTpp);
    qint64 lWidth = read(QStringLiteral("Width"), frmThis.width() * lTpp);
    qint64 lHeight = read(QStringLiteral("Height"), frmThis.height() * lTpp);

    // Minimums are applied before fitting, so fitting can still shrink a side below them on a
    // small screen.
    lWidth = qMax<qint64>(lWidth, lMinWidth);
    lHeight = qMax<qint64>(lHeight, lMinHeight);

    constexpr qint64 lMargin = kMarginPixels * platform::kTwipsPerPixel;
    const qint64 lScreenWidth = screen->geometry().width() * lTpp;
    const qint64 lScreenHeight = screen->geometry().height() * lTpp;
    // Keeps one side of the window inside the screen less its margin.
    const auto fit = [](qint64& lStart, qint64& lLength, qint64 lScreen) {
        if (lStart < lMargin)
            lStart = lMargin;
        if (lStart + lLength > lScreen - lMargin) {
            lStart = lScreen - lMargin - lLength;
            if (lStart < lMargin)
                lStart = lMargin;
            if (lStart + lLength > lScreen - lMargin)
                lLength = lScreen - lStart - lMargin;
        }
    };
    fit(lLeft, lWidth, lScreenWidth);
    fit(lTop, lHeight, lScreenHeight);

    // When fitting has left a side below its minimum, the window is neither moved nor resized, but
    // Maximised is still applied.
    if (lWidth >= lMinWidth && lHeight >= lMinHeight) {
        // Division truncates back to whole pixels.
        frmThis.move(int(lLeft / lTpp), int(lTop / lTpp));
        frmThis.resize(int(lWidth / lTpp), int(lHeight / lTpp));
    }
    // The fallback 0 leaves a window with a missing or bad key unmaximized; any nonzero number
    // maximizes it.
    if (read(QStringLiteral("Maximised"), 0) != 0)
        frmThis.setWindowState(frmThis.windowState() | Qt::WindowMaximized);

    // The caller's key and default come back, so the fixed names and "FAIL" do not leak into later
    // requests.
    restore();
}

qint32 cInifile::CLngDefault(const QString& sString, qint32 lDefault) {
    // conv::toInt32 gives no value for text that is not such a number, and then lDefault is used.
    return conv::toInt32(sString).value_or(lDefault);
}
