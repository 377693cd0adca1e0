// The settings file when what lies at its path fights back: something that is
// no file, a file far larger than any the program writes. Reads answer at once
// with what can be read; writes never replace what they could not read whole.

#include "settings/ProfileFile.h"
#include "settings/modReadWriteINI.h"
#include "support/Files.h"
#include "themes/ThemeStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kThemes = "[Th\xe8mes]\r\nChiffres=Arial;GI;50;0,0,0/255,0,0;[1-20];\r\n";

} // namespace

class TestHostileSettings : public QObject {
    Q_OBJECT

private slots:
    void noRegularFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("folder") << "folder";
        QTest::newRow("dangling link") << "dangling";
        QTest::newRow("link to a FIFO") << "link to fifo";
    }

    // Opening a FIFO for reading would wait for a writer for ever; a folder
    // or a link to nowhere holds no settings and must stay what it is.
    void noRegularFile() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("Cartapareil.ini");
        const QByteArray native = QFile::encodeName(path);
        if (kind == "fifo") {
            QCOMPARE(::mkfifo(native.constData(), 0644), 0);
        } else if (kind == "folder") {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == "dangling") {
            QCOMPARE(::symlink("nulle-part.ini", native.constData()), 0);
        } else {
            QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("tuyau")).constData(), 0644), 0);
            QCOMPARE(::symlink("tuyau", native.constData()), 0);
        }

        const QString theme = modReadWriteINI::ReadIniValue(path, "Thèmes", "Chiffres");
        QCOMPARE(theme, QString());
        modReadWriteINI::ListIniKeys(path, "Thèmes");
        QCOMPARE(modReadWriteINI::lIniKeyCount, 0);

        QVERIFY(!settings::writeProfileString(path, "Thèmes", "Chiffres", "Arial;;50;;[1-20];"));
        QVERIFY(!settings::writeProfileString(path, "Thèmes", "Chiffres", std::nullopt));
        QVERIFY(!settings::writeProfileString(path, "Thèmes", std::nullopt, std::nullopt));
        modReadWriteINI::WriteIniValue(path, "Thèmes", "Chiffres", "Arial;;50;;[1-20];");
        QVERIFY(!modReadWriteINI::oIniFile().Success());

        const QFileInfo after(path);
        QVERIFY(!after.isFile());
        if (kind == "folder")
            QVERIFY(after.isDir());
        else
            QVERIFY(after.isSymLink() || !after.exists() || !after.isDir());
    }

    // A file of many megabytes: the themes in its first 4 MB read, the rest is
    // not read, and no write replaces the file, which it would cut.
    void hugeFileReadsItsStartAndIsNeverRewritten() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Cartapareil.ini");
        QByteArray bytes = kThemes;
        const QByteArray line = "Ligne" + QByteArray(90, 'x') + "=y\r\n";
        while (bytes.size() < 4 * 1024 * 1024 - 200)
            bytes += line;
        bytes += "Coupee=" + QByteArray(400, 'z') + "\r\n"; // runs over the 4 MB mark
        bytes += "Loin=Arial;;50;;[1-20];\r\n";
        QVERIFY(bytes.size() > 4 * 1024 * 1024);
        QVERIFY(writeBytes(path, bytes));

        QCOMPARE(modReadWriteINI::ReadIniValue(path, "Thèmes", "Chiffres"),
                 QString("Arial;GI;50;0,0,0/255,0,0;[1-20];"));
        QCOMPARE(modReadWriteINI::ReadIniValue(path, "Thèmes", "Coupee"), QString());
        QCOMPARE(modReadWriteINI::ReadIniValue(path, "Thèmes", "Loin"), QString());

        QVERIFY(!settings::writeProfileString(path, "Thèmes", "Chiffres", "Arial;;50;;[1-9];"));
        QVERIFY(!settings::writeProfileString(path, "Thèmes", "Chiffres", std::nullopt));
        QVERIFY(!settings::writeProfileString(path, "Thèmes", std::nullopt, std::nullopt));
        // Each refusal says why, so that the player can be told.
        settings::WriteFailure why = settings::WriteFailure::None;
        QVERIFY(!settings::replaceProfileSection(path, "Thèmes", {{"Chiffres", "x"}}, &why));
        QCOMPARE(why, settings::WriteFailure::FileTooLarge);
        why = settings::WriteFailure::None;
        QVERIFY(!settings::renameProfileKey(path, "Thèmes", "Chiffres", "Nombres", &why));
        QCOMPARE(why, settings::WriteFailure::FileTooLarge);
        modReadWriteINI::DeleteIniKey(path, "Thèmes", "Chiffres");
        QCOMPARE(modReadWriteINI::oIniFile().LastFailure(), settings::WriteFailure::FileTooLarge);
        QVERIFY(readBytes(path) == bytes);
    }

    // No write makes a file larger than the reader takes whole: the next
    // save would have to refuse it.
    void writeNeverMakesAFileTooLargeToRead() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Cartapareil.ini");
        QVERIFY(writeBytes(path, kThemes));
        settings::WriteFailure why = settings::WriteFailure::None;
        QVERIFY(!settings::writeProfileString(path, "Thèmes", "Long",
                                              QString(4 * 1024 * 1024, u'x'), &why));
        QCOMPARE(why, settings::WriteFailure::ResultTooLarge);
        QVERIFY(readBytes(path) == kThemes);
        QVERIFY(settings::writeProfileString(path, "Thèmes", "Long", QString(4000, u'x'), &why));
        QCOMPARE(why, settings::WriteFailure::None);
    }

    // Up to the limit the file is read and written whole.
    void largeFileBelowTheLimitIsReadWhole() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Cartapareil.ini");
        QByteArray bytes = kThemes;
        const QByteArray line = "Ligne" + QByteArray(90, 'x') + "=y\r\n";
        while (bytes.size() < 4 * 1024 * 1024 - 2 * line.size())
            bytes += line;
        bytes += "Fin=Arial;;50;;[1-20];\r\n";
        QVERIFY(bytes.size() <= 4 * 1024 * 1024);
        QVERIFY(writeBytes(path, bytes));

        QCOMPARE(modReadWriteINI::ReadIniValue(path, "Thèmes", "Fin"),
                 QString("Arial;;50;;[1-20];"));
        QVERIFY(settings::writeProfileString(path, "Thèmes", "Fin", "Arial;;40;;[1-20];"));
        QCOMPARE(modReadWriteINI::ReadIniValue(path, "Thèmes", "Fin"),
                 QString("Arial;;40;;[1-20];"));
    }

    // The reader keeps the last file it parsed; a file rewritten in between,
    // even to the same size within the same second, reads as it now is.
    void fileChangedBetweenReadsReadsAfresh() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Cartapareil.ini");
        QVERIFY(writeBytes(path, "[s]\r\nk=aaaa\r\n"));
        const QDateTime modified = QFileInfo(path).lastModified();
        QCOMPARE(modReadWriteINI::ReadIniValue(path, "s", "k"), QString("aaaa"));
        QVERIFY(writeBytes(path, "[s]\r\nk=bbbb\r\n"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();
        QCOMPARE(modReadWriteINI::ReadIniValue(path, "s", "k"), QString("bbbb"));
        // And a write through the reader's own path is seen at once.
        modReadWriteINI::WriteIniValue(path, "s", "k", "cccc");
        QCOMPARE(modReadWriteINI::ReadIniValue(path, "s", "k"), QString("cccc"));
    }

    // The theme store on whatever lies at the settings file's path: the themes
    // that can be read load, the rest is skipped, and nothing is written.
    void themesLoadWhatCanBeRead_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("playable");
        QTest::newRow("themes, then random bytes")
            << "random" << QStringList{"Chiffres", "Lettres"};
        QTest::newRow("themes, then 50 MB of keys") << "huge" << QStringList{"Chiffres", "Lettres"};
        QTest::newRow("a folder") << "folder" << QStringList{};
        QTest::newRow("a FIFO") << "fifo" << QStringList{};
    }

    void themesLoadWhatCanBeRead() {
        QFETCH(QString, kind);
        QFETCH(QStringList, playable);
        QTemporaryDir dir;
        const QString path = dir.filePath("Cartapareil.ini");
        const QByteArray themes = kThemes + "Lettres=Arial;;40;0,0,128/0,0,0;[A-J];[a-j]\r\n";
        QByteArray bytes;
        if (kind == "random") {
            QRandomGenerator random(1213);
            bytes = themes;
            for (int i = 0; i < 64 * 1024; ++i)
                bytes += char(random.bounded(256));
        } else if (kind == "huge") {
            bytes = themes;
            bytes.reserve(50 * 1024 * 1024 + 200);
            for (int i = 0; bytes.size() < 50 * 1024 * 1024; ++i)
                bytes +=
                    "Cle" + QByteArray::number(i) + "=Arial;;50;;" + QByteArray(80, 'x') + "\r\n";
        }
        if (kind == "folder")
            QVERIFY(QDir().mkdir(path));
        else if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        else
            QVERIFY(writeBytes(path, bytes));

        QStringList gameList;
        themes::LoadTargets targets;
        targets.sIniPath = path;
        targets.isInstalledFont = [](const QString& font) { return font == "Arial"; };
        targets.clearGameList = [&gameList] { gameList.clear(); };
        targets.xTempAddItem = [&gameList](const QString& name, std::int32_t) { gameList << name; };
        themes::LoadThemes(targets);

        QCOMPARE(gameList.value(0), QString("(Au hasard)"));
        for (const QString& name : playable)
            QVERIFY2(gameList.contains(name), qPrintable(name));
        if (playable.isEmpty())
            QCOMPARE(gameList.size(), 1);
        if (!bytes.isEmpty())
            QVERIFY(readBytes(path) == bytes);
    }
};

QTEST_MAIN(TestHostileSettings)
#include "tst_hostile_settings.moc"
