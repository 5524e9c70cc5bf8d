// The program's own pictures, drawn in code: the application icon, the menu
// pictures, the statistics picture and the about window's artwork.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

// The glider icon at 16, 32 and 48 pixels.
QIcon ApplicationIcon();
// One size of it (16, 32 or 48).
QImage ApplicationIconImage(int size);

enum class MenuPicture {
    NewPage,   // blank page with a folded corner
    Folder,    // yellow folder
    Floppy,    // floppy disk
    Landscape, // sky, cloud, green hill
    StartDisc, // green disc with a white right-pointing triangle
};
// 16 x 16; the colour of the bottom-left pixel is transparent.
QPixmap MenuPixmap(MenuPicture picture);

// The 32 x 32 pie chart that opens the statistics window.
QPixmap PieChartPixmap();

// The about window's 500 x 375, 24-bit picture with the title and credits.
QImage AboutPicture();
