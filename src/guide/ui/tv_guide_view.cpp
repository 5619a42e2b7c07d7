/*
 * Draws the TV guide as a scrollable grid of station names, a time header and programme cells, all
 * painted from the two scroll bars rather than from child widgets. The horizontal value counts
 * minutes from m_origin, which is local midnight kDaysBack days before today, and the vertical
 * value is the first row shown. Each paint asks the model for the visible window. The cursor (a
 * row, a moment and the programme on at that moment) moves only through SetCurrent, which scrolls
 * it into view, tells screen readers and emits CurrentChanged. A 30-second timer repaints the grid
 * so the now line and the cell colours follow the clock.
 */
#include "guide/ui/tv_guide_view.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "guide/ui/tv_guide_model.h"

namespace {

constexpr int kNameWidth = 170;
// 240 pixels an hour is 4 pixels a minute, so each minute of horizontal scroll moves the grid 4
// pixels.
constexpr int kPixelsPerHour = 240;
constexpr int kPadding = 4;
// The span the time can be scrolled over, around today (local days): where guides with an
// archive and guides of a week ahead have their programmes.
constexpr int kDaysBack = 7;
// Together with kDaysBack this makes 15 days, or 21600 minutes, the whole length of the horizontal
// scroll bar.
constexpr int kDaysAhead = 8;
constexpr int kMinutesBeforeNow = 30;  // "now" stands this far from the left edge
constexpr int kClockMs = 30 * 1000;

const QColor kPastFill(225, 225, 225);
const QColor kPastText(90, 90, 90);
const QColor kNowFill(255, 236, 170);
const QColor kFutureFill(250, 250, 250);
const QColor kArchiveFill(205, 228, 250);  // ended, and the archive can play it
const QColor kText(20, 20, 20);
const QColor kNowLine(210, 30, 30);
const QString kFavouriteMark = QStringLiteral("\u2605 ");
const QString kNoProgramme = QStringLiteral("%1: no programme in the guide");

int MinutesBetween(const QDateTime& from, const QDateTime& to) {
    return int(from.secsTo(to) / 60);
}

// Times of day already turned into text; a few screens' worth.
constexpr int kMostClockTexts = 20000;

// The cursor keeps its own copy of its programme, so a cell is matched to it by start, stop and
// title.
bool SameProgramme(const GuideProgramme& a, const GuideProgramme& b) {
    return a.start == b.start && a.stop == b.stop && a.title == b.title;
}

}  // namespace

// The origin is fixed when the view is made. A single scroll step is 30 minutes horizontally and
// one row vertically.
CTvGuideView::CTvGuideView(CTvGuideModel& model, QWidget* parent)
    : QAbstractScrollArea(parent), m_model(model) {
    const QDate today = QDate::currentDate();
    m_origin = QDateTime(today.addDays(-kDaysBack), QTime(0, 0)).toUTC();
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setAccessibleName(QStringLiteral("TV guide"));
    horizontalScrollBar()->setSingleStep(30);
    verticalScrollBar()->setSingleStep(1);
    m_clock.setInterval(kClockMs);
    connect(&m_clock, &QTimer::timeout, viewport(), qOverload<>(&QWidget::update));
    m_clock.start();
}

int CTvGuideView::HeaderHeight() const {
    return fontMetrics().lineSpacing() + 2 * kPadding;
}

int CTvGuideView::RowHeight() const {
    return 2 * fontMetrics().lineSpacing() + 3 * kPadding;
}

int CTvGuideView::CellsLeft() const {
    return kNameWidth;
}

int CTvGuideView::CellsWidth() const {
    return std::max(0, viewport()->width() - CellsLeft());
}

QDateTime CTvGuideView::ViewStart() const {
    return m_origin.addSecs(qint64(horizontalScrollBar()->value()) * 60);
}

QDateTime CTvGuideView::ViewEnd() const {
    // The window reaches one minute past the right edge: 960 pixels of cells give 960 × 3600 / 240
    // = 14400 seconds, plus 60.
    return ViewStart().addSecs(qint64(CellsWidth()) * 3600 / kPixelsPerHour + 60);
}

int CTvGuideView::FirstVisibleRow() const {
    return verticalScrollBar()->value();
}

int CTvGuideView::VisibleRowCount() const {
    return std::max(1, (viewport()->height() - HeaderHeight()) / RowHeight());
}

// Example: 90 minutes after ViewStart is 5400 × 240 / 3600 = 360 pixels into the cells, so x =
// 530. Times before ViewStart fall left of the cells, and callers clip them.
int CTvGuideView::XOf(const QDateTime& time) const {
    return CellsLeft() + int(ViewStart().secsTo(time) * kPixelsPerHour / 3600);
}

QDateTime CTvGuideView::TimeAtX(int x) const {
    return ViewStart().addSecs(qint64(x - CellsLeft()) * 3600 / kPixelsPerHour);
}

// Returns −1 for the header and for any space below the last row.
int CTvGuideView::RowAtY(int y) const {
    if (y < HeaderHeight()) return -1;
    const int row = FirstVisibleRow() + (y - HeaderHeight()) / RowHeight();
    return row < m_model.RowCount() ? row : -1;
}

QRect CTvGuideView::RowRect(int row) const {
    return {0, HeaderHeight() + (row - FirstVisibleRow()) * RowHeight(), viewport()->width(),
            RowHeight()};
}

// The horizontal range ends where the window's right edge meets the end of the span: with 960
// pixels of cells, 240 minutes show, so the last value is 21600 − 240 = 21360. A page is never
// less than 30 minutes.
void CTvGuideView::UpdateScrollBars() {
    const int visibleMinutes = CellsWidth() * 60 / kPixelsPerHour;
    const int allMinutes = (kDaysBack + kDaysAhead) * 24 * 60;
    horizontalScrollBar()->setRange(0, std::max(0, allMinutes - visibleMinutes));
    horizontalScrollBar()->setPageStep(std::max(30, visibleMinutes));
    verticalScrollBar()->setRange(0, std::max(0, m_model.RowCount() - VisibleRowCount()));
    verticalScrollBar()->setPageStep(VisibleRowCount());
}

// For new rows: back to the top row, the first station, and the present moment.
void CTvGuideView::Reset() {
    UpdateScrollBars();
    verticalScrollBar()->setValue(0);
    m_currentRow = 0;
    ScrollToNow();
}

void CTvGuideView::ScrollToNow() {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // QScrollBar clamps the value to its range; otherwise now stands 30 minutes, or 120 pixels,
    // from the cells' left edge. The cursor moves to now on the same row.
    horizontalScrollBar()->setValue(MinutesBetween(m_origin, now) - kMinutesBeforeNow);
    SetCurrent(m_currentRow, now);
}

void CTvGuideView::ScrollByMinutes(int minutes) {
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + minutes);
}

void CTvGuideView::ScrollByRows(int rows) {
    verticalScrollBar()->setValue(verticalScrollBar()->value() + rows);
}

// Nothing is moved pixel by pixel: every paint works from the scroll values, so a repaint is all
// that a scroll needs.
void CTvGuideView::scrollContentsBy(int, int) {
    viewport()->update();
}

// The scroll ranges depend on the viewport's width and height, so they are worked out again here.
void CTvGuideView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

// Whatever marks a cell (the present moment, and in time what else a cell offers) is decided
// here and nowhere else.
CTvGuideView::CellStyle CTvGuideView::StyleOf(int row, const GuideProgramme& programme,
                                              const QDateTime& now) const {
    // An ended programme is shaded as playable only when the row's archive covers it; InArchive
    // reads that archive on first use.
    switch (TimeOf(programme, now)) {
        case ProgrammeTime::Past:
            if (m_model.InArchive(row, programme, now)) return {kArchiveFill, kText};
            return {kPastFill, kPastText};
        case ProgrammeTime::Now:
            return {kNowFill, kText};
        case ProgrammeTime::Future:
            break;
    }
    return {kFutureFill, kText};
}

void CTvGuideView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().base());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // One row more than fits fully, for the partly shown row at the bottom, but never past the
    // last row.
    const int last = std::min(m_model.RowCount(), FirstVisibleRow() + VisibleRowCount() + 1);
    for (int row = FirstVisibleRow(); row < last; ++row) PaintRow(painter, row, now);
    PaintHeader(painter);
    // The 2-pixel line is drawn only over the cells, never over the names column.
    const int nowX = XOf(now);
    if (nowX >= CellsLeft() && nowX < viewport()->width())
        painter.fillRect(nowX - 1, 0, 2, viewport()->height(), kNowLine);
}

// The hours along the top, the day at each local midnight, and in the corner the day shown at
// the left edge.
void CTvGuideView::PaintHeader(QPainter& painter) {
    const int height = HeaderHeight();
    painter.fillRect(0, 0, viewport()->width(), height, palette().button());
    painter.setPen(palette().buttonText().color());
    const QDateTime left = ViewStart().toLocalTime();
    painter.drawText(QRect(kPadding, 0, kNameWidth - 2 * kPadding, height), Qt::AlignVCenter,
                     left.date().toString(QStringLiteral("ddd d MMM")));
    // Starts from the whole local hour at or before the left edge. Hours left of the cells are
    // skipped, and each local midnight is labelled with its day instead of 00:00.
    QDateTime hour(left.date(), QTime(left.time().hour(), 0));
    for (; XOf(hour) < viewport()->width(); hour = hour.addSecs(3600)) {
        const int x = XOf(hour);
        if (x < CellsLeft()) continue;
        painter.drawLine(x, height - kPadding, x, height);
        QString label = hour.toString(QStringLiteral("HH:mm"));
        if (hour.time().hour() == 0) label = hour.date().toString(QStringLiteral("ddd d MMM"));
        painter.drawText(QRect(x + kPadding, 0, kPixelsPerHour - 2 * kPadding, height),
                         Qt::AlignVCenter, label);
    }
}

// The current row's name is highlighted, and a favourite gets a star before its name; the name is
// elided to fit the column. Each programme that overlaps the window is clipped to the cells area,
// and one left with no width there is skipped.
void CTvGuideView::PaintRow(QPainter& painter, int row, const QDateTime& now) {
    const QRect rect = RowRect(row);
    const TvGuideStation& station = m_model.Station(row);
    const QRect name(0, rect.top(), kNameWidth, rect.height());
    const bool current = row == m_currentRow;
    painter.fillRect(name, current ? palette().highlight() : palette().alternateBase());
    painter.setPen(current ? palette().highlightedText().color() : palette().text().color());
    const QString label = (station.favourite ? kFavouriteMark : QString()) + station.name;
    painter.drawText(name.adjusted(kPadding, 0, -kPadding, 0), Qt::AlignVCenter,
                     fontMetrics().elidedText(label, Qt::ElideRight, name.width() - 2 * kPadding));
    for (const GuideProgramme& programme : m_model.Programmes(row, ViewStart(), ViewEnd())) {
        const int x1 = std::max(XOf(programme.start), CellsLeft());
        const int x2 = std::min(XOf(programme.stop), viewport()->width());
        if (x2 <= x1) continue;
        const QRect cell(x1, rect.top(), x2 - x1, rect.height());
        PaintCell(painter, cell, programme, StyleOf(row, programme, now));
        // The current programme gets a frame in the highlight colour, drawn inside its cell.
        if (current && m_current && SameProgramme(*m_current, programme)) {
            painter.setPen(QPen(palette().highlight().color(), 3));
            painter.drawRect(cell.adjusted(2, 2, -2, -2));
        }
    }
    painter.setPen(palette().mid().color());
    painter.drawLine(0, rect.bottom(), viewport()->width(), rect.bottom());
}

// The texts are cut at the cell's edge rather than elided: laying out every cell's text
// again at each scroll step would cost more than the step may take.
void CTvGuideView::PaintCell(QPainter& painter, const QRect& rect, const GuideProgramme& programme,
                             const CellStyle& style) {
    painter.fillRect(rect.adjusted(1, 1, -1, -1), style.fill);
    painter.setPen(palette().mid().color());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    const QRect text = rect.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    // A cell narrower than one average character gets its fill and left border but no text.
    if (text.width() < fontMetrics().averageCharWidth()) return;
    painter.save();
    painter.setClipRect(text);
    painter.setPen(style.text);
    // The title goes on the first line and the start–stop span from ClockText on the second, both
    // clipped to the padded cell.
    const int line = fontMetrics().lineSpacing();
    const QPoint baseline(text.left(), text.top() + fontMetrics().ascent());
    painter.drawText(baseline, programme.title);
    painter.drawText(baseline + QPoint(0, line),
                     ClockText(programme.start) + QChar(0x2013) + ClockText(programme.stop));
    painter.restore();
}

// Turning a moment into local time asks the system's time zone each time: each one is asked
// once.
const QString& CTvGuideView::ClockText(const QDateTime& time) {
    // Keyed by seconds since the epoch and emptied all at once at kMostClockTexts entries. The
    // returned reference stays good only until the next call, which may clear or grow the store.
    const qint64 seconds = time.toSecsSinceEpoch();
    auto known = m_clockTexts.constFind(seconds);
    if (known != m_clockTexts.constEnd()) return *known;
    if (m_clockTexts.size() >= kMostClockTexts) m_clockTexts.clear();
    return *m_clockTexts.insert(seconds, time.toLocalTime().toString(QStringLiteral("HH:mm")));
}

void CTvGuideView::SetCurrent(int row, const QDateTime& at) {
    // With no rows, the row is 0 and no programme is looked up. The moment is kept within the
    // span, one minute before its end at the latest.
    m_currentRow = std::clamp(row, 0, std::max(0, m_model.RowCount() - 1));
    m_cursor = std::clamp(at, m_origin, m_origin.addDays(kDaysBack + kDaysAhead).addSecs(-60));
    m_current.reset();
    if (m_currentRow < m_model.RowCount()) m_current = m_model.ProgrammeAt(m_currentRow, m_cursor);
    EnsureCurrentVisible();
    AnnounceCurrent();
}

// The next or the previous programme of the row (by start time), from the current one or from
// the moment the cursor is at.
void CTvGuideView::MoveToNeighbour(bool forward) {
    // Forward takes the first programme in the next day's list that starts after from, and
    // backward takes the last in the previous day's list that starts before it. If nothing is
    // found within a day, the cursor stays where it is.
    const QDateTime from = m_current ? m_current->start : m_cursor;
    std::optional<GuideProgramme> neighbour;
    if (forward) {
        for (const GuideProgramme& p : m_model.Programmes(m_currentRow, from, from.addDays(1))) {
            if (p.start > from) {
                neighbour = p;
                break;
            }
        }
    } else {
        for (const GuideProgramme& p : m_model.Programmes(m_currentRow, from.addDays(-1), from)) {
            if (p.start < from) neighbour = p;
        }
    }
    if (!neighbour) return;
    // A long programme that began before the left edge is chosen where it is seen.
    QDateTime at = neighbour->start;
    // Example: the neighbour runs 09:00–13:00 and the grid starts at 10:00. The cursor goes to
    // 10:00, still inside that programme, so EnsureCurrentVisible has no reason to scroll back to
    // 09:00.
    if (at < ViewStart() && neighbour->stop > ViewStart()) at = ViewStart();
    SetCurrent(m_currentRow, at);
}

void CTvGuideView::EnsureCurrentVisible() {
    if (m_currentRow < FirstVisibleRow())
        verticalScrollBar()->setValue(m_currentRow);
    else if (m_currentRow >= FirstVisibleRow() + VisibleRowCount())
        verticalScrollBar()->setValue(m_currentRow - VisibleRowCount() + 1);
    const QDateTime start = m_current ? m_current->start : m_cursor;
    const QDateTime stop = m_current ? m_current->stop : m_cursor.addSecs(60);
    // Scrolls only when the programme (or the cursor's minute) ends at or before the left edge, or
    // starts in the window's last half hour or later. It then puts the later of the start and the
    // cursor 30 minutes from the left, so a long programme begun long ago is not scrolled back to
    // its start.
    if (stop <= ViewStart() || start >= ViewEnd().addSecs(-1800)) {
        horizontalScrollBar()->setValue(MinutesBetween(m_origin, std::max(start, m_cursor)) -
                                        kMinutesBeforeNow);
    }
    viewport()->update();
}

QString CTvGuideView::CurrentText() const {
    // Empty with no rows. A station with no programme at the cursor gives its name followed by ":
    // no programme in the guide".
    if (m_currentRow >= m_model.RowCount()) return {};
    const QString& station = m_model.Station(m_currentRow).name;
    return m_current ? GuideLine(station, *m_current) : kNoProgramme.arg(station);
}

// Screen readers get the new description first; then CurrentChanged lets the dialog update its
// details.
void CTvGuideView::AnnounceCurrent() {
    setAccessibleDescription(CurrentText());
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
    Q_EMIT CurrentChanged();
}

void CTvGuideView::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers() == Qt::ControlModifier;
    const bool plain =
        event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    const int page = VisibleRowCount();
    // Only no modifier (keypad keys included) or Ctrl alone are handled here; any other
    // combination goes to the scroll area.
    if (!plain && !ctrl) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            // Ctrl moves the grid and the cursor together by an hour; the plain arrows go to the
            // neighbouring programme.
            if (ctrl) {
                const int hour = event->key() == Qt::Key_Left ? -60 : 60;
                ScrollByMinutes(hour);
                SetCurrent(m_currentRow, m_cursor.addSecs(hour * 60));
            } else {
                MoveToNeighbour(event->key() == Qt::Key_Right);
            }
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Up and Down, with or without Ctrl, change the row and keep the same moment.
            SetCurrent(m_currentRow + (event->key() == Qt::Key_Up ? -1 : 1), m_cursor);
            break;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            const int sign = event->key() == Qt::Key_PageUp ? -1 : 1;
            // Ctrl pages by a day; a plain key pages by a screen of rows and moves the current row
            // by as many.
            if (ctrl) {
                ScrollByMinutes(sign * 24 * 60);
                SetCurrent(m_currentRow, m_cursor.addDays(sign));
            } else {
                ScrollByRows(sign * page);
                SetCurrent(m_currentRow + sign * page, m_cursor);
            }
            break;
        }
        case Qt::Key_Home:
            ScrollToNow();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Q_EMIT Activated();
            break;
        default:
            QAbstractScrollArea::keyPressEvent(event);
            return;
    }
    event->accept();
}

// A left click on a row makes it current: in the cells at the time under the pointer, in the names
// column at the cursor's time. Clicks on the header or below the rows go to the scroll area.
void CTvGuideView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const int row = RowAtY(at.y());
    if (event->button() != Qt::LeftButton || row < 0) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    SetCurrent(row, at.x() >= CellsLeft() ? TimeAtX(at.x()) : m_cursor);
}

// The press before a double-click has already made the clicked cell current, so Activated acts on
// that cell.
void CTvGuideView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && RowAtY(event->position().toPoint().y()) >= 0)
        Q_EMIT Activated();
}
