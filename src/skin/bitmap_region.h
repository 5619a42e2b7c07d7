#pragma once

#include <QColor>
#include <QImage>
#include <QRegion>

#include <optional>

// Runs of opaque pixels are collected this many at a time before they are merged into the
// region, so building a region costs one region operation per batch, not one per pixel.
inline constexpr int kRegionBatchRects = 2000;

// The shape of bitmap as a region: every pixel whose red, green and blue each lie within
// tolerance of key (inclusive, per channel) is cut out, and each horizontal run of the other
// pixels becomes one rectangle one pixel high. Region coordinates are the bitmap's. An empty
// region when every pixel matches the key; nullopt when the bitmap is null.
std::optional<QRegion> MakeRegionFromBitmap(const QImage& bitmap, const QColor& key,
                                            const QColor& tolerance);
