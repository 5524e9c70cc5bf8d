#include "ui/artwork.h"

QIcon ApplicationIcon() { return {}; }
QImage ApplicationIconImage(int size) { return QImage(size, size, QImage::Format_ARGB32); }
QPixmap MenuPixmap(MenuPicture) { return QPixmap(16, 16); }
QPixmap PieChartPixmap() { return QPixmap(32, 32); }
QImage AboutPicture() { return QImage(500, 375, QImage::Format_RGB888); }
