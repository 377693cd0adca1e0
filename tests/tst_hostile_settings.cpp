// The settings file when what lies at its path fights back: something that is
// no file, a file far larger than any the program writes. Reads answer at once
// with what can be read; writes never replace what they could not read whole.

#include "settings/ProfileFile.h"
#include "settings/modReadWriteINI.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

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
        QVERIFY(readBytes(path) == bytes);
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
};

QTEST_MAIN(TestHostileSettings)
#include "tst_hostile_settings.moc"
