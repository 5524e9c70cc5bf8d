// The program's own pictures, drawn in code: the application icon, the menu
// pictures, the statistics picture and the about window's artwork.
//
// Each picture has a fixed logical size and is drawn for a device pixel ratio:
// at ratio r it holds r times as many pixels each way, carries r as its
// devicePixelRatio (so Qt shows it at its logical size), and is drawn at that
// resolution rather than scaled up. At ratio 1 it is the classic picture.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

// The glider icon at 16, 32 and 48 pixels, each drawn at ratio 1 and at the
// device pixel ratio of every screen.
QIcon ApplicationIcon();
// The icon `size` logical pixels square at `ratio`. Sizes of 16, 32 and 48
// device pixels have drawings of their own.
QImage ApplicationIconImage(int size, qreal ratio = 1);

enum class MenuPicture {
    NewPage,   // blank page with a folded corner
    Folder,    // yellow folder
    Floppy,    // floppy disk
    Landscape, // sky, cloud, green hill
    StartDisc, // green disc with a white right-pointing triangle
};
// 16 x 16 logical pixels; the colour of the bottom-left pixel is transparent.
QPixmap MenuPixmap(MenuPicture picture, qreal ratio);
// At the highest device pixel ratio of the screens (QGuiApplication::devicePixelRatio).
QPixmap MenuPixmap(MenuPicture picture);

// The 32 x 32 pie chart that opens the statistics window.
QPixmap PieChartPixmap(qreal ratio);
// At the highest device pixel ratio of the screens.
QPixmap PieChartPixmap();

// The about window's 500 x 375, 24-bit picture with the title and credits.
QImage AboutPicture(qreal ratio = 1);
