#include "Scene.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegion>
#include <cmath>
#include <numbers>

namespace clip {
namespace {

constexpr int kLaunchEvery = 8;  // frames between two sheets; divides the loop
constexpr int kFlight = 16;      // frames a sheet takes from the folder to the bin

const QColor kFolderLine{122, 88, 12};
const QColor kFolderBack{222, 170, 44};
const QColor kFolderFrontTop{255, 228, 122};
const QColor kFolderFrontBottom{238, 190, 64};
const QColor kPaper{252, 252, 250};
const QColor kPaperLine{128, 128, 128};
const QColor kText{150, 150, 160};
const QColor kBinDark{78, 80, 84};
const QColor kBinMid{150, 152, 156};
const QColor kBinLight{226, 228, 230};
const QColor kBinInside{56, 58, 62};

const QPointF kBinCentre{236, 22};  // centre of the rim

void drawFolderBack(QPainter& p) {
    p.setPen(QPen{kFolderLine, 1});
    p.setBrush(kFolderBack);
    QPainterPath back;
    back.moveTo(8.5, 54.5);
    back.lineTo(8.5, 16.5);
    back.lineTo(11.5, 13.5);
    back.lineTo(25.5, 13.5);
    back.lineTo(28.5, 16.5);
    back.lineTo(58.5, 16.5);
    back.lineTo(58.5, 54.5);
    back.closeSubpath();
    p.drawPath(back);
    // Sheets still waiting in the folder.
    p.setPen(QPen{kPaperLine, 1});
    p.setBrush(kPaper);
    p.drawPolygon(QPolygonF{{QPointF{14.5, 30}, {16.5, 14.5}, {50.5, 16.5}, {50.5, 30}}});
    p.drawPolygon(QPolygonF{{QPointF{17.5, 30}, {20.5, 19.5}, {55.5, 19.5}, {54.5, 30}}});
    p.setPen(QPen{kText, 1});
    for (int y = 23; y <= 27; y += 2) {
        p.drawLine(QPointF{24, y + 0.5}, QPointF{48, y + 0.5});
    }
}

void drawFolderFront(QPainter& p) {
    QLinearGradient shade{QPointF{0, 27}, QPointF{0, 54}};
    shade.setColorAt(0, kFolderFrontTop);
    shade.setColorAt(1, kFolderFrontBottom);
    p.setPen(QPen{kFolderLine, 1});
    p.setBrush(shade);
    // Tipped forward towards the viewer, so its top edge sits lower and further right.
    p.drawPolygon(QPolygonF{{QPointF{15.5, 27.5}, {66.5, 27.5}, {58.5, 54.5}, {8.5, 54.5}}});
    p.setPen(QPen{kFolderFrontTop.lighter(108), 1});
    p.drawLine(QPointF{17, 29}, QPointF{64, 29});
}

void drawBinBack(QPainter& p) {
    p.setPen(QPen{kBinDark, 1});
    p.setBrush(kBinMid);
    p.drawEllipse(kBinCentre, 21, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(kBinInside);
    p.drawEllipse(kBinCentre + QPointF{0, 0.5}, 18.5, 3.5);
}

void drawBinFront(QPainter& p) {
    const double top = kBinCentre.y();
    const double bottom = 56;
    QLinearGradient metal{QPointF{215, 0}, QPointF{257, 0}};
    metal.setColorAt(0, kBinDark);
    metal.setColorAt(0.35, kBinLight);
    metal.setColorAt(1, kBinDark);
    QPainterPath body;
    body.moveTo(215, top);
    body.lineTo(222, bottom);
    body.arcTo(QRectF{222, bottom - 2, 28, 4}, 180, 180);
    body.lineTo(257, top);
    body.arcTo(QRectF{215, top - 5, 42, 10}, 0, -180);
    p.setPen(QPen{kBinDark, 1});
    p.setBrush(metal);
    p.drawPath(body);
    // Ribs of the wire basket, narrowing towards the floor.
    p.setPen(QPen{QColor{96, 98, 102}, 1});
    for (int i = -3; i <= 3; ++i) {
        p.drawLine(QPointF{kBinCentre.x() + 6.0 * i, top + 4.5 - std::abs(i) * 0.6},
                   QPointF{kBinCentre.x() + 4.0 * i, bottom + 1.5 - std::abs(i) * 0.2});
    }
    p.setPen(QPen{kBinDark, 1});
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF{216, 36, 40, 6}, 180 * 16, 180 * 16);
    // The near half of the rim passes in front of whatever falls in.
    p.setPen(QPen{kBinLight, 1.5});
    p.drawArc(QRectF{215, top - 5, 42, 10}, 190 * 16, 160 * 16);
    p.setPen(QPen{kBinDark, 1});
    p.drawArc(QRectF{214.5, top - 5.5, 43, 11}, 180 * 16, 180 * 16);
}

void drawSheet(QPainter& p, double t) {
    // Uneven pace: quick out of the folder, floating over the top, dropping into the bin.
    const double s = 0.5 * t + 0.5 * t * t * (3 - 2 * t);
    // Up out of the folder, over the top, and straight down into the bin.
    const QPointF from{38, 34};
    const QPointF rise{84, 6};
    const QPointF fall{220, 2};
    const QPointF to{kBinCentre.x(), 40};
    const double u = 1 - s;
    const QPointF at =
        u * u * u * from + 3 * u * u * s * rise + 3 * u * s * s * fall + s * s * s * to;
    const double tumble = -16 + 50 * s + 7 * std::sin(2 * std::numbers::pi * s);
    const double turn = 0.8 + 0.2 * std::cos(2 * std::numbers::pi * s);

    p.save();
    // Once below the rim the sheet is inside the bin: nothing of it shows beside the bin.
    p.setClipRegion(QRegion{0, 0, Scene::kWidth, Scene::kHeight} - QRegion{200, 23, 72, 37});
    p.translate(at);
    p.rotate(tumble);
    p.scale(turn, 1);
    p.setPen(QPen{kPaperLine, 1});
    p.setBrush(kPaper);
    QPainterPath sheet;
    sheet.moveTo(-7, -9);
    sheet.lineTo(4, -9);
    sheet.lineTo(7, -6);
    sheet.lineTo(7, 9);
    sheet.lineTo(-7, 9);
    sheet.closeSubpath();
    p.drawPath(sheet);
    p.drawLine(QPointF{4, -9}, QPointF{4, -6});
    p.drawLine(QPointF{4, -6}, QPointF{7, -6});
    p.setPen(QPen{kText, 1.2});
    for (int line = 0; line < 5; ++line) {
        const double y = -5 + 3 * line;
        p.drawLine(QPointF{-4.5, y}, QPointF{line == 4 ? 0.5 : 4.5, y});
    }
    p.restore();
}

}  // namespace

QImage Scene::draw(int frame) {
    QImage image{kWidth, kHeight, QImage::Format_RGB32};
    image.fill(kKey);
    QPainter p{&image};
    p.setRenderHint(QPainter::Antialiasing);
    drawFolderBack(p);
    drawBinBack(p);
    // Oldest sheet first, so a sheet leaving the folder passes in front of one landing.
    for (int age = kFlight - 1; age >= 0; --age) {
        if (((frame - age) % kLaunchEvery + kLaunchEvery) % kLaunchEvery == 0) {
            drawSheet(p, (age + 1.0) / (kFlight + 1.0));
        }
    }
    drawFolderFront(p);
    drawBinFront(p);
    return image;
}

}  // namespace clip
