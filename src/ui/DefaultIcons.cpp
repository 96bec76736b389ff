/*
 * Paints the two built-in icons with QPainter on a transparent 16 by 16 ARGB canvas and wraps each
 * picture in an IconImage under a fixed name. Each painter lives in its own block, so it has
 * finished with the image before the image is handed to the icon.
 */
#include "ui/DefaultIcons.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace quillan {

namespace {

constexpr int kIconPixels = 16;

// The transparent fill is needed because a newly constructed QImage holds uninitialised pixels.
QImage MakeCanvas() {
    QImage picture(kIconPixels, kIconPixels, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    return picture;
}

IconImage ToIcon(const char* name, const QImage& picture) {
    IconImage icon;
    icon.AttachPicture(name, picture, 0);
    return icon;
}

} // namespace

IconImage MakeDefaultChannelIcon() {
    // An orange rounded square with the white dot and two arcs of a news feed.
    QImage picture = MakeCanvas();
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xF0, 0x8A, 0x24));
        painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(4.5, 11.5), 1.7, 1.7);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 1.8));
        // Qt angles are in sixteenths of a degree, so each arc runs from 0 to 90 degrees. Both
        // arcs are centred at (4, 12), near the dot, with radii 7 and 12, giving the upper-right
        // quarters.
        painter.drawArc(QRectF(-3, 5, 14, 14), 0 * 16, 90 * 16);
        painter.drawArc(QRectF(-8, 0, 24, 24), 0 * 16, 90 * 16);
    }
    return ToIcon("channel", picture);
}

IconImage MakeWeatherIcon() {
    // A yellow sun behind a white cloud.
    QImage picture = MakeCanvas();
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xFF, 0xC8, 0x20));
        painter.drawEllipse(QPointF(10, 6), 5, 5);
        QPainterPath cloud;
        cloud.addEllipse(QPointF(5, 11), 3.5, 3.5);
        cloud.addEllipse(QPointF(9, 10), 4, 4);
        cloud.addRoundedRect(QRectF(1.5, 11, 13, 4.5), 2, 2);
        painter.setPen(QPen(QColor(0x70, 0x80, 0x90), 1));
        painter.setBrush(Qt::white);
        // simplified() merges the overlapping ellipses and the rectangle into one outline, so the
        // grey pen traces only the cloud's outer edge and not every shape inside it.
        painter.drawPath(cloud.simplified());
    }
    return ToIcon("weather", picture);
}

} // namespace quillan
