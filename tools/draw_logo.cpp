// Draws the program's logo: a quill writing a line of music on a blue ground, 256 units square.
// The picture of the about screen is assets/pictures/ravelmint_256.png; the icon of the desktop
// entry is the same drawing as SVG, packaging/app.quillory.Quillory.svg.
//   quillory-draw-logo OUTPUT.png | OUTPUT.svg
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

namespace {

void _draw(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);

    // Rounded blue ground.
    QLinearGradient ground(0, 0, 256, 256);
    ground.setColorAt(0, QColor(0x1E, 0x88, 0xE5));
    ground.setColorAt(1, QColor(0x0D, 0x47, 0xA1));
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 48, 48);

    // Three staff lines.
    p.setPen(QPen(QColor(255, 255, 255, 150), 4, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(40, 150 + i * 22), QPointF(216, 150 + i * 22));

    // Two notes on the staff.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (const QPointF& head : {QPointF(78, 183), QPointF(118, 161)}) {
        p.save();
        p.translate(head);
        p.rotate(-20);
        p.drawEllipse(QRectF(-13, -9, 26, 18));
        p.restore();
        p.fillRect(QRectF(head.x() + 9, head.y() - 62, 5, 62), Qt::white);
    }
    // The beam joining the stems.
    p.save();
    p.translate(87, 121);
    p.rotate(-29);
    p.fillRect(QRectF(0, 0, 46, 10), Qt::white);
    p.restore();

    // The quill, its tip on the top line.
    QPainterPath feather;
    feather.moveTo(160, 150);
    feather.cubicTo(168, 110, 196, 60, 226, 30);
    feather.cubicTo(214, 70, 196, 110, 166, 148);
    feather.closeSubpath();
    QLinearGradient vane(160, 150, 226, 30);
    vane.setColorAt(0, QColor(0xFF, 0xF8, 0xE1));
    vane.setColorAt(1, QColor(0xFF, 0xE0, 0x82));
    p.setBrush(vane);
    p.setPen(QPen(QColor(0x5D, 0x40, 0x37), 2));
    p.drawPath(feather);
    p.setPen(QPen(QColor(0x5D, 0x40, 0x37), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(158, 154), QPointF(214, 50));
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 64;
    const QString out = QString::fromLocal8Bit(argv[1]);
    if (out.endsWith(QLatin1String(".svg"))) {
        QSvgGenerator svg;
        svg.setFileName(out);
        svg.setSize(QSize(256, 256));
        svg.setViewBox(QRect(0, 0, 256, 256));
        svg.setTitle(QStringLiteral("Quillory"));
        QPainter p(&svg);
        _draw(p);
        return p.end() ? 0 : 1;
    }
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    _draw(p);
    p.end();
    return image.save(out) ? 0 : 1;
}
