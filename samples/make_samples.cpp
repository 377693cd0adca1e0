// Draws the sample decks that ship with the program: picture folders a player
// can choose in the game list right after installing.
//
//   make_samples <program directory>
//
// A deck folder is written only when it is new or carries the marker file that
// this program leaves in every deck it makes; a folder of the same name without
// the marker belongs to the player and is left as it is.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>
#include <QtMath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QString kMarkerName = QStringLiteral(".cartapareil-exemple");
const QString kMarkerText = QStringLiteral(
    "Ce dossier est un jeu d'exemple de Cartapareil : il est redessiné à chaque "
    "construction du programme.\nSupprimez ce fichier pour garder vos propres changements.\n");
constexpr int kSide = 200; // a card shows about 111 pixels; twice that stays sharp
constexpr int kJpegQuality = 88;

void say(const QString& text) {
    std::fputs(qPrintable(text + QLatin1Char('\n')), stdout);
}

struct Picture {
    QString fileName;
    std::function<void(QPainter&)> draw;
};

QImage blankCard(const QColor& top, const QColor& bottom) {
    QImage image(kSide, kSide, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, kSide);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(image.rect(), gradient);
    return image;
}

// ---- Formes et couleurs: one bright shape per card --------------------------

QPainterPath regularPolygon(int corners, double radius, double turn) {
    QPainterPath path;
    for (int i = 0; i < corners; ++i) {
        const double angle = turn + 2 * M_PI * i / corners;
        const QPointF point(kSide / 2.0 + radius * std::cos(angle),
                            kSide / 2.0 + radius * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

QPainterPath star(int points, double outer, double inner) {
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        const double radius = i % 2 == 0 ? outer : inner;
        const double angle = -M_PI / 2 + M_PI * i / points;
        const QPointF point(kSide / 2.0 + radius * std::cos(angle),
                            kSide / 2.0 + radius * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

QPainterPath heart() {
    QPainterPath path;
    path.moveTo(100, 165);
    path.cubicTo(20, 115, 15, 55, 60, 45);
    path.cubicTo(85, 40, 100, 60, 100, 75);
    path.cubicTo(100, 60, 115, 40, 140, 45);
    path.cubicTo(185, 55, 180, 115, 100, 165);
    return path;
}

QPainterPath moon() {
    QPainterPath disc;
    disc.addEllipse(QPointF(100, 100), 70, 70);
    QPainterPath bite;
    bite.addEllipse(QPointF(135, 80), 60, 60);
    return disc.subtracted(bite);
}

QPainterPath ring() {
    QPainterPath outer;
    outer.addEllipse(QPointF(100, 100), 72, 72);
    QPainterPath inner;
    inner.addEllipse(QPointF(100, 100), 38, 38);
    return outer.subtracted(inner);
}

QPainterPath cross() {
    QPainterPath upright;
    upright.addRoundedRect(75, 28, 50, 144, 8, 8);
    QPainterPath bar;
    bar.addRoundedRect(28, 75, 144, 50, 8, 8);
    return upright.united(bar);
}

QPainterPath arrow() {
    QPainterPath path;
    path.moveTo(25, 80);
    path.lineTo(105, 80);
    path.lineTo(105, 40);
    path.lineTo(175, 100);
    path.lineTo(105, 160);
    path.lineTo(105, 120);
    path.lineTo(25, 120);
    path.closeSubpath();
    return path;
}

QPainterPath cloud() {
    QPainterPath path;
    const auto add = [&path](const QPainterPath& part) { path = path.united(part); };
    QPainterPath part;
    part.addEllipse(QPointF(70, 115), 42, 38);
    add(part);
    part.clear();
    part.addEllipse(QPointF(105, 85), 48, 45);
    add(part);
    part.clear();
    part.addEllipse(QPointF(140, 112), 40, 40);
    add(part);
    part.clear();
    part.addRoundedRect(45, 110, 120, 42, 20, 20);
    add(part);
    return path;
}

QPainterPath drop() {
    QPainterPath path;
    path.moveTo(100, 25);
    path.cubicTo(130, 75, 160, 105, 160, 130);
    path.arcTo(40, 70, 120, 120, 0, -180);
    path.cubicTo(40, 105, 70, 75, 100, 25);
    return path;
}

QPainterPath circle() {
    QPainterPath path;
    path.addEllipse(QPointF(100, 100), 72, 72);
    return path;
}

QPainterPath square() {
    QPainterPath path;
    path.addRoundedRect(35, 35, 130, 130, 14, 14);
    return path;
}

Picture shapePicture(const QString& name, const QPainterPath& shape, const QColor& colour) {
    return {name + QStringLiteral(".jpg"), [shape, colour](QPainter& painter) {
                painter.setRenderHint(QPainter::Antialiasing);
                painter.translate(4, 5); // soft shadow first
                painter.fillPath(shape, QColor(0, 0, 0, 45));
                painter.translate(-4, -5);
                QRadialGradient shine(QPointF(80, 70), 120);
                shine.setColorAt(0, colour.lighter(135));
                shine.setColorAt(1, colour);
                painter.fillPath(shape, shine);
                painter.setPen(QPen(colour.darker(150), 4));
                painter.drawPath(shape);
            }};
}

std::vector<Picture> shapesDeck() {
    return {
        shapePicture(QStringLiteral("anneau vert"), ring(), QColor(60, 190, 60)),
        shapePicture(QStringLiteral("carré bleu"), square(), QColor(30, 100, 230)),
        shapePicture(QStringLiteral("cercle rouge"), circle(), QColor(230, 40, 40)),
        shapePicture(QStringLiteral("cœur rose"), heart(), QColor(240, 80, 160)),
        shapePicture(QStringLiteral("croix turquoise"), cross(), QColor(20, 190, 190)),
        shapePicture(QStringLiteral("étoile jaune"), star(5, 80, 34), QColor(250, 200, 0)),
        shapePicture(QStringLiteral("flèche corail"), arrow(), QColor(250, 110, 80)),
        shapePicture(QStringLiteral("goutte bleu ciel"), drop(), QColor(70, 170, 250)),
        shapePicture(QStringLiteral("hexagone violet"), regularPolygon(6, 75, 0),
                     QColor(140, 60, 200)),
        shapePicture(QStringLiteral("losange orange"), regularPolygon(4, 80, -M_PI / 2),
                     QColor(250, 140, 0)),
        shapePicture(QStringLiteral("lune indigo"), moon(), QColor(75, 60, 180)),
        shapePicture(QStringLiteral("nuage gris"), cloud(), QColor(150, 160, 175)),
        shapePicture(QStringLiteral("triangle vert pomme"), regularPolygon(3, 82, -M_PI / 2),
                     QColor(150, 210, 30)),
    };
}

// The back of the shapes deck: an 8-bit BMP at the card's own size keeps the
// file small, and flat colours keep it clean in 256 colours.
QImage shapesBack() {
    constexpr int side = 111;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColor(30, 80, 190));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(70, 130, 230));
    for (int y = 0; y < side; y += 14) {
        for (int x = (y / 14) % 2 == 0 ? 0 : 7; x < side; x += 14) {
            const QPointF diamond[] = {
                {x + 7.0, y + 1.0}, {x + 13.0, y + 7.0}, {x + 7.0, y + 13.0}, {x + 1.0, y + 7.0}};
            painter.drawPolygon(diamond, 4);
        }
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 5));
    painter.drawRoundedRect(QRectF(4.5, 4.5, side - 9, side - 9), 7, 7);
    painter.end();
    return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
}

// ---- Chiffres et mots: a number and its word make one pair -------------------

void centredText(QPainter& painter, const QString& text, const QString& family, int pixelSize,
                 const QColor& colour) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(true);
    painter.setFont(font);
    // Shrink a long word until it fits the card.
    while (painter.fontMetrics().horizontalAdvance(text) > kSide - 50 && font.pixelSize() > 12) {
        font.setPixelSize(font.pixelSize() - 2);
        painter.setFont(font);
    }
    painter.setPen(QColor(0, 0, 0, 60));
    painter.drawText(QRect(3, 4, kSide, kSide), Qt::AlignCenter, text);
    painter.setPen(colour);
    painter.drawText(QRect(0, 0, kSide, kSide), Qt::AlignCenter, text);
}

std::vector<Picture> numbersDeck() {
    const QStringList words = {
        QStringLiteral("un"),     QStringLiteral("deux"), QStringLiteral("trois"),
        QStringLiteral("quatre"), QStringLiteral("cinq"), QStringLiteral("six"),
        QStringLiteral("sept"),   QStringLiteral("huit"), QStringLiteral("neuf"),
        QStringLiteral("dix"),    QStringLiteral("onze"), QStringLiteral("douze")};
    std::vector<Picture> pictures;
    for (int i = 0; i < words.size(); ++i) {
        const QColor colour = QColor::fromHsv((i * 137) % 360, 235, 200);
        const QString number = QString::number(i + 1);
        const QString word = words[i];
        // Both cards of a pair are named by the number's word, as a child
        // says it: "sept_1.jpg" shows 7, "sept_2.jpg" the word.
        const QString stem = word;
        // The number card: the digits and as many dots round the edge.
        pictures.push_back(
            {stem + QStringLiteral("_1.jpg"), [=](QPainter& painter) {
                 painter.setRenderHint(QPainter::Antialiasing);
                 painter.setPen(Qt::NoPen);
                 painter.setBrush(colour.lighter(120));
                 for (int dot = 0; dot <= i; ++dot) {
                     const double angle = -M_PI / 2 + 2 * M_PI * dot / (i + 1);
                     painter.drawEllipse(
                         QPointF(100 + 80 * std::cos(angle), 100 + 80 * std::sin(angle)), 8, 8);
                 }
                 centredText(painter, number, QStringLiteral("DejaVu Sans"), 110, colour);
             }});
        pictures.push_back({stem + QStringLiteral("_2.jpg"), [=](QPainter& painter) {
                                painter.setRenderHint(QPainter::Antialiasing);
                                painter.setPen(QPen(colour, 6));
                                painter.drawRoundedRect(QRectF(12, 12, 176, 176), 18, 18);
                                centredText(painter, word, QStringLiteral("Comic Neue"), 64,
                                            colour.darker(115));
                            }});
    }
    return pictures;
}

QImage numbersBack() {
    QImage image = blankCard(QColor(255, 140, 40), QColor(220, 60, 60));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(30);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, 90));
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 6; ++column)
            painter.drawText(QRect(column * 34 - (row % 2) * 17, row * 34, 34, 34), Qt::AlignCenter,
                             QString::number((row * 6 + column) % 9 + 1));
    painter.setPen(QPen(Qt::white, 8));
    painter.drawRoundedRect(QRectF(8, 8, kSide - 16, kSide - 16), 12, 12);
    return image;
}

// ---- Writing a deck ---------------------------------------------------------

bool save(const QImage& image, const QString& path, const char* format) {
    if (image.save(path, format, qstrcmp(format, "JPG") == 0 ? kJpegQuality : -1))
        return true;
    say(QStringLiteral("Impossible d'écrire %1").arg(path));
    return false;
}

// Returns false only when a file could not be written.
bool writeDeck(const QString& programDir, const QString& deckName,
               const std::vector<Picture>& faces, const QImage& back, const QString& backName,
               const char* backFormat) {
    QDir folder(programDir + QLatin1Char('/') + deckName);
    if (folder.exists() && !folder.exists(kMarkerName)) {
        say(QStringLiteral("« %1 » existe déjà sans être un jeu d'exemple : laissé tel quel.")
                .arg(folder.path()));
        return true;
    }
    if (!folder.mkpath(QStringLiteral("."))) {
        say(QStringLiteral("Impossible de créer %1").arg(folder.path()));
        return false;
    }
    QFile marker(folder.filePath(kMarkerName));
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        say(QStringLiteral("Impossible d'écrire %1").arg(marker.fileName()));
        return false;
    }
    marker.write(kMarkerText.toUtf8());
    marker.close();

    bool ok = save(back, folder.filePath(backName), backFormat);
    QStringList drawn{backName};
    const QImage paper = blankCard(QColor(255, 253, 240), QColor(250, 240, 215));
    for (const Picture& face : faces) {
        QImage image = paper;
        QPainter painter(&image);
        face.draw(painter);
        painter.end();
        ok = save(image, folder.filePath(face.fileName), "JPG") && ok;
        drawn.append(face.fileName);
    }
    // A picture an earlier build drew under another name would be dealt
    // beside the new ones: the deck is this program's, so it goes.
    for (const QString& picture : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString suffix = QFileInfo(picture).suffix().toLower();
        const bool isPicture = suffix == QLatin1String("bmp") || suffix == QLatin1String("gif") ||
                               suffix == QLatin1String("jpeg") || suffix == QLatin1String("jpg");
        if (!isPicture || drawn.contains(picture))
            continue;
        if (folder.remove(picture)) {
            say(QStringLiteral("Ancienne image retirée de « %1 » : %2").arg(deckName, picture));
        } else {
            say(QStringLiteral("Impossible de retirer %1").arg(folder.filePath(picture)));
            ok = false;
        }
    }
    say(QStringLiteral("Jeu d'exemple « %1 » : %2 images.").arg(deckName).arg(faces.size()));
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    // Drawing text needs a GUI application, never a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        say(QStringLiteral("usage : make_samples <dossier du programme>"));
        return 2;
    }
    const QString programDir = QString::fromLocal8Bit(argv[1]);
    bool ok = writeDeck(programDir, QStringLiteral("Formes et couleurs"), shapesDeck(),
                        shapesBack(), QStringLiteral("dos.bmp"), "BMP");
    ok = writeDeck(programDir, QStringLiteral("Chiffres et mots"), numbersDeck(), numbersBack(),
                   QStringLiteral("dos.jpg"), "JPG") &&
         ok;
    return ok ? 0 : 1;
}
