/*
 * Draws 16 x 16 icons in code instead of loading image files. Two fixed tables say what each index
 * looks like: kIcons pairs a shape with a colour and two flags, kCrudLetters gives a row of
 * letters. itemIcons() walks the first and render() paints each entry through draw(), then applies
 * the flags to the finished image; crudPictures() walks the second through crudPicture(). The
 * position in the returned vector is the index, so entries must not be skipped or reordered. Both
 * functions need an existing QGuiApplication, because they create pixmaps.
 */
#include "ItemPictures.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>

namespace core {

namespace {

// What draw() can paint. The numeric values are used nowhere, so the order here is free, unlike
// that of kIcons. A new shape needs its own case in draw(); without one its icon would come out
// fully transparent.
enum class Shape {
    Empty,
    Network,
    Phone,
    HandHeld,
    Laptop,
    Desktop,
    DesktopOnBase,
    ServerRack,
    Tower,
    Block,
    Drum,
    Folder,
    Puzzle,
    PuzzleWithEdge,
    BoxInDrum,
    PageStack,
    GridPage,
    FoldedPage,
    PlugRight,
    PlugLeft,
    SocketLeft,
    SocketRight,
    FramedSquare,
    SocketWithPlug,
    Ladder,
    DottedBar,
    LinedPage,
    PuzzlePieces,
    Vee
};

// One row of kIcons, filled by position: a row that wants only the second form must still spell
// out false for mirrored. A new field belongs at the end, or the existing rows change meaning.
struct Picture {
    Shape shape;
    QColor colour;          // the main colour of the shape
    bool mirrored = false;  // drawn left to right the other way round
    bool secondForm = false; // the same picture in its lighter second form
};

// These stay above kIcons, which copies them while it is initialised; objects in one file are
// initialised in the order of their definition.
const QColor kGrey(150, 150, 150);
const QColor kBlue(40, 80, 220);
const QColor kRed(210, 40, 40);
const QColor kGreen(40, 160, 60);
const QColor kMagenta(200, 40, 200);
const QColor kYellow(240, 200, 40);
const QColor kTeal(0, 140, 140);
const QColor kCyan(40, 200, 220);
const QColor kPurple(120, 40, 160);
const QColor kWhite(250, 250, 250);

// By icon number; the order is the one the stored icon numbers refer to.
const std::array<Picture, 56> kIcons = {{
    {Shape::Empty, Qt::transparent},
    {Shape::Network, kBlue},
    {Shape::Phone, kGrey},
    {Shape::HandHeld, kGrey},
    {Shape::Laptop, kGrey},
    {Shape::Desktop, kGrey},
    {Shape::DesktopOnBase, kGrey},
    {Shape::ServerRack, kGrey},
    {Shape::Tower, kGrey},
    {Shape::Block, kTeal},
    {Shape::Drum, kGreen},
    {Shape::Folder, kYellow},
    {Shape::Puzzle, kRed},
    {Shape::Puzzle, kRed, true},
    {Shape::BoxInDrum, kGreen},
    {Shape::PageStack, kYellow},
    {Shape::PuzzleWithEdge, kGrey},
    {Shape::PuzzleWithEdge, kGrey, true},
    {Shape::Puzzle, kMagenta},
    {Shape::Puzzle, kMagenta, true},
    {Shape::GridPage, kGreen},
    {Shape::GridPage, kGreen, false, true},
    {Shape::FoldedPage, kYellow},
    {Shape::PlugRight, kGrey},
    {Shape::PlugRight, kBlue},
    {Shape::PlugRight, kRed},
    {Shape::PlugLeft, kGrey},
    {Shape::PlugLeft, kBlue},
    {Shape::PlugLeft, kRed},
    {Shape::SocketLeft, kGrey},
    {Shape::SocketLeft, kBlue},
    {Shape::SocketLeft, kRed},
    {Shape::SocketRight, kGrey},
    {Shape::SocketRight, kBlue},
    {Shape::SocketRight, kRed},
    {Shape::FramedSquare, kMagenta},
    {Shape::FramedSquare, kMagenta, false, true},
    {Shape::SocketWithPlug, kMagenta},
    {Shape::SocketWithPlug, kMagenta, true},
    {Shape::Ladder, kMagenta},
    {Shape::Ladder, kMagenta, false, true},
    {Shape::DottedBar, kMagenta},
    {Shape::DottedBar, kMagenta, false, true},
    {Shape::DottedBar, kGreen},
    {Shape::DottedBar, kGreen, false, true},
    {Shape::FramedSquare, kGreen},
    {Shape::FramedSquare, kGreen, false, true},
    {Shape::SocketWithPlug, kGreen},
    {Shape::SocketWithPlug, kGreen, true},
    {Shape::LinedPage, kWhite},
    {Shape::LinedPage, kCyan},
    {Shape::LinedPage, kCyan, false, true},
    {Shape::PuzzlePieces, kGrey},
    {Shape::PuzzlePieces, kGrey, true},
    {Shape::Vee, kPurple},
    {Shape::Vee, kPurple, false, true},
}};

// A puzzle piece in the 12 x 12 square at (x, y): a knob on the right and one on top.
QPainterPath puzzlePiece(int x, int y, int size) {
    // The piece scales with size. The body is a square of three quarters of it, set at the lower
    // left, and the knobs are circles centred on its top and right edges. With size 12, knob is 3,
    // the body is 9 x 9 starting at y + 3, and the circles have radius 2.5, so the piece reaches
    // up to y + 0.5 and right to x + 11.5, inside its square.
    QPainterPath path;
    const double knob = size / 4.0;
    path.addRect(x, y + knob, size - knob, size - knob);
    path.addEllipse(QPointF(x + (size - knob) / 2.0, y + knob), knob / 1.2, knob / 1.2);
    path.addEllipse(QPointF(x + size - knob, y + knob + (size - knob) / 2.0), knob / 1.2,
                    knob / 1.2);
    // Merges the three figures into one outline. Without this the pen would trace the edges inside
    // the piece, and the default odd-even fill would leave holes where the circles overlap the
    // body.
    return path.simplified();
}

// A plug pointing right: a body with two pins.
void plugRight(QPainter& p, const QColor& colour) {
    // Only the brush is set here; the outline uses the pen of the caller. The pins end at x = 14,
    // which draw() turns into x = 2 for the left-facing plug.
    p.setBrush(colour);
    p.drawRoundedRect(1, 4, 9, 8, 2, 2);
    p.drawRect(10, 5, 4, 2);
    p.drawRect(10, 9, 4, 2);
}

// A socket open to the right: a cup whose mouth faces right.
void socketRight(QPainter& p, const QColor& colour) {
    // The outline runs round the outside from the upper tip, then back along the inside, leaving a
    // mouth from y = 5 to 11. The small rectangle drawn last is the stub at the back.
    QPainterPath cup;
    cup.moveTo(14, 3);
    cup.lineTo(5, 3);
    cup.lineTo(5, 13);
    cup.lineTo(14, 13);
    cup.lineTo(14, 11);
    cup.lineTo(8, 11);
    cup.lineTo(8, 5);
    cup.lineTo(14, 5);
    cup.closeSubpath();
    p.setBrush(colour);
    p.drawPath(cup);
    p.drawRect(1, 7, 4, 2);
}

// With a folded corner the top edge stops at x = 10 and slants down to (13, 4); the two lines at
// the end then draw the flap over that cut.
void page(QPainter& p, const QColor& colour, bool foldedCorner) {
    QPainterPath sheet;
    sheet.moveTo(3, 1);
    sheet.lineTo(foldedCorner ? 10 : 13, 1);
    if (foldedCorner)
        sheet.lineTo(13, 4);
    sheet.lineTo(13, 15);
    sheet.lineTo(3, 15);
    sheet.closeSubpath();
    p.setBrush(colour);
    p.drawPath(sheet);
    if (foldedCorner) {
        p.drawLine(10, 1, 10, 4);
        p.drawLine(10, 4, 13, 4);
    }
}

// Paints on a 16 x 16 grid with a thin dark outline unless a case sets another pen. Cases may
// change the pen, brush and transform without restoring them, since render() uses a new painter
// for each picture. The mirrored and secondForm flags are not handled here.
void draw(QPainter& p, const Picture& picture) {
    const QColor c = picture.colour;
    p.setPen(QPen(QColor(40, 40, 40), 1));
    switch (picture.shape) {
    case Shape::Empty:
        break;
    case Shape::Network:
        p.drawLine(4, 4, 12, 4);
        p.drawLine(4, 4, 8, 12);
        p.drawLine(12, 4, 8, 12);
        p.setBrush(c);
        p.drawRect(1, 1, 5, 5);
        p.drawRect(10, 1, 5, 5);
        p.drawRect(5, 10, 5, 5);
        break;
    case Shape::Phone:
        p.setBrush(c);
        p.drawRoundedRect(5, 1, 7, 14, 2, 2);
        p.setBrush(kCyan);
        p.drawRect(6, 3, 5, 5);
        break;
    case Shape::HandHeld:
        p.setBrush(c);
        p.drawRoundedRect(3, 1, 10, 14, 2, 2);
        p.setBrush(kCyan);
        p.drawRect(5, 3, 6, 7);
        break;
    case Shape::Laptop:
        p.setBrush(c);
        p.drawRect(3, 3, 10, 7);
        p.setBrush(kCyan);
        p.drawRect(4, 4, 8, 5);
        p.setBrush(c);
        p.drawRect(1, 11, 14, 3);
        break;
    case Shape::Desktop:
        p.setBrush(c);
        p.drawRect(2, 1, 12, 9);
        p.setBrush(kCyan);
        p.drawRect(3, 2, 10, 7);
        p.setBrush(c);
        p.drawRect(6, 11, 4, 2);
        p.drawRect(3, 13, 10, 2);
        break;
    case Shape::DesktopOnBase:
        p.setBrush(c);
        p.drawRect(3, 1, 10, 8);
        p.setBrush(kCyan);
        p.drawRect(4, 2, 8, 6);
        p.setBrush(c);
        p.drawRect(1, 10, 14, 5);
        p.drawLine(3, 12, 8, 12);
        break;
    case Shape::ServerRack:
        p.setBrush(c);
        p.drawRect(3, 1, 10, 14);
        for (int y = 3; y < 14; y += 3)
            p.drawLine(5, y, 11, y);
        break;
    case Shape::Tower:
        p.setBrush(c);
        p.drawRect(4, 1, 8, 14);
        p.drawLine(6, 4, 10, 4);
        p.setBrush(kGreen);
        p.drawRect(7, 11, 2, 2);
        break;
    case Shape::Block:
        p.setBrush(c);
        p.drawRect(2, 4, 12, 9);
        p.setBrush(c.lighter(140));
        p.drawPolygon(QPolygon({QPoint(2, 4), QPoint(5, 1), QPoint(15, 1), QPoint(14, 4)}));
        break;
    case Shape::Drum:
    case Shape::BoxInDrum:
        p.setBrush(c);
        p.drawRect(2, 3, 12, 10);
        // The order gives the depth: the lower ellipse rounds off the body, and the lighter lid
        // comes last to cover the body's straight top edge.
        p.drawEllipse(2, 10, 12, 5);
        p.setBrush(c.lighter(140));
        p.drawEllipse(2, 1, 12, 5);
        if (picture.shape == Shape::BoxInDrum) {
            p.setBrush(kGreen.darker(150));
            p.drawRect(5, 7, 6, 5);
        }
        break;
    case Shape::Folder:
        p.setBrush(c);
        p.drawPolygon(QPolygon({QPoint(1, 3), QPoint(6, 3), QPoint(7, 5), QPoint(15, 5),
                                QPoint(15, 14), QPoint(1, 14)}));
        break;
    case Shape::Puzzle:
        p.setBrush(c);
        p.drawPath(puzzlePiece(1, 2, 10));
        // The second piece needs a contrasting colour: blue beside red, yellow beside any other.
        p.setBrush(picture.colour == kRed ? kBlue : kYellow);
        p.drawPath(puzzlePiece(6, 6, 9));
        break;
    case Shape::PuzzleWithEdge:
        p.setPen(QPen(kCyan, 2));
        p.setBrush(c);
        p.drawPath(puzzlePiece(2, 2, 12));
        break;
    case Shape::PuzzlePieces:
        p.setBrush(c);
        p.drawPath(puzzlePiece(1, 1, 9));
        p.setBrush(c.lighter(125));
        p.drawPath(puzzlePiece(6, 6, 9));
        break;
    case Shape::PageStack:
        // Back to front, so nearer pages cover farther ones. Offsets 4, 2 and 0 give lightness
        // factors 132, 116 and 100, which leaves the front page in the plain colour.
        for (int offset = 4; offset >= 0; offset -= 2) {
            p.setBrush(c.lighter(100 + offset * 8));
            p.drawRect(1 + offset, 5 - offset, 9, 10);
        }
        break;
    case Shape::GridPage:
        page(p, kGrey.lighter(150), false);
        // Changed only after page() has drawn, so the sheet keeps its dark outline and just the
        // grid takes the colour.
        p.setPen(QPen(c, 1));
        for (int x = 5; x < 13; x += 3)
            p.drawLine(x, 3, x, 13);
        for (int y = 4; y < 14; y += 3)
            p.drawLine(4, y, 12, y);
        break;
    case Shape::FoldedPage:
        page(p, c, true);
        break;
    case Shape::LinedPage:
        page(p, c, false);
        p.setPen(QPen(QColor(70, 70, 70), 1));
        for (int y = 4; y < 14; y += 2)
            p.drawLine(5, y, 11, y);
        break;
    case Shape::PlugRight:
        plugRight(p, c);
        break;
    case Shape::PlugLeft:
        // Together these map x to 16 - x, so the pins at 10 to 14 land at 2 to 6. The translation
        // must come first; the other way round everything would fall left of the image.
        p.translate(16, 0);
        p.scale(-1, 1);
        plugRight(p, c);
        break;
    case Shape::SocketRight:
        socketRight(p, c);
        break;
    case Shape::SocketLeft:
        p.translate(16, 0);
        p.scale(-1, 1);
        socketRight(p, c);
        break;
    case Shape::SocketWithPlug:
        // Open to the left: the plug's body sits in the mouth.
        p.translate(16, 0);
        // The coordinates below are flipped too: the plug drawn from x = 9 to 15 appears from 1 to
        // 7. The socket stays grey, and only the plug takes the picture's colour.
        p.scale(-1, 1);
        socketRight(p, kGrey);
        p.setBrush(c);
        p.drawRect(9, 6, 6, 4);
        break;
    case Shape::FramedSquare:
        p.setBrush(kGrey);
        p.drawRect(1, 1, 14, 14);
        p.setBrush(c);
        p.drawRect(4, 4, 8, 8);
        break;
    case Shape::Ladder:
        p.setPen(QPen(c, 2));
        p.drawLine(4, 1, 4, 15);
        p.drawLine(12, 1, 12, 15);
        for (int y = 3; y < 15; y += 3)
            p.drawLine(4, y, 12, y);
        break;
    case Shape::DottedBar:
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        for (int x = 1; x < 15; x += 3)
            p.drawRect(x, 6, 2, 4);
        break;
    case Shape::Vee:
        p.setBrush(kGreen);
        p.drawRect(1, 1, 14, 14);
        p.setPen(QPen(c, 2.5));
        p.drawLine(4, 4, 8, 12);
        p.drawLine(8, 12, 12, 4);
        break;
    }
}

QIcon render(const Picture& picture) {
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before painting.
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        draw(painter, picture);
    }
    // Replaces the image, which is why the painter above lives in its own block: it has to be
    // finished by now.
    if (picture.mirrored)
        image = image.mirrored(true, false);
    if (picture.secondForm) {
        // The second form is the same picture a shade lighter.
        QPainter painter(&image);
        // Source-atop keeps the alpha already in the image, so the white veil tints only painted
        // pixels and the background stays transparent. At 90 of 255 the veil counts for about 35
        // percent: magenta (200, 40, 200) becomes roughly (219, 116, 219).
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.fillRect(image.rect(), QColor(255, 255, 255, 90));
    }
    return QIcon(QPixmap::fromImage(image));
}

// Letters of the state pictures by index: C R U D, a blank where one is absent.
const std::array<const char*, 19> kCrudLetters = {
    "    ", "CRU ", "CR D", "C UD", " RUD", "CR  ", "C U ", "C  D", " RU ", " R D",
    "  UD", "C   ", " R  ", "  U ", "   D", "    ", "", "CRUD", "    "};

// Paints one state picture; index must be below the size of kCrudLetters. Index 16 gets the dotted
// line and its table entry is not read. Each other entry must hold four characters, because the
// loop reads positions 0 to 3; one made only of blanks gives a transparent picture.
QIcon crudPicture(std::size_t index) {
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (index == 16) {
        // No use of data found: a dotted line.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(60, 60, 60));
        for (int x = 1; x < 16; x += 3)
            painter.drawRect(x, 7, 2, 2);
    } else {
        QFont font;
        font.setPixelSize(8);
        font.setBold(true);
        painter.setFont(font);
        const char* letters = kCrudLetters[index];
        const QColor colours[4] = {kGreen, kBlue, QColor(220, 140, 0), kRed};
        for (int i = 0; i < 4; ++i) {
            if (letters[i] == ' ')
                continue;
            // The position picks both the colour and the quarter of the image: C top left, R top
            // right, U bottom left, D bottom right. Index 6, "C U ", thus fills only the left
            // half.
            const QRect cell((i % 2) * 8, (i / 2) * 8, 8, 8);
            painter.setPen(colours[i]);
            painter.drawText(cell, Qt::AlignCenter, QString(QChar(letters[i])));
        }
    }
    // The painter is still in scope, so it is ended by hand before the image is converted.
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

// Icon number n is element n, and number 0 still gets an entry, a transparent one, to keep the
// rest aligned. Each call paints the whole set again, so callers should keep the result.
std::vector<QIcon> itemIcons() {
    std::vector<QIcon> icons;
    icons.reserve(kIcons.size());
    for (const Picture& picture : kIcons)
        icons.push_back(render(picture));
    return icons;
}

std::vector<QIcon> crudPictures() {
    std::vector<QIcon> pictures;
    pictures.reserve(kCrudLetters.size());
    for (std::size_t index = 0; index < kCrudLetters.size(); ++index)
        pictures.push_back(crudPicture(index));
    return pictures;
}

} // namespace core
