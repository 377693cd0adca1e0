/*
 * Reads and writes the player's preferences in per-user native settings, each call opening a new
 * QSettings under the same organisation and application name. Each write syncs at once and returns
 * true only when QSettings reports no error afterwards, so the caller learns of a write that
 * failed.
 */
#include "platform/Preferences.h"

#include <QSettings>

namespace platform {

namespace {

const QString kReadAloudKey = QStringLiteral("LireLesCartesAVoixHaute");
const QString kPairCountKey = QStringLiteral("NombreDePaires");

QSettings userSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Cartapareil"),
                     QStringLiteral("Cartapareil"));
}

} // namespace

bool readAloudPreference() {
    return userSettings().value(kReadAloudKey, false).toBool();
}

bool rememberReadAloud(bool on) {
    QSettings settings = userSettings();
    settings.setValue(kReadAloudKey, on);
    // QSettings writes its file whole through a temporary one.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

int pairCountPreference(int fallback) {
    bool ok = false;
    // A missing key gives an invalid QVariant, and a kept text such as "six" fails conversion:
    // both leave ok false, so the fallback is returned.
    const int pairs = userSettings().value(kPairCountKey).toInt(&ok);
    return ok ? pairs : fallback;
}

bool rememberPairCount(int pairs) {
    QSettings settings = userSettings();
    settings.setValue(kPairCountKey, pairs);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace platform

namespace platform {

QVariant preference(const QString& key, const QVariant& fallback) {
    return userSettings().value(key, fallback);
}

bool rememberPreference(const QString& key, const QVariant& value) {
    QSettings settings = userSettings();
    settings.setValue(key, value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace platform
