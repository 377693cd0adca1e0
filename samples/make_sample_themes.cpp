// Writes the sample text themes that ship with the program into a new
// Cartapareil.ini beside it.
//
//   make_sample_themes <program directory>
//
// The settings file belongs to the player as soon as it exists: the themes
// they wrote live there. So the file is written only when there is none, and
// the build says which of the two happened.

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>
#include <QStringList>
#include <cstdio>

namespace {

struct SampleTheme {
    const char16_t* name;
    const char16_t* value; // font;style;size;colours;list 1;list 2
};

// In the order a save of the editor leaves them: alphabetical. Each shows one
// thing themes can do: a number range, letter ranges in bold (a capital and
// its small letter make a pair), partners in a second colour (a translation,
// numbers and their written form) in italic, an underlined list of words.
// Each size makes the widest element of its theme fill most of the card's
// width in the font that stands in for the theme's.
const SampleTheme kThemes[] = {
    {u"Animaux en anglais",
     u"Arial;I;20;0,0,160/200,0,0;chat,chien,cheval,vache,cochon,mouton,poule,canard,lapin,"
     u"souris,oiseau,poisson;cat,dog,horse,cow,pig,sheep,hen,duck,rabbit,mouse,bird,fish"},
    {u"Couleurs", u"Comic Sans MS;S;18;90,40,0/90,40,0;rouge,vert,bleu,jaune,orange,violet,rose,"
                  u"marron,gris,noir,blanc,turquoise;"},
    {u"Lettres de l'alphabet", u"Arial;G;66;128,0,0/0,0,160;[A-Z];[a-z]"},
    {u"Nombres de 1 à 20", u"Comic Sans MS;;60;0,0,128/0,0,128;[1-20];"},
    {u"Nombres en lettres", u"Times New Roman;GI;26;0,90,0/128,0,128;[1-12];un,deux,trois,"
                            u"quatre,cinq,six,sept,huit,neuf,dix,onze,douze"},
};

// The languages the lists are read aloud in, where they are not French:
// list 1, then list 2.
struct SampleLanguages {
    const char16_t* name;
    const char16_t* languages;
};
const SampleLanguages kLanguages[] = {
    // List 1 holds the French names, list 2 their English words.
    {u"Animaux en anglais", u"fr,en"},
};

void say(const QString& text) {
    std::fputs(qPrintable(text + QLatin1Char('\n')), stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: make_sample_themes <program directory>\n", stderr);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/Cartapareil.ini");
    if (QFileInfo::exists(path)) {
        say(QStringLiteral("%1 exists: kept as it is, sample themes not written.").arg(path));
        return 0;
    }

    QString text = QStringLiteral("[Thèmes]\r\n");
    for (const SampleTheme& theme : kThemes) {
        text += QString::fromUtf16(theme.name) + QLatin1Char('=') +
                QString::fromUtf16(theme.value) + QStringLiteral("\r\n");
    }
    text += QStringLiteral("\r\n[Langues]\r\n");
    for (const SampleLanguages& theme : kLanguages) {
        text += QString::fromUtf16(theme.name) + QLatin1Char('=') +
                QString::fromUtf16(theme.languages) + QStringLiteral("\r\n");
    }
    QStringEncoder encoder("windows-1252");
    const QByteArray bytes = encoder.encode(text);
    if (encoder.hasError()) {
        std::fputs("make_sample_themes: a sample theme does not fit Windows-1252\n", stderr);
        return 1;
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "make_sample_themes: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        return 1;
    }
    say(QStringLiteral("%1 written with %2 sample themes.")
            .arg(path)
            .arg(sizeof kThemes / sizeof kThemes[0]));
    return 0;
}
