#pragma once

#include <QByteArray>
#include <QColor>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>

class QPainter;

// The key colour of every skin bitmap (cut-out pixels) and the tolerance it is matched with.
inline const QColor kSkinKeyColour{255, 0, 255};
inline const QColor kSkinKeyTolerance{8, 8, 8};

// One loaded skin image: the device-independent pixels, the palette made from the file's
// colour table and its size as the file's header gives it.
struct SkinBitmap {
    QImage image;         // as decoded; empty until loaded
    QPixmap pixmap;       // ready to draw: the same pixels, or its "@2x" drawing on a
                          // high-density screen
    QList<QRgb> palette;  // the colour table (empty for true-colour bitmaps)
    bool paletteMade = false;
    int width = 0;  // from the information header
    int height = 0;

    bool IsLoaded() const { return !image.isNull(); }
    void Clear() { *this = SkinBitmap(); }
};

// ":/bitmaps/<id>.bmp".
QString SkinBitmapPath(int bitmapId);

// The bytes of a bitmap resource; nullopt when the program has no such resource.
std::optional<QByteArray> ReadSkinBitmapResource(int bitmapId);

// Loads bitmap resource bitmapId into skin. False when the resource is missing or cannot be
// decoded; skin is then cleared. A file whose information header is shorter than 40 bytes is
// loaded without a palette (paletteMade stays false, width and height stay 0).
bool LoadSkinBitmap(SkinBitmap& skin, int bitmapId);

// The same from a bitmap file's bytes.
bool LoadSkinBitmapFromData(SkinBitmap& skin, const QByteArray& bytes);

// On a screen of more than one device pixel per pixel, the skin's drawing of bitmapId at
// twice the size (Qt's "@2x" name), when it has one of twice `size`: a pixmap of device pixel
// ratio 2 whose key-colour pixels are see-through. Drawn instead of the bitmap, it keeps edges
// and words sharp while sizes and shapes stay the bitmap's own. nullopt otherwise.
std::optional<QPixmap> LoadSharpSkinDrawing(int bitmapId, QSize size);

// The pixmap to draw for bitmapId on this screen: its sharp drawing or the bitmap itself;
// null when there is no such resource.
QPixmap LoadSkinPixmap(int bitmapId);

// A pixmap's size in pixels of the bitmap's own size, whatever its device pixel ratio.
QSize SkinPixmapSize(const QPixmap& pixmap);
// rect, in pixels of the bitmap's own size, in the pixmap's device pixels.
QRectF SkinPixmapRect(const QPixmap& pixmap, const QRect& rect);

// Draws the image at `at`, at its own size. Nothing is drawn unless paletteMade is set.
void DrawSkinBitmap(QPainter& painter, const SkinBitmap& skin, const QPoint& at);

// A cursor resource (":/cursors/<id>.png", hot spot in its middle); nullopt when missing.
std::optional<QCursor> LoadSkinCursor(int cursorId);

// The application icon in all its sizes (":/icons/<id>-<size>.png"); null when missing.
QIcon LoadSkinIcon(int iconId);
