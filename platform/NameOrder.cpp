#include "platform/NameOrder.h"

#include <QCollator>
#include <QLocale>

namespace platform {

namespace {

const QCollator& frenchCollator() {
    static const QCollator collator = [] {
        QCollator french(QLocale(QLocale::French, QLocale::France));
        french.setCaseSensitivity(Qt::CaseInsensitive);
        french.setNumericMode(false);
        french.setIgnorePunctuation(false);
        // Set up here, once, rather than at the first comparison.
        (void)french.compare(QStringLiteral("a"), QStringLiteral("b"));
        return french;
    }();
    return collator;
}

bool beginsWithLetterOrDigit(const QString& name) {
    return !name.isEmpty() && name.at(0).isLetterOrNumber();
}

} // namespace

int CompareNames(const QString& a, const QString& b) {
    // The dictionary ranks punctuation by classes of its own; the lists keep
    // the code order for a leading sign, which puts "(" before most others.
    const bool aWord = beginsWithLetterOrDigit(a);
    const bool bWord = beginsWithLetterOrDigit(b);
    if (aWord != bWord)
        return aWord ? 1 : -1;
    if (!aWord && !a.isEmpty() && !b.isEmpty() && a.at(0) != b.at(0))
        return a.at(0).unicode() < b.at(0).unicode() ? -1 : 1;

    if (const int french = frenchCollator().compare(a, b); french != 0)
        return french;
    if (const int folded = a.compare(b, Qt::CaseInsensitive); folded != 0)
        return folded;
    return a.compare(b, Qt::CaseSensitive);
}

} // namespace platform
