#pragma once

#include <QColor>

// Fixed values of the skinned list control and its header.

// Comparison used by CSkinListCtrl::SortByColumn for the texts of the sorted column.
inline constexpr int kSortInteger = 2;   // leading integer, as atol reads it
inline constexpr int kSortText = 3;      // text without regard to case
inline constexpr int kSortDateTime = 4;  // date and time in the user's locale
inline constexpr int kSortDecimal = 5;   // leading decimal number, as atof reads it

// Extended list styles (same bit values as the classic list view's).
inline constexpr unsigned kListExGridLines = 0x00000001;
inline constexpr unsigned kListExHeaderDragDrop = 0x00000010;
inline constexpr unsigned kListExFullRowSelect = 0x00000020;
inline constexpr unsigned kListExUnderlineHot = 0x00000800;

// m_nDblClickAction value that plays the double-clicked station.
inline constexpr int kDblClickPlayStation = 1;

// Painted header.
inline constexpr int kHeaderHeight = 20;            // height of the header pieces
inline constexpr int kHeaderFillStart = 2;          // x where the stretched fill band starts
inline constexpr int kHeaderTextMargin = 2;         // text rectangle inset on every side
inline constexpr int kHeaderArrowRoomCentred = 20;  // room the arrow needs beside centred text
inline constexpr int kHeaderArrowRoomSide = 10;     // ... beside left- or right-aligned text
inline constexpr QColor kHeaderBackground{76, 85, 118};
// Without the header bitmaps: a light band with thin dividers.
inline constexpr QColor kHeaderPlainTop{240, 241, 246};
inline constexpr QColor kHeaderPlainBottom{203, 208, 222};
inline constexpr QColor kHeaderPlainDivider{140, 148, 176};
inline constexpr char kHeaderFontFamily[] = "SansSerif";
inline constexpr int kHeaderFontPixelSize = 12;
inline constexpr int kHeaderFontWeight = 600;
