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

// Name of the file that marks a deck folder as this program's own. writeDeck writes it before any
// picture, so a run that stops partway still leaves a folder the next run may redraw.
const QString kMarkerName = QStringLiteral(".cartapareil-exemple");
// Written into the marker as UTF-8. Only the marker's presence is ever tested, never what it says.
const QString kMarkerText = QStringLiteral(
    "Ce dossier est un jeu d'exemple de Cartapareil : il est redessiné à chaque "
    "construction du programme.\nSupprimez ce fichier pour garder vos propres changements.\n");
// Side in pixels of every face, and of the backs built on blankCard. All drawing coordinates below
// assume a 200 by 200 canvas whose centre is (100, 100).
constexpr int kSide = 200; // a card shows about 111 pixels; twice that stays sharp
// Passed to QImage::save only when the format is exactly "JPG"; save passes -1, the format's
// default, for any other format.
constexpr int kJpegQuality = 88;

// Every progress and error message goes to standard output through here, one line each.
void say(const QString& text) {
    std::fputs(qPrintable(text + QLatin1Char('\n')), stdout);
}

// A face card: the file name it is saved under in the deck folder, and a function that paints onto
// a painter writeDeck has already opened on a fresh paper image of kSide square.
struct Picture {
    QString fileName;
    std::function<void(QPainter&)> draw;
};

// Format_RGB32 has no alpha channel, so the gradient fill leaves no pixel undefined. It serves as
// the paper under every face and as the base of two backs.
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
    // Corners lie on a circle of `radius` around the card's centre, starting at angle `turn` and
    // spaced evenly clockwise on screen, since y grows downward. Example: 4 corners, radius 80,
    // turn -π/2 gives (100,20), then (180,100), then the bottom and left corners, which makes a
    // diamond.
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
    // Closing joins the last corner back to the first, so both the fill and the outline see one
    // closed shape.
    path.closeSubpath();
    return path;
}

// Makes 2×points vertices, π/points apart, alternating between the outer and inner radius and
// starting straight up. Example: star(5, 80, 34) puts ten vertices 36° apart, the first tip at
// (100,20) and the first notch 34 pixels from the centre.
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

// Two mirrored halves about x = 100, drawn in card coordinates. They run from the bottom point
// (100,165) up to the notch at (100,75) and back down.
QPainterPath heart() {
    QPainterPath path;
    path.moveTo(100, 165);
    path.cubicTo(20, 115, 15, 55, 60, 45);
    path.cubicTo(85, 40, 100, 60, 100, 75);
    path.cubicTo(100, 60, 115, 40, 140, 45);
    path.cubicTo(185, 55, 180, 115, 100, 165);
    return path;
}

// A disc of radius 70 minus a disc of radius 60 shifted up and right to (135,80). What remains is
// a crescent on the lower left.
QPainterPath moon() {
    QPainterPath disc;
    disc.addEllipse(QPointF(100, 100), 70, 70);
    QPainterPath bite;
    bite.addEllipse(QPointF(135, 80), 60, 60);
    return disc.subtracted(bite);
}

// The inner disc is subtracted, so the paper shows through the centre rather than being painted
// over.
QPainterPath ring() {
    QPainterPath outer;
    outer.addEllipse(QPointF(100, 100), 72, 72);
    QPainterPath inner;
    inner.addEllipse(QPointF(100, 100), 38, 38);
    return outer.subtracted(inner);
}

// Two rounded bars, 50 by 144, cross at the centre. Uniting them makes the overlap one area, so
// the outline draws no edges inside it.
QPainterPath cross() {
    QPainterPath upright;
    upright.addRoundedRect(75, 28, 50, 144, 8, 8);
    QPainterPath bar;
    bar.addRoundedRect(28, 75, 144, 50, 8, 8);
    return upright.united(bar);
}

// Points right: the shaft runs from x 25 to 105 between y 80 and 120, and the head widens to y 40
// to 160 with its tip at (175,100).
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

// Each union merges the new piece into one outline, so stroking the cloud shows no edges where the
// ellipses and the rounded base overlap.
QPainterPath cloud() {
    QPainterPath path;
    const auto add = [&path](const QPainterPath& part) { path = path.united(part); };
    QPainterPath part;
    part.addEllipse(QPointF(70, 115), 42, 38);
    add(part);
    // addEllipse appends to `part`, so it is emptied to make each union add only the next piece.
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

// Starts at the tip (100,25) and curves down the right side to (160,130), the 0° point of the
// arc's 120-pixel circle centred at (100,130).
QPainterPath drop() {
    QPainterPath path;
    path.moveTo(100, 25);
    path.cubicTo(130, 75, 160, 105, 160, 130);
    // A sweep of -180° from 0° runs clockwise on screen through the bottom point (100,190) to
    // (40,130), where the left curve returns to the tip.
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

// The lambda keeps its own copies of the shape and colour, so it can paint later, when writeDeck
// calls it. It paints in order: shadow, then shaded fill, then a 4-pixel outline one shade darker.
Picture shapePicture(const QString& name, const QPainterPath& shape, const QColor& colour) {
    return {name + QStringLiteral(".jpg"), [shape, colour](QPainter& painter) {
                painter.setRenderHint(QPainter::Antialiasing);
                painter.translate(4, 5); // soft shadow first
                painter.fillPath(shape, QColor(0, 0, 0, 45));
                // Undoing the shift puts the fill and outline back at the shape's own place, so
                // the shadow shows only where it sticks out to the lower right.
                painter.translate(-4, -5);
                // Lighter at the upper-left point (80,70), fading to the plain colour 120 pixels
                // away; farther out the plain colour holds.
                QRadialGradient shine(QPointF(80, 70), 120);
                shine.setColorAt(0, colour.lighter(135));
                shine.setColorAt(1, colour);
                painter.fillPath(shape, shine);
                painter.setPen(QPen(colour.darker(150), 4));
                painter.drawPath(shape);
            }};
}

// Thirteen faces, each saved as its name plus ".jpg". A regular polygon with turn 0 has a corner
// pointing right; turn -π/2 puts a corner at the top.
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
    // Drawn directly at 111 pixels instead of kSide, so the back needs no scaling.
    constexpr int side = 111;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColor(30, 80, 190));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(70, 130, 230));
    // Rows 14 pixels apart, with odd rows starting 7 pixels in so the diamonds interlock. Example:
    // y = 14 is row 1, so its x values are 7, 21, 35 and so on. Each diamond sits inside its
    // 14-pixel cell with a 1-pixel margin.
    for (int y = 0; y < side; y += 14) {
        for (int x = (y / 14) % 2 == 0 ? 0 : 7; x < side; x += 14) {
            const QPointF diamond[] = {
                {x + 7.0, y + 1.0}, {x + 13.0, y + 7.0}, {x + 7.0, y + 13.0}, {x + 1.0, y + 7.0}};
            painter.drawPolygon(diamond, 4);
        }
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 5));
    // A 5-pixel pen centred on a rectangle inset by 4.5 covers the band from 2 to 7 pixels in from
    // each edge.
    painter.drawRoundedRect(QRectF(4.5, 4.5, side - 9, side - 9), 7, 7);
    // Painting is finished before the image is converted, so the converted copy holds all of it.
    painter.end();
    // ThresholdDither maps each pixel to its nearest palette colour instead of scattering dots.
    // The flat fills therefore stay flat, and only antialiased edges add in-between colours.
    return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
}

// ---- Chiffres et mots: a number and its word make one pair -------------------

void centredText(QPainter& painter, const QString& text, const QString& family, int pixelSize,
                 const QColor& colour) {
    // Each shrink step is 2 pixels and stops once the size is 12 or less. The sizes passed in, 110
    // and 64, are even, so text never drops below 12 pixels, even when it is still wider than 150
    // pixels (kSide − 50).
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(true);
    painter.setFont(font);
    // Shrink a long word until it fits the card.
    while (painter.fontMetrics().horizontalAdvance(text) > kSide - 50 && font.pixelSize() > 12) {
        font.setPixelSize(font.pixelSize() - 2);
        painter.setFont(font);
    }
    // The same text is drawn twice: first in translucent black, 3 pixels right and 4 down, then in
    // colour at the true centre, which leaves a soft shadow.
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
        // Hue steps of 137° keep neighbouring numbers far apart on the colour wheel. Example: i =
        // 0, 1, 2, 3 give hues 0, 137, 274 and 51 (411 mod 360).
        const QColor colour = QColor::fromHsv((i * 137) % 360, 235, 200);
        const QString number = QString::number(i + 1);
        const QString word = words[i];
        // Both cards of a pair are named by the number's word, as a child
        // says it: "sept_1.jpg" shows 7, "sept_2.jpg" the word.
        const QString stem = word;
        // The number card: the digits and as many dots round the edge.
        pictures.push_back(
            {stem + QStringLiteral("_1.jpg"), [=](QPainter& painter) {
                 // The lambda captured i, colour and number by value ([=]), so they keep this
                 // pass's values when writeDeck calls it after the loop has ended.
                 painter.setRenderHint(QPainter::Antialiasing);
                 painter.setPen(Qt::NoPen);
                 painter.setBrush(colour.lighter(120));
                 // i + 1 dots spaced evenly on a circle of radius 80, starting at the top.
                 // Example: "sept" (i = 6) gets 7 dots about 51.4° apart.
                 for (int dot = 0; dot <= i; ++dot) {
                     const double angle = -M_PI / 2 + 2 * M_PI * dot / (i + 1);
                     painter.drawEllipse(
                         QPointF(100 + 80 * std::cos(angle), 100 + 80 * std::sin(angle)), 8, 8);
                 }
                 // The digits are drawn last, over the dots.
                 centredText(painter, number, QStringLiteral("DejaVu Sans"), 110, colour);
             }});
        // The word card: a 6-pixel rounded frame inset by 12 pixels, and the word in a darker
        // shade, starting at 64 pixels and shrunk by centredText to fit.
        pictures.push_back({stem + QStringLiteral("_2.jpg"), [=](QPainter& painter) {
                                painter.setRenderHint(QPainter::Antialiasing);
                                painter.setPen(QPen(colour, 6));
                                painter.drawRoundedRect(QRectF(12, 12, 176, 176), 18, 18);
                                centredText(painter, word, QStringLiteral("Comic Neue"), 64,
                                            colour.darker(115));
                            }});
    }
    // Twelve words give 24 faces, two per pair.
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
    // A 6 by 6 grid of 34-pixel cells with odd rows moved 17 pixels left. The cells overrun the
    // 200-pixel card and are clipped at its edge. Digits cycle from 1 to 9: row 1, column 3 gives
    // 9 % 9 + 1 = 1.
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 6; ++column)
            painter.drawText(QRect(column * 34 - (row % 2) * 17, row * 34, 34, 34), Qt::AlignCenter,
                             QString::number((row * 6 + column) % 9 + 1));
    // The same white 8-pixel border, inset by 8, is drawn on the objects back.
    painter.setPen(QPen(Qt::white, 8));
    painter.drawRoundedRect(QRectF(8, 8, kSide - 16, kSide - 16), 12, 12);
    return image;
}

// ---- Objets à lire: ten simple objects, each paired with its written name ----

void drawStem(QPainter& painter, QPointF from, QPointF to, const QColor& colour, double width) {
    // Round caps give the stem rounded ends. The pen is then cleared, so whatever the caller fills
    // next has no outline unless it sets a pen again, as the boat does.
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(from, to);
    painter.setPen(Qt::NoPen);
}

std::vector<Picture> objectsDeck() {
    // Shared by value with the three lambdas that list it in their captures; the others draw
    // without it.
    const QColor outline(60, 50, 40);
    std::vector<Picture> pictures;
    pictures.push_back(
        {QStringLiteral("soleil.jpg"), [](QPainter& painter) {
             painter.setRenderHint(QPainter::Antialiasing);
             painter.setPen(QPen(QColor(250, 170, 20), 9, Qt::SolidLine, Qt::RoundCap));
             // Twelve rays, 30° apart, run from radius 58 to 85. The pen is cleared before the
             // disc, so the disc of radius 48 has no outline and never touches the rays.
             for (int ray = 0; ray < 12; ++ray) {
                 const double angle = 2 * M_PI * ray / 12;
                 painter.drawLine(QPointF(100 + 58 * std::cos(angle), 100 + 58 * std::sin(angle)),
                                  QPointF(100 + 85 * std::cos(angle), 100 + 85 * std::sin(angle)));
             }
             painter.setPen(Qt::NoPen);
             painter.setBrush(QColor(255, 210, 30));
             painter.drawEllipse(QPointF(100, 100), 48, 48);
         }});
    pictures.push_back({QStringLiteral("lune.jpg"), [](QPainter& painter) {
                            painter.setRenderHint(QPainter::Antialiasing);
                            QPainterPath disc;
                            disc.addEllipse(QPointF(100, 100), 70, 70);
                            QPainterPath bite;
                            // A bite of radius 65, larger than the 60 used in the shapes deck,
                            // leaves a thinner crescent.
                            bite.addEllipse(QPointF(135, 80), 65, 65);
                            painter.setPen(Qt::NoPen);
                            painter.setBrush(QColor(240, 200, 60));
                            painter.drawPath(disc.subtracted(bite));
                        }});
    pictures.push_back({QStringLiteral("étoile.jpg"), [](QPainter& painter) {
                            painter.setRenderHint(QPainter::Antialiasing);
                            painter.setPen(QPen(QColor(200, 120, 0), 4, Qt::SolidLine, Qt::RoundCap,
                                                Qt::RoundJoin));
                            painter.setBrush(QColor(255, 200, 0));
                            painter.drawPath(star(5, 85, 36));
                        }});
    pictures.push_back(
        {QStringLiteral("maison.jpg"), [outline](QPainter& painter) {
             painter.setRenderHint(QPainter::Antialiasing);
             // The same pen outlines every part of the house. Parts drawn later cover earlier ones
             // where they overlap.
             painter.setPen(QPen(outline, 4, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
             painter.setBrush(QColor(240, 220, 170));
             painter.drawRect(QRectF(45, 95, 110, 80));
             // The roof's base at y 100 lies below the wall top at 95, so the roof covers the top
             // edge of the walls.
             painter.setBrush(QColor(200, 60, 50));
             painter.drawPolygon(QPolygonF{QPointF(30, 100), QPointF(100, 30), QPointF(170, 100)});
             painter.setBrush(QColor(120, 80, 40));
             painter.drawRect(QRectF(88, 125, 28, 50));
             painter.setBrush(QColor(140, 200, 240));
             painter.drawRect(QRectF(57, 110, 22, 22));
             painter.drawRect(QRectF(125, 110, 22, 22));
         }});
    pictures.push_back({QStringLiteral("arbre.jpg"), [](QPainter& painter) {
                            painter.setRenderHint(QPainter::Antialiasing);
                            painter.setPen(Qt::NoPen);
                            painter.setBrush(QColor(130, 80, 40));
                            // The trunk is drawn first. The foliage reaches down to y 138, over
                            // the trunk's top at 110, and a smaller, lighter ellipse on top adds a
                            // highlight.
                            painter.drawRect(QRectF(88, 110, 24, 72));
                            painter.setBrush(QColor(60, 160, 60));
                            painter.drawEllipse(QPointF(100, 80), 62, 58);
                            painter.setBrush(QColor(80, 185, 70));
                            painter.drawEllipse(QPointF(80, 70), 28, 24);
                        }});
    pictures.push_back({QStringLiteral("pomme.jpg"), [](QPainter& painter) {
                            painter.setRenderHint(QPainter::Antialiasing);
                            // The stem is drawn before the fruit. Two overlapping ellipses, whose
                            // tops reach y 60, cover the stem's lower end at y 62.
                            drawStem(painter, QPointF(100, 62), QPointF(108, 30),
                                     QColor(110, 70, 30), 7);
                            painter.setBrush(QColor(80, 170, 60));
                            painter.drawEllipse(QPointF(128, 42), 20, 10);
                            painter.setBrush(QColor(220, 40, 40));
                            painter.drawEllipse(QPointF(80, 115), 50, 55);
                            painter.drawEllipse(QPointF(120, 115), 50, 55);
                        }});
    pictures.push_back({QStringLiteral("ballon.jpg"), [outline](QPainter& painter) {
                            painter.setRenderHint(QPainter::Antialiasing);
                            painter.setPen(QPen(outline, 3));
                            painter.setBrush(Qt::NoBrush);
                            // The string starts at y 140, inside the balloon, whose bottom is at y
                            // 142. Because the balloon is drawn afterwards, it hides the string's
                            // top end.
                            QPainterPath string(QPointF(100, 140));
                            string.cubicTo(QPointF(80, 160), QPointF(120, 170), QPointF(100, 192));
                            painter.drawPath(string);
                            painter.setPen(Qt::NoPen);
                            painter.setBrush(QColor(40, 110, 220));
                            painter.drawEllipse(QPointF(100, 80), 52, 62);
                            painter.setBrush(QColor(255, 255, 255, 120));
                            painter.drawEllipse(QPointF(80, 58), 12, 18);
                        }});
    pictures.push_back(
        {QStringLiteral("fleur.jpg"), [](QPainter& painter) {
             painter.setRenderHint(QPainter::Antialiasing);
             drawStem(painter, QPointF(100, 100), QPointF(100, 190), QColor(60, 150, 60), 8);
             painter.setBrush(QColor(240, 110, 170));
             // Six petals of radius 24, 60° apart, sit on a circle of radius 34 around (100,80).
             // The yellow centre drawn after them covers where they meet and the stem's top.
             for (int petal = 0; petal < 6; ++petal) {
                 const double angle = 2 * M_PI * petal / 6;
                 painter.drawEllipse(QPointF(100 + 34 * std::cos(angle), 80 + 34 * std::sin(angle)),
                                     24, 24);
             }
             painter.setBrush(QColor(255, 210, 40));
             painter.drawEllipse(QPointF(100, 80), 22, 22);
         }});
    pictures.push_back(
        {QStringLiteral("poisson.jpg"), [](QPainter& painter) {
             painter.setRenderHint(QPainter::Antialiasing);
             painter.setPen(Qt::NoPen);
             painter.setBrush(QColor(250, 130, 30));
             // The tail is drawn first. The body ellipse reaches x 155, over the tail's inner
             // point at 130, so the two join.
             painter.drawPolygon(QPolygonF{QPointF(130, 100), QPointF(185, 60), QPointF(185, 140)});
             painter.drawEllipse(QPointF(90, 100), 65, 42);
             painter.setBrush(Qt::white);
             // The pupil sits 2 pixels left of the white's centre, toward the front of the fish.
             painter.drawEllipse(QPointF(58, 90), 10, 10);
             painter.setBrush(Qt::black);
             painter.drawEllipse(QPointF(56, 90), 5, 5);
         }});
    pictures.push_back(
        {QStringLiteral("bateau.jpg"), [outline](QPainter& painter) {
             painter.setRenderHint(QPainter::Antialiasing);
             // The mast goes in first. drawStem clears the pen, so the pen is set again for the
             // outlined sail and hull.
             drawStem(painter, QPointF(100, 30), QPointF(100, 140), outline, 5);
             painter.setBrush(QColor(245, 245, 245));
             painter.setPen(QPen(outline, 3));
             painter.drawPolygon(QPolygonF{QPointF(106, 35), QPointF(106, 125), QPointF(165, 125)});
             painter.setBrush(QColor(170, 60, 40));
             painter.drawPolygon(QPolygonF{QPointF(25, 140), QPointF(175, 140), QPointF(150, 175),
                                           QPointF(50, 175)});
         }});
    return pictures;
}

QImage objectsBack() {
    QImage image = blankCard(QColor(90, 170, 230), QColor(40, 110, 190));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Comic Neue"));
    font.setPixelSize(34);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, 110));
    // Letters are picked with mid(…, 1), one UTF-16 unit each, so each of the 8 characters fills
    // one cell.
    const QString letters = QStringLiteral("abcmotsé");
    // A 5 by 5 grid of 40-pixel cells fills the 200-pixel card exactly. The cell index, taken mod
    // 8, picks the letter: row 1, column 3 gives 8 % 8 = 0, the first letter.
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column)
            painter.drawText(QRect(column * 40, row * 40, 40, 40), Qt::AlignCenter,
                             letters.mid((row * 5 + column) % letters.size(), 1));
    painter.setPen(QPen(Qt::white, 8));
    painter.drawRoundedRect(QRectF(8, 8, kSide - 16, kSide - 16), 12, 12);
    return image;
}

// The deck's own settings file, in the format of the game's settings file:
// "Images et mots" on, the words in French.
bool writeWordsSettings(const QString& programDir, const QString& deckName) {
    // The file lives inside the deck folder, next to its pictures.
    const QString path =
        programDir + QLatin1Char('/') + deckName + QStringLiteral("/Cartapareil-jeu.ini");
    QFile file(path);
    // Plain ASCII with CR LF line ends: one section holding two keys.
    const QByteArray bytes("[Jeu]\r\nImagesEtMots=1\r\nLangueDesMots=fr\r\n");
    // Truncate replaces an earlier copy. Success needs every byte written, not just the file
    // opened.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size())
        return true;
    say(QStringLiteral("Impossible d'écrire %1").arg(path));
    return false;
}

// ---- Writing a deck ---------------------------------------------------------

bool save(const QImage& image, const QString& path, const char* format) {
    // qstrcmp matches the format name exactly, so only "JPG" gets kJpegQuality.
    if (image.save(path, format, qstrcmp(format, "JPG") == 0 ? kJpegQuality : -1))
        return true;
    say(QStringLiteral("Impossible d'écrire %1").arg(path));
    return false;
}

// Returns false only when a file could not be written.
bool writeDeck(const QString& programDir, const QString& deckName,
               const std::vector<Picture>& faces, const QImage& back, const QString& backName,
               const char* backFormat) {
    // Every deck is a folder named after the deck inside the program directory.
    QDir folder(programDir + QLatin1Char('/') + deckName);
    // A folder the player owns is not an error: the run goes on and still counts as a success.
    if (folder.exists() && !folder.exists(kMarkerName)) {
        say(QStringLiteral("« %1 » existe déjà sans être un jeu d'exemple : laissé tel quel.")
                .arg(folder.path()));
        return true;
    }
    // mkpath(".") creates the folder along with any missing parents, and it also succeeds when the
    // folder already exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        say(QStringLiteral("Impossible de créer %1").arg(folder.path()));
        return false;
    }
    // The marker is written before any picture, so a folder that is new now keeps being treated as
    // a sample deck even if drawing fails below.
    QFile marker(folder.filePath(kMarkerName));
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        say(QStringLiteral("Impossible d'écrire %1").arg(marker.fileName()));
        return false;
    }
    marker.write(kMarkerText.toUtf8());
    marker.close();

    // The back is listed in `drawn` so the sweep below keeps it.
    bool ok = save(back, folder.filePath(backName), backFormat);
    QStringList drawn{backName};
    // Every face starts from the same blank paper.
    const QImage paper = blankCard(QColor(255, 253, 240), QColor(250, 240, 215));
    for (const Picture& face : faces) {
        // Assigning shares the data. Painting on the copy detaches it, so `paper` stays blank for
        // the next face.
        QImage image = paper;
        QPainter painter(&image);
        face.draw(painter);
        // Painting is ended before saving, so the saved file holds the finished drawing.
        painter.end();
        // save comes before && ok, so each face is attempted even after an earlier one has failed.
        ok = save(image, folder.filePath(face.fileName), "JPG") && ok;
        drawn.append(face.fileName);
    }
    // A picture an earlier build drew under another name would be dealt
    // beside the new ones: the deck is this program's, so it goes.
    for (const QString& picture : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        // Only files ending in bmp, gif, jpeg or jpg, in any letter case, count as pictures. The
        // marker and the settings file are never removed.
        const QString suffix = QFileInfo(picture).suffix().toLower();
        const bool isPicture = suffix == QLatin1String("bmp") || suffix == QLatin1String("gif") ||
                               suffix == QLatin1String("jpeg") || suffix == QLatin1String("jpg");
        // Example: a picture from an earlier run whose name is no longer in `drawn` is removed,
        // while the back and this run's faces are kept.
        if (!isPicture || drawn.contains(picture))
            continue;
        // A file that cannot be removed marks the run as failed, but the sweep carries on.
        if (folder.remove(picture)) {
            say(QStringLiteral("Ancienne image retirée de « %1 » : %2").arg(deckName, picture));
        } else {
            say(QStringLiteral("Impossible de retirer %1").arg(folder.filePath(picture)));
            ok = false;
        }
    }
    // The count covers the faces only, not the back.
    say(QStringLiteral("Jeu d'exemple « %1 » : %2 images.").arg(deckName).arg(faces.size()));
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    // Drawing text needs a GUI application, never a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application must exist before any font or text is used. The argument check comes after
    // it, because QGuiApplication takes its own options out of argc and argv.
    QGuiApplication application(argc, argv);
    // Exit codes: 2 for wrong usage, 1 when any file could not be written, 0 otherwise.
    if (argc != 2) {
        say(QStringLiteral("usage : make_samples <dossier du programme>"));
        return 2;
    }
    // The path argument is decoded in the system's local 8-bit encoding.
    const QString programDir = QString::fromLocal8Bit(argv[1]);
    // Each writeDeck call comes before && ok, so every deck is drawn even when an earlier one
    // failed.
    bool ok = writeDeck(programDir, QStringLiteral("Formes et couleurs"), shapesDeck(),
                        shapesBack(), QStringLiteral("dos.bmp"), "BMP");
    ok = writeDeck(programDir, QStringLiteral("Chiffres et mots"), numbersDeck(), numbersBack(),
                   QStringLiteral("dos.jpg"), "JPG") &&
         ok;
    const QString objects = QStringLiteral("Objets à lire");
    // The same test writeDeck makes: a folder that is missing or that carries the marker is this
    // program's.
    const QDir objectsFolder(programDir + QLatin1Char('/') + objects);
    // A player's folder of that name is left alone, its settings too.
    const bool ours = !objectsFolder.exists() || objectsFolder.exists(kMarkerName);
    ok = writeDeck(programDir, objects, objectsDeck(), objectsBack(), QStringLiteral("dos.jpg"),
                   "JPG") &&
         ok;
    // The settings file is written only into a folder this program owns, after its pictures.
    if (ours)
        ok = writeWordsSettings(programDir, objects) && ok;
    // A player's folder that was left untouched still counts as success, so only a failed write
    // gives 1.
    return ok ? 0 : 1;
}
