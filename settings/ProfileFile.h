#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// The reader and writer of INI-format settings files that stand in for the
// Windows profile calls. Each request opens, reads or rewrites, and closes the
// file; nothing is cached between requests.
//
// The file: lines ending in CR LF (LF alone is read too), texts in Windows-1252.
// - "[name]" opens a section; the name is what lies between the brackets,
//   without blanks at its ends (an unclosed bracket runs to the end of line).
// - "key=value" inside a section is an entry: the key is the text before the
//   first "=", the value the text after it, both without blanks at their ends.
// - A line starting with ";" is a comment. Blank lines, comments, lines
//   without "=" and entries before the first section belong to no entry: they
//   are never listed or read, and a rewrite keeps them where they are.
// - Section and key names are compared ignoring case. Sections that share a
//   name read as one section; the first entry of a key wins.
// - Of a file larger than 4 MB only the whole lines of its first 4 MB are
//   read, and no write replaces it; no write makes a file larger than that.
// - A symbolic link, and anything that is no regular file (a folder, a FIFO,
//   a device), is never read through: it reads as empty and is never
//   replaced. A write replaces the name itself, never a link's target, and
//   keeps the file's permissions.
// - Reading a file costs memory in proportion to what it holds (its text, and
//   a few bytes per entry or header), not to its number of lines; nothing of
//   it is kept once a request is answered.
// Names given to a request lose their blanks at both ends, since the file
// cannot keep them; every text given is taken as the code page would carry
// it (a character Windows-1252 lacks becomes "?").
namespace settings {

// Why a write left the file as it was.
enum class WriteFailure {
    None,           // done
    Refused,        // a name or value the file's lines cannot carry as given
    FileTooLarge,   // the file is larger than 4 MB: only its start is read
    Unreadable,     // the file is there but cannot be read (an input/output error)
    ResultTooLarge, // the file written would be larger than 4 MB
    NotWritten,     // the new file could not be put in place, for another reason
    IsLink,         // the name is a symbolic link: what it points at is never written
    NotRegular,     // a folder, a named pipe, a socket or a device stands there
    NoPermission,   // the player may not read the file, or write in its folder
    DiskFull,       // no room left on the disk
    QuotaFull,      // the player's share of the disk is used up
    ReadOnlyDisk,   // the disk is mounted read-only
};

// What a read leaves in its buffer: `buffer` holds at most `capacity`
// characters, terminating NULs included, and `count` is what the read reports.
// The answer a caller uses is the first `count` characters, `text()`.
struct ProfileReply {
    QString buffer;
    int count = 0;

    QString text() const& { return buffer.left(count); }
    // A reply used once gives its buffer up, cut to the answer, with no copy.
    QString text() && {
        buffer.truncate(count);
        return std::move(buffer);
    }
    QStringView view() const { return QStringView(buffer).left(count); }
};

// Without a section: the names of all sections. With a section and no key: the
// names of its keys. Either list is NUL-separated with one more NUL after the
// last name. With both: the key's value, or `defaultText` when it is missing.
ProfileReply readProfileString(const QString& path, const std::optional<QString>& section,
                               const std::optional<QString>& key, const QString& defaultText,
                               int capacity);

// The entries of a section, whole and in file order, from one reading of the
// file: the names its key list gives (a name that holds a NUL is listed as its
// pieces, an empty one is kept), each with the value a read of that name gives
// with an empty default. It is what listing the keys and reading each listed
// key with a capacity large enough would give, without going over the file
// once per key.
QList<std::pair<QString, QString>> readProfileSection(const QString& path, const QString& section);

// A value, or a name list, read whole through reads of the rules above: a
// reply that fills its buffer may have been cut, so it is asked again with
// twice the room until it comes back shorter. `read` makes one read with the
// capacity it is given.
QString readValueWhole(const std::function<ProfileReply(int capacity)>& read);
QString readListWhole(const std::function<ProfileReply(int capacity)>& read);

struct ParsedText;

// A settings file's bytes held in memory, parsed once, answering reads by the
// same rules as a file: for a text that does not come from the program's own
// file (one being imported), or many reads of one text.
class ProfileText {
public:
    ProfileText() = default; // an empty file
    explicit ProfileText(QByteArrayView bytes);
    // Lets the bytes go once decoded: a large file is then held once, as text.
    explicit ProfileText(QByteArray&& bytes);

    ProfileReply read(const std::optional<QString>& section, const std::optional<QString>& key,
                      const QString& defaultText, int capacity) const;
    QList<std::pair<QString, QString>> section(const QString& section) const;

private:
    std::shared_ptr<const ParsedText> m_parsed;
};

// What a write does to a file's bytes, in memory: the new bytes (the same
// bytes when there is nothing to change), or nothing when the write is refused
// (see writeProfileString).
std::optional<QByteArray> writeProfileBytes(QByteArrayView bytes, const QString& section,
                                            const std::optional<QString>& key,
                                            const std::optional<QString>& value);

// With key and value: the key gets the value. With a key and no value: the key
// is removed. Without a key: the section is removed with all its keys. Returns
// false when the file cannot be read whole or written, or when a name or value
// would not come back as written; the file then stays as it was, and `failure`,
// when given, tells why.
bool writeProfileString(const QString& path, const QString& section,
                        const std::optional<QString>& key, const std::optional<QString>& value,
                        WriteFailure* failure = nullptr);

// True when a key of that name is written and read back exactly as given: not
// empty, no blanks at either end, no "=", no line break or NUL, not starting
// with ";" or "[", and only characters of the file's code page.
bool isStorableKeyName(const QString& key);

// Replaces the whole section by these entries, in this order, in one write of
// the file: the section's old lines go wherever they stood, and the section
// comes back at the end of the file (nothing at all for no entries). Other
// sections and lines stay as they were. Returns false, leaving the file whole,
// when it cannot be read or written, when a key is not storable or appears
// twice ignoring case, or when a value holds a line break; NULs in a value are
// dropped, as for a single write.
bool replaceProfileSection(const QString& path, const QString& section,
                           const QList<std::pair<QString, QString>>& entries,
                           WriteFailure* failure = nullptr);

// The same on a file's bytes in memory: the new bytes, or nothing when refused.
std::optional<QByteArray>
replaceProfileSectionBytes(QByteArrayView bytes, const QString& section,
                           const QList<std::pair<QString, QString>>& entries);

// Renames a key of the section in one write, its line and value kept where they
// stand; a missing key is added under the new name with an empty value, as a
// read-delete-write of it would leave it. Returns false, the file untouched, when
// the new name is not storable, when another key of the section already has the
// new name (ignoring case), or when the file cannot be read or written.
bool renameProfileKey(const QString& path, const QString& section, const QString& oldKey,
                      const QString& newKey, WriteFailure* failure = nullptr);

// One change of a batch that editProfile makes in a single write. Every write
// of a settings file is such a batch; the single requests above are batches
// of one change.
struct ProfileEdit {
    enum class Kind {
        SetKey,         // key gets value, as writeProfileString with both does
        RemoveKey,      // key goes; a missing key is no error
        RemoveSection,  // the section goes with all its keys; a missing one is no error
        RenameKey,      // key is renamed to value, as renameProfileKey does
        ReplaceSection, // the section holds entries, as replaceProfileSection does
    };
    Kind kind = Kind::SetKey;
    QString section;
    QString key;
    QString value;
    QList<std::pair<QString, QString>> entries;
};

// Makes every change in turn on the file's lines, then writes the file once:
// another program, or a cut write, never sees half of the batch. Returns
// false, the file untouched, when one change would be refused on its own
// (by the rules of the single requests above) or the file cannot be read or
// written.
bool editProfile(const QString& path, const QList<ProfileEdit>& edits,
                 WriteFailure* failure = nullptr);

// The same on a file's bytes in memory: the new bytes (the same bytes when
// nothing changes), or nothing when refused.
std::optional<QByteArray> editProfileBytes(QByteArrayView bytes, const QList<ProfileEdit>& edits);

} // namespace settings
