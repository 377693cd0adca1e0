/*
 * Turns a wanted name into one file-name part by trimming it, replacing separators and control or
 * line-break characters with "-", and dropping leading dots, with the fallback when nothing is
 * left.
 */
#include "platform/FileNames.h"

namespace platform {

namespace {

bool isUnsafe(QChar c) {
    switch (c.category()) {
    case QChar::Other_Control:       // C0, DEL and C1
    case QChar::Separator_Line:      // U+2028
    case QChar::Separator_Paragraph: // U+2029
        return true;
    default:
        return c == u'/' || c == u'\\';
    }
}

} // namespace

QString SafeFileName(const QString& wanted, const QString& fallback) {
    QString name = wanted.trimmed();
    for (QChar& c : name) {
        if (isUnsafe(c))
            c = u'-';
    }
    qsizetype dots = 0;
    while (dots < name.size() && name[dots] == u'.')
        ++dots;
    // Trimmed again, so " ..a/b " ends as "a-b", not " a-b".
    name = name.mid(dots).trimmed();
    return name.isEmpty() ? fallback : name;
}

} // namespace platform
