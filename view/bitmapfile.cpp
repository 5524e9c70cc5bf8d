#include "view/bitmapfile.h"

QByteArray EncodeBitmap(const QImage &) { return {}; }
void WriteBitmapFile(const QString &, const QImage &) {}
