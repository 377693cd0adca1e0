#include "settings/ProfileFile.h"

#include "platform/OutsideFile.h"
#include "settings/AnsiText.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QStringList>
#include <QVarLengthArray>
#include <algorithm>
#include <limits>
#include <map>
#include <memory>

namespace settings {

namespace {

enum class LineKind : quint32 {
    Blank,  // nothing but blanks
    Text,   // a comment (first character ";") or any other text: kept, never read
    Header, // "[name]"
    Entry,  // "key=value"
};

// One line of the file, or a run of blank lines or of text lines, which
// nothing reads and a rewrite gives back as they were: a file of a million
// blank lines costs one record. A record is 8 bytes, so that a file of tiny
// entries costs little more than its own text; its name and value are found
// again from its text when asked for.
struct Line {
    // Text: where it starts in the document's text; made: its index in `made`.
    quint32 start = 0;
    // Text: its characters, the line ends within a run included.
    quint32 size : 29 = 0;
    quint32 kind : 2 = 0;
    quint32 made : 1 = 0;

    LineKind lineKind() const { return static_cast<LineKind>(kind); }
};
static_assert(sizeof(Line) == 8);
// A run, or a single line, longer than this is cut into records or kept as a
// made line: texts that large never come from a file, whose limit is 4 MB.
constexpr qsizetype kLongestRecord = (qsizetype(1) << 29) - 1;

// What a line says, found from its text.
struct LineView {
    QStringView raw;
    LineKind kind = LineKind::Blank;
    QStringView name;          // section name of a header, key name of an entry
    qsizetype valueStart = -1; // entry: the position just after its "="
};

// The file's lines and the texts they look into: the decoded file, and the
// lines a write makes. A QString keeps its characters in place when the list
// holding it grows, so the views stay valid.
struct Document {
    QString text;
    QStringList made;
    QList<Line> lines;

    QStringView rawOf(const Line& line) const {
        return line.made ? QStringView(made[line.start])
                         : QStringView(text).sliced(line.start, line.size);
    }
    LineView at(qsizetype i) const;
};

// The lines of sections sharing one name: each range starts at a header and
// ends before the next header or at the end of the file.
struct SectionRange {
    qsizetype header;
    qsizetype end;
};
// A name seldom has more than a few sections: they fit without an allocation
// per request.
using SectionRanges = QVarLengthArray<SectionRange, 4>;

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QStringView trimBlanks(QStringView text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.sliced(first, last - first);
}

bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A name as the file tells names apart: ignoring case, each character folded
// on its own, which is how both a case-insensitive comparison and a folded
// copy of the whole name see it. It looks into text that outlives it, so a
// set of a file's names costs no copy of any name.
struct FoldedName {
    QStringView text;
    friend bool operator==(FoldedName a, FoldedName b) { return sameName(a.text, b.text); }
};

size_t qHash(FoldedName name, size_t seed) {
    const QStringView text = name.text;
    size_t hash = seed;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t point = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            point = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        hash = hash * 31 + QChar::toCaseFolded(point);
    }
    return hash;
}

LineView classify(QStringView view) {
    LineView line;
    line.raw = view;
    qsizetype p = 0;
    while (p < view.size() && isBlank(view[p]))
        ++p;
    if (p == view.size()) {
        line.kind = LineKind::Blank;
    } else if (view[p] == u'[') {
        // An unclosed bracket still opens a section: it is the line's plain
        // intent, and it keeps a key that starts with "[" from ever reading as
        // an entry.
        qsizetype close = view.indexOf(u']', p + 1);
        if (close < 0)
            close = view.size();
        line.kind = LineKind::Header;
        line.name = trimBlanks(view.sliced(p + 1, close - p - 1));
    } else if (view[p] == u';') {
        line.kind = LineKind::Text;
    } else {
        const qsizetype equals = view.indexOf(u'=', p);
        if (equals < 0) {
            line.kind = LineKind::Text;
        } else {
            line.kind = LineKind::Entry;
            line.name = trimBlanks(view.sliced(p, equals - p));
            line.valueStart = equals + 1;
        }
    }
    return line;
}

LineView Document::at(qsizetype i) const {
    const Line& line = lines[i];
    if (line.lineKind() == LineKind::Header || line.lineKind() == LineKind::Entry)
        return classify(rawOf(line));
    return {rawOf(line), line.lineKind(), {}, -1};
}

// The kind of a line without the cost of finding its name: the parse asks
// it of every line.
LineKind kindOf(QStringView view) {
    qsizetype p = 0;
    while (p < view.size() && isBlank(view[p]))
        ++p;
    if (p == view.size())
        return LineKind::Blank;
    if (view[p] == u'[')
        return LineKind::Header;
    if (view[p] == u';' || view.indexOf(u'=', p) < 0)
        return LineKind::Text;
    return LineKind::Entry;
}

// One pass: lines end at LF, and a CR just before it belongs to the line end,
// so files with CR LF and with LF alone read the same. Neighbouring blank
// lines, and neighbouring text lines, make one record: `add` gets each record
// with the offset and length of its text.
template <typename Add> void eachRecord(QStringView text, Add add) {
    qsizetype runStart = 0;
    qsizetype runEnd = 0;
    bool inRun = false;
    LineKind runKind = LineKind::Blank;
    const auto endRun = [&] {
        if (inRun)
            add(runStart, runEnd - runStart, runKind);
        inRun = false;
    };
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        const qsizetype next = end < 0 ? text.size() : end + 1;
        if (end < 0)
            end = text.size();
        if (end > start && text[end - 1] == u'\r')
            --end;
        const LineKind kind = kindOf(text.sliced(start, end - start));
        if (kind == LineKind::Blank || kind == LineKind::Text) {
            if (!inRun || runKind != kind || end - runStart > kLongestRecord) {
                endRun();
                inRun = true;
                runKind = kind;
                runStart = start;
            }
            runEnd = end;
        } else {
            endRun();
            add(start, end - start, kind);
        }
        start = next;
    }
    endRun();
}

// The records are counted first, so that the list is made once at its size:
// growing it would hold two copies at its largest.
void parse(Document& document) {
    const QStringView text = document.text;
    qsizetype count = 0;
    eachRecord(text, [&count](qsizetype, qsizetype, LineKind) { ++count; });
    document.lines.reserve(count);
    eachRecord(text, [&document, text](qsizetype start, qsizetype size, LineKind kind) {
        Line line;
        line.kind = static_cast<quint32>(kind);
        if (size > kLongestRecord) {
            line.made = 1;
            line.start = static_cast<quint32>(document.made.size());
            document.made.append(text.sliced(start, size).toString());
        } else {
            line.start = static_cast<quint32>(start);
            line.size = static_cast<quint32>(size);
        }
        document.lines.append(line);
    });
}

// The file's text, as far as it is read: a missing file reads as no text,
// and `whole` tells whether it is the whole file, which a write needs so as
// not to cut it.
struct FileText {
    QString text;
    bool whole = true;
    WriteFailure unreadable = WriteFailure::None; // why nothing could be read
    int mode = -1; // the permission bits of the file read; none for no file
};

// The first bytes of a larger file are read, cut after their last whole line:
// a file of many megabytes (a copy gone wrong) would otherwise cost seconds
// per request. The program's own files stay far below: 4096 themes of 500
// characters.
constexpr qint64 kMaxReadBytes = 4 * 1024 * 1024;

WriteFailure failureOf(platform::FileProblem problem) {
    using platform::FileProblem;
    switch (problem) {
    case FileProblem::None:
    case FileProblem::Missing:
        return WriteFailure::None;
    case FileProblem::Link:
        return WriteFailure::IsLink;
    case FileProblem::Directory:
    case FileProblem::NotRegular:
        return WriteFailure::NotRegular;
    case FileProblem::NoPermission:
        return WriteFailure::NoPermission;
    case FileProblem::DiskFull:
        return WriteFailure::DiskFull;
    case FileProblem::QuotaFull:
        return WriteFailure::QuotaFull;
    case FileProblem::ReadOnlyDisk:
        return WriteFailure::ReadOnlyDisk;
    case FileProblem::TooLarge:
    case FileProblem::OtherError:
        break;
    }
    return WriteFailure::Unreadable;
}

// Reads the file through the outside-file helper: a settings file may come
// with a deck from anywhere, so a link is never followed (a write through it
// would change whatever it points at), and only a regular file is read: a
// FIFO would wait for a writer for ever, and a folder or a device holds no
// settings. Such a file reads as empty and no write replaces it. A missing
// file reads as no bytes.
FileText loadText(const QString& path) {
    FileText file;
    const platform::OpenedFile opened = platform::openOutsideFile(path, platform::Links::Refuse);
    if (!opened.file) {
        file.unreadable = failureOf(opened.problem);
        return file;
    }
    // Decoded piece by piece as it is read, so that the file is never held
    // twice, as bytes and as text. The code page keeps no state from one
    // byte to the next and gives one character for each, so pieces decode
    // as the whole would. A file that grows meanwhile is read as far as the
    // limit.
    file.text.reserve(qMin<qint64>(opened.size, kMaxReadBytes + 1));
    QByteArray piece(64 * 1024, Qt::Uninitialized);
    qint64 total = 0;
    while (total <= kMaxReadBytes) {
        const qint64 got =
            opened.file->read(piece.data(), qMin<qint64>(piece.size(), kMaxReadBytes + 1 - total));
        if (got < 0 || opened.file->error() != QFileDevice::NoError) {
            file.text = QString();
            file.unreadable = WriteFailure::Unreadable;
            return file;
        }
        if (got == 0)
            break;
        file.text += decodeAnsi(QByteArrayView(piece.constData(), got));
        total += got;
    }
    file.mode = static_cast<int>(opened.mode);
    if (total > kMaxReadBytes) {
        file.text.truncate(file.text.lastIndexOf(u'\n', kMaxReadBytes - 1) + 1);
        file.whole = false;
    }
    return file;
}

} // namespace

// What the list of a section's keys and the read of the section whole
// answer: the key names in file order, each followed by a NUL, and the
// entries as readProfileSection gives them.
struct SectionAnswers {
    QString keyList;
    QList<std::pair<QString, QString>> entries;
};

// A file's text and the lines parsed from it. The lists that reads answer are
// worked out on first use and kept with the lines: a reader of a text in
// memory asks for the same list again and again (a whole read asks with
// growing room, an import lists the keys and then reads each), and a list
// costs a copy and a folded copy of every name in it.
struct ParsedText {
    Document document;

    mutable QMutex answersMutex; // a parsed text is shared by all its readers
    mutable std::optional<QString> sectionList;
    // By the first header of the section's name: the one section a request
    // reaches, whatever letter case it uses.
    mutable std::map<qsizetype, std::shared_ptr<const SectionAnswers>> sectionAnswers;
};

namespace {

std::shared_ptr<const ParsedText> parseText(QString&& text) {
    auto parsed = std::make_shared<ParsedText>();
    parsed->document.text = std::move(text);
    parse(parsed->document);
    return parsed;
}

// The bytes are let go as soon as they are decoded, before the lines are
// parsed.
std::shared_ptr<const ParsedText> parseText(QByteArray&& bytes) {
    QString text = decodeAnsi(bytes);
    bytes = QByteArray();
    return parseText(std::move(text));
}

// The lines of the file a read looks at, parsed for this read alone: nothing
// of it is kept once the read is answered. A file that cannot be read reads
// as an empty one.
std::shared_ptr<const ParsedText> parsedForReading(const QString& path) {
    return parseText(std::move(loadText(path).text));
}

// A line made by a write, kept alive by the document.
Line makeLine(Document& document, const QString& raw) {
    Line line;
    line.made = 1;
    line.start = static_cast<quint32>(document.made.size());
    line.kind = static_cast<quint32>(classify(raw).kind);
    document.made.append(raw);
    return line;
}

// Appends the text in the code page. Most text lies in the part of the code
// page Latin-1 shares, which is copied here character by character without a
// buffer of its own.
void appendAnsi(QByteArray& bytes, QStringView text) {
    const qsizetype at = bytes.size();
    bytes.resize(at + text.size());
    char* out = bytes.data() + at;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80 && !(c >= 0xA0 && c <= 0xFF)) {
            bytes.resize(at + i);
            bytes += encodeAnsi(text.sliced(i));
            return;
        }
        out[i] = static_cast<char>(c);
    }
}

// The file's bytes for these lines: CR LF after each, in the code page. A run
// gives back each of its lines, its LF line ends made CR LF.
QByteArray bytesOf(const Document& document) {
    qsizetype size = 0;
    for (const Line& line : document.lines)
        size += document.rawOf(line).size() + 2;
    QByteArray bytes;
    bytes.reserve(size);
    for (const Line& line : document.lines) {
        const QStringView raw = document.rawOf(line);
        const bool run =
            !line.made && (line.lineKind() == LineKind::Blank || line.lineKind() == LineKind::Text);
        qsizetype from = 0;
        for (qsizetype end = run ? raw.indexOf(u'\n') : -1; end >= 0;
             end = raw.indexOf(u'\n', from)) {
            // A CR before the LF was the line's end; it stays one.
            const qsizetype lineEnd = end > from && raw[end - 1] == u'\r' ? end - 1 : end;
            appendAnsi(bytes, raw.sliced(from, lineEnd - from));
            bytes += "\r\n";
            from = end + 1;
        }
        appendAnsi(bytes, raw.sliced(from));
        bytes += "\r\n";
    }
    return bytes;
}

// The whole file goes to a new file beside it, which replaces the old one
// only once completely written: a failed or interrupted write leaves the
// previous file whole. The new file takes the place of the name itself, never
// of what a link there would point at, and keeps the old file's permissions.
// A file the reader could not take whole afterwards is not written: the next
// save would have to refuse it.
WriteFailure saveBytes(const QString& path, const QByteArray& bytes, int mode) {
    if (bytes.size() > kMaxReadBytes)
        return WriteFailure::ResultTooLarge;
    const platform::WriteResult written = platform::replaceFile(path, bytes, mode);
    if (written.ok())
        return WriteFailure::None;
    const WriteFailure failure = failureOf(written.problem);
    return failure == WriteFailure::Unreadable ? WriteFailure::NotWritten : failure;
}

SectionRanges findSections(const Document& document, QStringView section) {
    const QList<Line>& lines = document.lines;
    SectionRanges ranges;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].lineKind() != LineKind::Header)
            continue;
        if (!ranges.isEmpty() && ranges.last().end < 0)
            ranges.last().end = i;
        if (sameName(document.at(i).name, section))
            ranges.append({i, -1});
    }
    if (!ranges.isEmpty() && ranges.last().end < 0)
        ranges.last().end = lines.size();
    return ranges;
}

// The names, each followed by a NUL, then one more NUL; when that does not fit
// the capacity, the last name begun is cut and followed by two NULs. `list` is
// the names each followed by a NUL (empty for no name).
ProfileReply nameList(const QString& list, int capacity) {
    if (capacity < 1 || list.isEmpty())
        return {QString(qMin(capacity, 1), QChar(0)), 0};
    if (list.size() + 1 <= capacity)
        return {list + QChar(0), int(list.size())};
    if (capacity < 2)
        return {QString(capacity, QChar(0)), 0};
    QString cut(capacity, QChar(0));
    std::copy_n(list.constData(), capacity - 2, cut.data());
    return {cut, capacity - 2};
}

QString joinedNames(const QStringList& names) {
    QString list;
    qsizetype size = 0;
    for (const QString& name : names)
        size += name.size() + 1;
    list.reserve(size);
    for (const QString& name : names) {
        list += name;
        list += QChar(0);
    }
    return list;
}

ProfileReply plainText(QStringView text, int capacity) {
    if (capacity < 1)
        return {};
    const QStringView shown = text.left(capacity - 1);
    QString reply(shown.size() + 1, QChar(0));
    std::copy(shown.begin(), shown.end(), reply.begin());
    return {reply, int(shown.size())};
}

// Names that differ only in case count once, under their first spelling.
// `list` holds names each followed by a NUL.
void appendOnce(QString& list, QSet<FoldedName>& seen, QStringView name) {
    const qsizetype before = seen.size();
    seen.insert({name});
    if (seen.size() != before) {
        list += name;
        list += QChar(0);
    }
}

// A name or value the reader would split otherwise than it was written could
// make a key or section appear that nobody wrote, or hide one that was: such a
// write is refused whole and the file left as it was.
bool isSafeSectionName(QStringView name) {
    return !name.contains(u']') && !name.contains(u'\r') && !name.contains(u'\n') &&
           !name.contains(QChar(0));
}

bool isSafeKeyName(QStringView key) {
    // "[" would open a section and ";" make a comment; a key without a name
    // could not be told from a stray "=" line.
    return !key.isEmpty() && key[0] != u'[' && key[0] != u';' && !key.contains(u'=') &&
           !key.contains(u'\r') && !key.contains(u'\n') && !key.contains(QChar(0));
}

bool isSafeValue(QStringView value) {
    return !value.contains(u'\r') && !value.contains(u'\n') && !value.contains(QChar(0));
}

QString requestName(const QString& name) {
    const QString ansi = toAnsi(name);
    const QStringView trimmed = trimBlanks(ansi);
    return trimmed.size() == ansi.size() ? ansi : trimmed.toString();
}

bool removeSection(Document& document, const QString& section) {
    QList<Line>& lines = document.lines;
    const SectionRanges ranges = findSections(document, section);
    for (qsizetype r = ranges.size() - 1; r >= 0; --r)
        lines.remove(ranges[r].header, ranges[r].end - ranges[r].header);
    return !ranges.isEmpty();
}

bool removeKey(Document& document, const QString& section, const QString& key) {
    QList<Line>& lines = document.lines;
    const SectionRanges ranges = findSections(document, section);
    bool changed = false;
    // Every entry of the key goes, so that no later duplicate comes to light.
    for (qsizetype r = ranges.size() - 1; r >= 0; --r) {
        for (qsizetype i = ranges[r].end - 1; i > ranges[r].header; --i) {
            if (lines[i].lineKind() == LineKind::Entry && sameName(document.at(i).name, key)) {
                lines.remove(i);
                changed = true;
            }
        }
    }
    return changed;
}

bool setKey(Document& document, const QString& section, const QString& key, const QString& value) {
    QList<Line>& lines = document.lines;
    const SectionRanges ranges = findSections(document, section);
    for (const SectionRange& range : ranges) {
        for (qsizetype i = range.header + 1; i < range.end; ++i) {
            if (lines[i].lineKind() != LineKind::Entry)
                continue;
            const LineView line = document.at(i);
            if (!sameName(line.name, key))
                continue;
            // The line keeps everything up to its "=", so the key keeps the
            // spelling it had.
            const QString raw = line.raw.first(line.valueStart).toString() + value;
            if (line.raw == raw)
                return false;
            lines[i] = makeLine(document, raw);
            return true;
        }
    }
    const QString entry = key + u'=' + value;
    if (ranges.isEmpty()) {
        lines.append(makeLine(document, u'[' + section + u']'));
        lines.append(makeLine(document, entry));
        return true;
    }
    // After the last line of the section that is not blank, so that blank
    // lines before the next header stay where they are.
    qsizetype at = ranges.last().header;
    for (qsizetype i = at + 1; i < ranges.last().end; ++i) {
        if (lines[i].lineKind() != LineKind::Blank)
            at = i;
    }
    lines.insert(at + 1, makeLine(document, entry));
    return true;
}

// The names of all sections, each followed by a NUL: sections that share a
// name count once, under their first spelling.
QString sectionListOf(const Document& document) {
    QString list;
    QSet<FoldedName> seen;
    for (qsizetype i = 0; i < document.lines.size(); ++i) {
        if (document.lines[i].lineKind() == LineKind::Header)
            appendOnce(list, seen, document.at(i).name);
    }
    return list;
}

// The key list and the entries of the section these ranges make up.
SectionAnswers sectionAnswersOf(const Document& document, const SectionRanges& ranges) {
    const QList<Line>& lines = document.lines;
    // The first entry of each name, found by its folded name: a read takes the
    // first entry whose name equals the requested one ignoring case.
    QHash<FoldedName, qsizetype> firstEntry;
    QStringList names;
    QList<qsizetype> nameLines; // the line each name comes from
    for (const SectionRange& range : ranges) {
        for (qsizetype i = range.header + 1; i < range.end; ++i) {
            if (lines[i].lineKind() != LineKind::Entry)
                continue;
            const FoldedName folded{document.at(i).name};
            if (!firstEntry.contains(folded)) {
                firstEntry.insert(folded, i);
                names.append(folded.text.toString());
                nameLines.append(i);
            }
        }
    }

    SectionAnswers answers;
    answers.keyList = joinedNames(names);
    answers.entries.reserve(names.size());
    for (qsizetype n = 0; n < names.size(); ++n) {
        const QString& name = names[n];
        // A name that a request takes as it stands finds its own line, the
        // first of its name.
        if (!name.contains(QChar(0)) && requestName(name) == name) {
            const LineView line = document.at(nameLines[n]);
            answers.entries.append({name, trimBlanks(line.raw.sliced(line.valueStart)).toString()});
            continue;
        }
        // A name that holds a NUL reaches its reader as the pieces between the
        // NULs, each read as a name of its own.
        const QStringList pieces =
            name.contains(QChar(0)) ? name.split(QChar(0)) : QStringList{name};
        for (const QString& piece : pieces) {
            const QString lookedUp = requestName(piece);
            const qsizetype at = firstEntry.value({lookedUp}, -1);
            QString value;
            if (at >= 0) {
                const LineView line = document.at(at);
                if (sameName(line.name, lookedUp))
                    value = trimBlanks(line.raw.sliced(line.valueStart)).toString();
            }
            answers.entries.append({piece, value});
        }
    }
    return answers;
}

const QString& sectionListOf(const ParsedText& parsed) {
    QMutexLocker lock(&parsed.answersMutex);
    if (!parsed.sectionList)
        parsed.sectionList = sectionListOf(parsed.document);
    return *parsed.sectionList;
}

std::shared_ptr<const SectionAnswers> sectionAnswersOf(const ParsedText& parsed,
                                                       const SectionRanges& ranges) {
    static const auto none = std::make_shared<const SectionAnswers>();
    if (ranges.isEmpty())
        return none;
    QMutexLocker lock(&parsed.answersMutex);
    std::shared_ptr<const SectionAnswers>& answers = parsed.sectionAnswers[ranges.first().header];
    if (!answers)
        answers = std::make_shared<const SectionAnswers>(sectionAnswersOf(parsed.document, ranges));
    return answers;
}

// What a read of the profile rules answers from this file.
ProfileReply replyFrom(const ParsedText& parsed, const std::optional<QString>& section,
                       const std::optional<QString>& key, const QString& defaultText,
                       int capacity) {
    if (!section)
        return nameList(sectionListOf(parsed), capacity);

    const Document& document = parsed.document;
    const SectionRanges ranges = findSections(document, requestName(*section));
    if (!key)
        return nameList(sectionAnswersOf(parsed, ranges)->keyList, capacity);

    const QString keyName = requestName(*key);
    for (const SectionRange& range : ranges) {
        for (qsizetype i = range.header + 1; i < range.end; ++i) {
            if (document.lines[i].lineKind() != LineKind::Entry)
                continue;
            const LineView line = document.at(i);
            if (sameName(line.name, keyName))
                return plainText(trimBlanks(line.raw.sliced(line.valueStart)), capacity);
        }
    }
    return plainText(defaultText, capacity);
}

QList<std::pair<QString, QString>> entriesFrom(const ParsedText& parsed, const QString& section) {
    return sectionAnswersOf(parsed, findSections(parsed.document, requestName(section)))->entries;
}

// The section's new entry lines, or nothing when one cannot be stored.
std::optional<QStringList> entryLines(const QList<std::pair<QString, QString>>& entries) {
    QStringList lines;
    lines.reserve(entries.size());
    QSet<FoldedName> seen;
    for (const auto& [key, value] : entries) {
        if (!isStorableKeyName(key))
            return std::nullopt;
        const FoldedName folded{key};
        if (seen.contains(folded))
            return std::nullopt;
        seen.insert(folded);
        QString valueText = toAnsi(value);
        valueText.remove(QChar(0));
        if (!isSafeValue(valueText))
            return std::nullopt;
        lines.append(key + u'=' + valueText);
    }
    return lines;
}

void replaceLines(Document& document, const QString& sectionName, const QStringList& entries) {
    removeSection(document, sectionName);
    if (!entries.isEmpty()) {
        document.lines.append(makeLine(document, u'[' + sectionName + u']'));
        for (const QString& entry : entries)
            document.lines.append(makeLine(document, entry));
    }
}

Document documentOf(QByteArrayView bytes) {
    Document document;
    document.text = decodeAnsi(bytes);
    parse(document);
    return document;
}

// The file's text for a write, or why they cannot be had: a file read only in
// part, or not at all, must not be replaced by what was read of it.
std::optional<FileText> textForWriting(const QString& path, WriteFailure& failure) {
    FileText file = loadText(path);
    if (file.unreadable != WriteFailure::None) {
        failure = file.unreadable;
        return std::nullopt;
    }
    if (!file.whole) {
        failure = WriteFailure::FileTooLarge;
        return std::nullopt;
    }
    return file;
}

// The first capacities asked for are those of the original program's reads.
constexpr int kValueCapacity = 255;
constexpr int kListCapacity = 8192;

// A value fills capacity - 1 characters at most; a cut list counts capacity - 2.
QString readWhole(int capacity, int cutCount,
                  const std::function<ProfileReply(int capacity)>& read) {
    constexpr int kLargest = std::numeric_limits<int>::max();
    for (;;) {
        ProfileReply reply = read(capacity);
        if (reply.count < capacity - cutCount || capacity == kLargest)
            return std::move(reply).text();
        capacity = capacity > kLargest / 2 ? kLargest : capacity * 2;
    }
}

bool report(WriteFailure failure, WriteFailure* out) {
    if (out)
        *out = failure;
    return failure == WriteFailure::None;
}

} // namespace

ProfileText::ProfileText(QByteArrayView bytes) : m_parsed(parseText(decodeAnsi(bytes))) {}

ProfileText::ProfileText(QByteArray&& bytes) : m_parsed(parseText(std::move(bytes))) {}

static const ParsedText& parsedOf(const std::shared_ptr<const ParsedText>& parsed) {
    static const ParsedText none;
    return parsed ? *parsed : none;
}

ProfileReply ProfileText::read(const std::optional<QString>& section,
                               const std::optional<QString>& key, const QString& defaultText,
                               int capacity) const {
    return replyFrom(parsedOf(m_parsed), section, key, defaultText, capacity);
}

QList<std::pair<QString, QString>> ProfileText::section(const QString& section) const {
    return entriesFrom(parsedOf(m_parsed), section);
}

QString readValueWhole(const std::function<ProfileReply(int capacity)>& read) {
    return readWhole(kValueCapacity, 1, read);
}

QString readListWhole(const std::function<ProfileReply(int capacity)>& read) {
    return readWhole(kListCapacity, 2, read);
}

ProfileReply readProfileString(const QString& path, const std::optional<QString>& section,
                               const std::optional<QString>& key, const QString& defaultText,
                               int capacity) {
    return replyFrom(*parsedForReading(path), section, key, defaultText, capacity);
}

QList<std::pair<QString, QString>> readProfileSection(const QString& path, const QString& section) {
    return entriesFrom(*parsedForReading(path), section);
}

bool isStorableKeyName(const QString& key) {
    return requestName(key) == key && isSafeKeyName(key);
}

namespace {

// Renames a key in the document; nothing when the rename is refused, else
// whether a line changed.
std::optional<bool> renameKey(Document& document, const QString& sectionName,
                              const QString& oldName, const QString& newKey) {
    QList<Line>& lines = document.lines;
    qsizetype found = -1;
    for (const SectionRange& range : findSections(document, sectionName)) {
        for (qsizetype i = range.header + 1; i < range.end; ++i) {
            if (lines[i].lineKind() != LineKind::Entry)
                continue;
            const QStringView name = document.at(i).name;
            if (sameName(name, oldName)) {
                if (found < 0)
                    found = i;
            } else if (sameName(name, newKey)) {
                // The other theme's value would be lost.
                return std::nullopt;
            }
        }
    }
    if (found < 0) {
        setKey(document, sectionName, newKey, QString());
        return true;
    }
    const LineView old = document.at(found);
    const QString renamed = newKey + u'=' + old.raw.sliced(old.valueStart).toString();
    if (renamed == old.raw)
        return false;
    // Later entries of the old name were hidden behind the first one; with the
    // first renamed, one of them would come to light under the old name.
    lines[found] = makeLine(document, renamed);
    const SectionRanges ranges = findSections(document, sectionName);
    for (qsizetype r = ranges.size() - 1; r >= 0; --r) {
        for (qsizetype i = ranges[r].end - 1; i > ranges[r].header && i > found; --i) {
            if (lines[i].lineKind() == LineKind::Entry && sameName(document.at(i).name, oldName))
                lines.remove(i);
        }
    }
    return true;
}

// One change as the file's lines will carry it: names as a request takes them
// (without blanks at their ends, in the code page), the value in the code page.
struct CheckedEdit {
    ProfileEdit::Kind kind;
    QString section;
    QString key;
    QString value;
    QStringList entryLines; // ReplaceSection
};

// An edit checked on its own, before the file is looked at: nothing when the
// file's lines could not carry it as given. Removals are never refused: what
// cannot be in the file is simply not there.
std::optional<CheckedEdit> checked(const ProfileEdit& edit) {
    using Kind = ProfileEdit::Kind;
    CheckedEdit made{edit.kind, requestName(edit.section), {}, {}, {}};
    switch (edit.kind) {
    case Kind::SetKey:
        made.key = requestName(edit.key);
        made.value = toAnsi(edit.value);
        if (!isSafeSectionName(made.section) || !isSafeKeyName(made.key) ||
            !isSafeValue(made.value))
            return std::nullopt;
        break;
    case Kind::RemoveKey:
        made.key = requestName(edit.key);
        break;
    case Kind::RemoveSection:
        break;
    case Kind::RenameKey:
        made.key = requestName(edit.key);
        made.value = edit.value;
        if (!isSafeSectionName(made.section) || !isStorableKeyName(made.value))
            return std::nullopt;
        break;
    case Kind::ReplaceSection: {
        if (made.section.isEmpty() || !isSafeSectionName(made.section))
            return std::nullopt;
        std::optional<QStringList> lines = entryLines(edit.entries);
        if (!lines)
            return std::nullopt;
        made.entryLines = std::move(*lines);
        break;
    }
    }
    return made;
}

enum class Outcome { Refused, Unchanged, Changed };

// Makes every change in turn on the document's lines. A replaced section
// counts as a change even when it comes back the same, so that its writing
// always puts the file in the order the section's writer chose.
Outcome apply(Document& document, const QList<CheckedEdit>& edits) {
    using Kind = ProfileEdit::Kind;
    bool changed = false;
    for (const CheckedEdit& edit : edits) {
        switch (edit.kind) {
        case Kind::SetKey:
            changed = setKey(document, edit.section, edit.key, edit.value) || changed;
            break;
        case Kind::RemoveKey:
            changed = removeKey(document, edit.section, edit.key) || changed;
            break;
        case Kind::RemoveSection:
            changed = removeSection(document, edit.section) || changed;
            break;
        case Kind::RenameKey: {
            const std::optional<bool> renamed =
                renameKey(document, edit.section, edit.key, edit.value);
            if (!renamed)
                return Outcome::Refused;
            changed = *renamed || changed;
            break;
        }
        case Kind::ReplaceSection:
            replaceLines(document, edit.section, edit.entryLines);
            changed = true;
            break;
        }
    }
    return changed ? Outcome::Changed : Outcome::Unchanged;
}

std::optional<QList<CheckedEdit>> checkedAll(const QList<ProfileEdit>& edits) {
    QList<CheckedEdit> all;
    all.reserve(edits.size());
    for (const ProfileEdit& edit : edits) {
        std::optional<CheckedEdit> one = checked(edit);
        if (!one)
            return std::nullopt;
        all.append(std::move(*one));
    }
    return all;
}

ProfileEdit setOrRemove(const QString& section, const std::optional<QString>& key,
                        const std::optional<QString>& value) {
    using Kind = ProfileEdit::Kind;
    if (!key)
        return {Kind::RemoveSection, section, {}, {}, {}};
    if (!value)
        return {Kind::RemoveKey, section, *key, {}, {}};
    return {Kind::SetKey, section, *key, *value, {}};
}

} // namespace

std::optional<QByteArray> editProfileBytes(QByteArrayView bytes, const QList<ProfileEdit>& edits) {
    const std::optional<QList<CheckedEdit>> all = checkedAll(edits);
    if (!all)
        return std::nullopt;
    Document document = documentOf(bytes);
    switch (apply(document, *all)) {
    case Outcome::Refused:
        return std::nullopt;
    case Outcome::Unchanged:
        return bytes.toByteArray();
    case Outcome::Changed:
        break;
    }
    return bytesOf(document);
}

bool editProfile(const QString& path, const QList<ProfileEdit>& edits, WriteFailure* failure) {
    // A change that cannot be stored is refused before the file is looked at.
    const std::optional<QList<CheckedEdit>> all = checkedAll(edits);
    if (!all)
        return report(WriteFailure::Refused, failure);
    WriteFailure why = WriteFailure::None;
    std::optional<FileText> file = textForWriting(path, why);
    if (!file)
        return report(why, failure);
    const int mode = file->mode;
    Document document;
    document.text = std::move(file->text);
    parse(document);
    switch (apply(document, *all)) {
    case Outcome::Refused:
        return report(WriteFailure::Refused, failure);
    case Outcome::Unchanged:
        // Nothing to change is a request done; the file is left untouched.
        return report(WriteFailure::None, failure);
    case Outcome::Changed:
        break;
    }
    return report(saveBytes(path, bytesOf(document), mode), failure);
}

// The single requests, each one edit of a batch.

std::optional<QByteArray> writeProfileBytes(QByteArrayView bytes, const QString& section,
                                            const std::optional<QString>& key,
                                            const std::optional<QString>& value) {
    return editProfileBytes(bytes, {setOrRemove(section, key, value)});
}

bool writeProfileString(const QString& path, const QString& section,
                        const std::optional<QString>& key, const std::optional<QString>& value,
                        WriteFailure* failure) {
    return editProfile(path, {setOrRemove(section, key, value)}, failure);
}

std::optional<QByteArray>
replaceProfileSectionBytes(QByteArrayView bytes, const QString& section,
                           const QList<std::pair<QString, QString>>& entries) {
    return editProfileBytes(bytes, {{ProfileEdit::Kind::ReplaceSection, section, {}, {}, entries}});
}

bool replaceProfileSection(const QString& path, const QString& section,
                           const QList<std::pair<QString, QString>>& entries,
                           WriteFailure* failure) {
    return editProfile(path, {{ProfileEdit::Kind::ReplaceSection, section, {}, {}, entries}},
                       failure);
}

bool renameProfileKey(const QString& path, const QString& section, const QString& oldKey,
                      const QString& newKey, WriteFailure* failure) {
    return editProfile(path, {{ProfileEdit::Kind::RenameKey, section, oldKey, newKey, {}}},
                       failure);
}

} // namespace settings
