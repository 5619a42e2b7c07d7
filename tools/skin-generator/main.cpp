// Draws every bitmap, cursor and icon of the skin into a folder and writes the resource
// collection file listing them. Run at build time; the output depends only on this program
// and the fonts it names, so the look of the whole skin changes here and nowhere else.
//
//   skin-generator OUTPUT_DIR
#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <vector>

#include "bmp_writer.h"
#include "mychannels/mychannels_texts.h"
#include "skin/skin_captions.h"
#include "skin/skin_resource_ids.h"
#include "skin_art.h"
#include "skin_pieces.h"

namespace {

using art::Glyph;
using art::State;

// One generated file: alias is its path relative to the output folder, used both to place the file
// on disk and to list it in the resource collection, and write draws the image and saves it to the
// full path it is given, returning whether that worked.
struct Output {
    QString alias;  // path inside the resources
    std::function<bool(const QString&)> write;
};

// Filled by the Add functions and then walked in order by main, once to write each file and once
// to list it. Nothing is drawn while an entry is queued.
std::vector<Output> g_outputs;

// The drawing is kept inside the lambda and runs only when main calls write, so queuing a bitmap
// draws nothing until the output loop.
void AddBmp24(int id, std::function<QImage()> draw) {
    g_outputs.push_back({QStringLiteral("bitmaps/%1.bmp").arg(id),
                         [draw](const QString& path) { return WriteBmp24(draw(), path); }});
}

// The drawing of a bitmap at twice its size, under Qt's "@2x" name, for screens of two (or
// one and a half) device pixels per pixel. Always true colour.
void AddBmp2x(int id, std::function<QImage(qreal)> draw) {
    // It has the same id as the 1x bitmap with "@2x" before the extension, so both sit side by
    // side in bitmaps/. The 2x image is drawn with scale 2, which gives twice the pixels in the
    // same coordinates.
    g_outputs.push_back({QStringLiteral("bitmaps/%1@2x.bmp").arg(id),
                         [draw](const QString& path) { return WriteBmp24(draw(2), path); }});
}

// A bitmap drawn twice: at its own size and at twice the size.
void AddBmp24Sharp(int id, std::function<QImage(qreal)> draw) {
    // Fixes the scale at 1 so that the scalable drawing fits the no-argument form AddBmp24
    // expects.
    AddBmp24(id, [draw] { return draw(1); });
    AddBmp2x(id, draw);
}

// An 8-bit bitmap of exactly the colours of its drawing, and its drawing at twice the size.
void AddBmp8Sharp(int id, std::function<QImage(qreal)> draw) {
    // Only the 1x file is reduced to a palette. Its 2x companion goes through AddBmp2x and stays
    // 24-bit.
    g_outputs.push_back({QStringLiteral("bitmaps/%1.bmp").arg(id), [draw](const QString& path) {
                             return WriteBmp8(art::ToIndexed(draw(1)), path);
                         }});
    AddBmp2x(id, draw);
}

void AddPng(const QString& alias, std::function<QImage()> draw) {
    // PNG keeps the alpha channel, so cursors and icons are not flattened against a backdrop
    // colour.
    g_outputs.push_back({alias, [draw](const QString& path) { return draw().save(path, "PNG"); }});
}

// The colours the buttons' anti-aliased edges are blended with: what lies behind them.
const QColor kBehindColumn(0x1b, 0x20, 0x2f);
// Only the transport buttons are blended with this colour.
const QColor kBehindBar(0x24, 0x2a, 0x3d);
// Only the panel buttons from AddDialogButtons are blended with this colour.
const QColor kBehindPanel(0x12, 0x15, 0x1f);

// One caption button in three states: the ids of its normal, hover and pressed bitmaps, its
// pictogram, its caption as a Latin-1 C string, and its width. Each caller sets the height.
struct CaptionSet {
    int normal, hover, pressed;
    Glyph glyph;
    const char* caption;
    int width;
};

void AddMainColumn() {
    // Every button is 80 wide except the last, which is 79.
    const CaptionSet sets[] = {
        {kBmpBrowseNormal, kBmpBrowseHover, kBmpBrowsePressed, Glyph::Browse, kCaptionBrowse, 80},
        {kBmpSearchNormal, kBmpSearchHover, kBmpSearchPressed, Glyph::Search, kCaptionSearch, 80},
        {kBmpFavouritesNormal, kBmpFavouritesHover, kBmpFavouritesPressed, Glyph::Star,
         kCaptionFavourites, 80},
        {kBmpHistoryNormal, kBmpHistoryHover, kBmpHistoryPressed, Glyph::Clock, kCaptionHistory,
         80},
        {kBmpChannelsNormal, kBmpChannelsHover, kBmpChannelsPressed, Glyph::List, kCaptionChannels,
         80},
        {kBmpUpdateNormal, kBmpUpdateHover, kBmpUpdatePressed, Glyph::Update, kCaptionUpdate, 80},
        {kBmpHelpNormal, kBmpHelpHover, kBmpHelpPressed, Glyph::Help, kCaptionHelp, 79},
    };
    for (const CaptionSet& set : sets) {
        // A corner radius of 9 on an 18-high button rounds both ends into half circles.
        const QSize size(set.width, 18);
        const QString caption = QString::fromLatin1(set.caption);
        const std::pair<int, State> states[] = {
            {set.normal, State::Normal}, {set.hover, State::Hover}, {set.pressed, State::Pressed}};
        // Each set gives three states, and each state is written at 1x and 2x, so the seven sets
        // give 42 files.
        for (auto [id, state] : states) {
            // [=] copies size, caption, state and set into the lambda. It runs in main after this
            // function has returned and the local arrays are gone.
            AddBmp24Sharp(id, [=](qreal scale) {
                return art::CaptionButton(size, 9, state, set.glyph, caption, 10, true,
                                          kBehindColumn, scale);
            });
        }
    }
    // These are blank 80 by 18 buttons in the normal face with no glyph and no caption, written at
    // 1x only.
    for (int id : {kBmpSpare239, kBmpSpare240, kBmpSpare241, kBmpSpare250}) {
        AddBmp24(id, [] {
            return art::CaptionButton(QSize(80, 18), 9, State::Normal, Glyph::None, QString(), 10,
                                      true, kBehindColumn);
        });
    }
}

void AddTransport() {
    // Like CaptionSet, but with a disabled state and no caption. An id of 0 means the button has
    // no bitmap for that state.
    struct GlyphSet {
        int normal, hover, pressed, disabled;
        Glyph glyph;
        QSize size;
        qreal radius, glyphSize;
    };
    // A radius of 12 on 24 by 24 and 8.5 on 17 by 17 makes round buttons, while 7 on 29 by 26
    // makes a rounded square.
    const GlyphSet sets[] = {
        {kBmpPlayNormal, kBmpPlayHover, 0, kBmpPlayDisabled, Glyph::Play, {24, 24}, 12, 10},
        {kBmpPauseNormal, kBmpPauseHover, 0, kBmpPauseDisabled, Glyph::Pause, {24, 24}, 12, 9},
        {kBmpStopNormal,
         kBmpStopHover,
         kBmpStopPressed,
         kBmpStopDisabled,
         Glyph::Stop,
         {17, 17},
         8.5,
         6},
        {kBmpMuteNormal, kBmpMuteHover, kBmpMutePressed, 0, Glyph::SpeakerOn, {29, 26}, 7, 15},
        {kBmpSoundNormal, kBmpSoundHover, kBmpSoundPressed, 0, Glyph::SpeakerOff, {29, 26}, 7, 15},
    };
    for (const GlyphSet& set : sets) {
        const std::pair<int, State> states[] = {{set.normal, State::Normal},
                                                {set.hover, State::Hover},
                                                {set.pressed, State::Pressed},
                                                {set.disabled, State::Disabled}};
        for (auto [id, state] : states) {
            // Skips the states a button lacks: play and pause have no pressed bitmap, and mute and
            // sound have no disabled one.
            if (id == 0) continue;
            AddBmp24Sharp(id, [=](qreal scale) {
                return art::GlyphButton(set.size, set.radius, state, set.glyph, set.glyphSize,
                                        kBehindBar, scale);
            });
        }
    }
}

void AddDialogButtons() {
    // The two search-dialog buttons are 61 by 14 with radius 7, so their ends are half circles,
    // and they use a 9-pixel caption on the column backdrop.
    const CaptionSet search[] = {
        {kBmpSearchButtonNormal, kBmpSearchButtonHover, kBmpSearchButtonPressed, Glyph::Search,
         kCaptionSearch, 61},
        {kBmpCloseButtonNormal, kBmpCloseButtonHover, kBmpCloseButtonPressed, Glyph::Close,
         kCaptionClose, 61},
    };
    // The panel's buttons read as their tooltips do.
    const CaptionSet panel[] = {
        {kBmpAddFavouriteNormal, kBmpAddFavouriteHover, kBmpAddFavouritePressed, Glyph::StarAdd,
         kButtonAddFavourite, 120},
        {kBmpRemoveFavouriteNormal, kBmpRemoveFavouriteHover, kBmpRemoveFavouritePressed,
         Glyph::StarRemove, kButtonRemoveFavourite, 120},
        {kBmpRemoveHistoryNormal, kBmpRemoveHistoryHover, kBmpRemoveHistoryPressed,
         Glyph::ClockRemove, kButtonRemoveHistory, 120},
    };
    for (const CaptionSet& set : search) {
        const std::pair<int, State> states[] = {
            {set.normal, State::Normal}, {set.hover, State::Hover}, {set.pressed, State::Pressed}};
        for (auto [id, state] : states) {
            AddBmp24Sharp(id, [=](qreal scale) {
                return art::CaptionButton(QSize(set.width, 14), 7, state, set.glyph,
                                          QString::fromLatin1(set.caption), 9, true, kBehindColumn,
                                          scale);
            });
        }
    }
    // Panel buttons are 120 by 28 with radius 7 and a 10-pixel caption, blended with the darker
    // panel backdrop.
    for (const CaptionSet& set : panel) {
        const std::pair<int, State> states[] = {
            {set.normal, State::Normal}, {set.hover, State::Hover}, {set.pressed, State::Pressed}};
        for (auto [id, state] : states) {
            AddBmp24Sharp(id, [=](qreal scale) {
                return art::CaptionButton(QSize(set.width, 28), 7, state, set.glyph,
                                          QString::fromLatin1(set.caption), 10, true, kBehindPanel,
                                          scale);
            });
        }
    }
}

void AddPieces() {
    // These drawing functions already take a scale, so they are passed unchanged and get both a 1x
    // and a 2x file.
    AddBmp24Sharp(kBmpMainBackground, art::MainBackground);
    AddBmp24Sharp(kBmpPlayerBackground, art::PlayerBackground);
    AddBmp24Sharp(kBmpTransportBar, art::TransportBar);
    AddBmp24Sharp(kBmpPlayerScreen, art::PlayerScreen);
    AddBmp24Sharp(kBmpSplash, art::Splash);
    // Both slider channels use one drawing: true gives the filled part and false the empty part.
    AddBmp24Sharp(kBmpSliderLeft, [](qreal scale) { return art::SliderChannel(true, scale); });
    AddBmp24Sharp(kBmpSliderRight, [](qreal scale) { return art::SliderChannel(false, scale); });
    // The thumb and the three header pieces are stored as 8-bit palette bitmaps at 1x and true
    // colour at 2x.
    AddBmp8Sharp(kBmpSliderThumb, art::SliderThumb);
    // HeaderPiece chooses by number: 0 is the left end, 1 the right end and 2 the repeated fill.
    AddBmp8Sharp(kBmpHeaderLeft, [](qreal scale) { return art::HeaderPiece(0, scale); });
    AddBmp8Sharp(kBmpHeaderRight, [](qreal scale) { return art::HeaderPiece(1, scale); });
    AddBmp8Sharp(kBmpHeaderFill, [](qreal scale) { return art::HeaderPiece(2, scale); });
    // Cursors are written to cursors/ as PNG with alpha. The hidden variant draws two bars instead
    // of one.
    AddPng(QStringLiteral("cursors/%1.png").arg(kCurDivider),
           [] { return art::DividerCursor(false); });
    AddPng(QStringLiteral("cursors/%1.png").arg(kCurDividerHidden),
           [] { return art::DividerCursor(true); });
    // Writes one PNG per size, named with the icon id and the pixel size, so seven sizes give
    // seven files.
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        AddPng(QStringLiteral("icons/%1-%2.png").arg(kIconApp).arg(size),
               [size] { return art::AppIcon(size); });
    }
}

// Lists every queued alias under the prefix "/", so each file is reachable as ":/" followed by its
// alias. QSaveFile writes to a temporary file, and commit replaces the target only if every write
// succeeded, so a failed run never leaves a half-written collection.
bool WriteCollection(const QDir& dir) {
    QSaveFile file(dir.filePath(QStringLiteral("zentavo_skin.qrc")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    QTextStream out(&file);
    out << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    // Entries follow the order of g_outputs. Each alias is a relative path to a file already
    // written next to the collection.
    for (const Output& output : g_outputs) out << "  <file>" << output.alias << "</file>\n";
    out << "</qresource>\n</RCC>\n";
    out.flush();
    // Returns false if any earlier write failed, and the target file is then left untouched.
    return file.commit();
}

}  // namespace

int main(int argc, char** argv) {
    // Set before QGuiApplication is built, so the tool needs no display. A GUI application object
    // is still needed for fonts and text drawing.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A usage error exits with 2, and every other failure exits with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: skin-generator OUTPUT_DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // mkpath creates each subfolder and any missing parents, and it also succeeds when the folder
    // already exists.
    for (const char* sub : {"bitmaps", "cursors", "icons"}) {
        if (!dir.mkpath(QString::fromLatin1(sub))) {
            std::fprintf(stderr, "skin-generator: cannot create %s\n",
                         qPrintable(dir.filePath(QString::fromLatin1(sub))));
            return 1;
        }
    }
    // These calls only queue outputs. The drawing happens in the loop below.
    AddPieces();
    AddMainColumn();
    AddTransport();
    AddDialogButtons();
    // Draws and writes the files one at a time. The first failure stops the run, which keeps the
    // files already written and produces no collection.
    for (const Output& output : g_outputs) {
        if (!output.write(dir.filePath(output.alias))) {
            std::fprintf(stderr, "skin-generator: cannot write %s\n",
                         qPrintable(dir.filePath(output.alias)));
            return 1;
        }
    }
    // Written last, so the collection exists only once every file it lists has been written.
    if (!WriteCollection(dir)) {
        std::fprintf(stderr, "skin-generator: cannot write the resource collection\n");
        return 1;
    }
    return 0;
}
