#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QTimer>

#include <optional>

#include "guide/guide_lookup.h"

class CTvGuideModel;

// The TV guide's grid: a row per station, time running to the right, a programme a cell. Only
// what is in view is read and drawn. The header names the hours (and the day at each local
// midnight), a line marks the present moment and the cells show whether their programme is
// over, on now or to come. One cell is current: the keys move it (arrows from cell to cell,
// Page Up/Down a screen of rows, Ctrl+Left/Right an hour, Ctrl+Page Up/Down a day, Home the
// present moment) and a click sets it; a double-click or Enter activates it.
class CTvGuideView final : public QAbstractScrollArea {
    Q_OBJECT

public:
    CTvGuideView(CTvGuideModel& model, QWidget* parent = nullptr);

    // The model's rows changed: the first row is current, at the present moment.
    void Reset();
    // Scrolls so the present moment is near the left edge and makes its programme current.
    void ScrollToNow();
    // Scrolls the time shown by that many minutes (back when negative).
    void ScrollByMinutes(int minutes);
    // Scrolls down (up when negative) by that many rows.
    void ScrollByRows(int rows);

    // The moment at the left edge of the cells.
    QDateTime ViewStart() const;
    int FirstVisibleRow() const;
    int VisibleRowCount() const;

    int CurrentRow() const { return m_currentRow; }
    // The current cell's programme; nothing when the row has none at that time.
    const std::optional<GuideProgramme>& CurrentProgramme() const { return m_current; }
    // A short text of the current cell, as a screen reader reads it.
    QString CurrentText() const;

Q_SIGNALS:
    void CurrentChanged();
    void Activated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // How a cell is drawn.
    struct CellStyle {
        QColor fill;
        QColor text;
    };
    // The one place that decides a programme cell's look.
    CellStyle StyleOf(int row, const GuideProgramme& programme, const QDateTime& now) const;

    void UpdateScrollBars();
    int HeaderHeight() const;
    int RowHeight() const;
    QDateTime ViewEnd() const;
    int CellsLeft() const;
    int CellsWidth() const;
    int XOf(const QDateTime& time) const;
    QDateTime TimeAtX(int x) const;
    int RowAtY(int y) const;
    QRect RowRect(int row) const;

    void PaintHeader(QPainter& painter);
    void PaintRow(QPainter& painter, int row, const QDateTime& now);
    void PaintCell(QPainter& painter, const QRect& rect, const GuideProgramme& programme,
                   const CellStyle& style);
    const QString& ClockText(const QDateTime& time);

    // Makes the row's programme at `at` current (or none) and keeps it in view.
    void SetCurrent(int row, const QDateTime& at);
    void MoveToNeighbour(bool forward);
    void EnsureCurrentVisible();
    void AnnounceCurrent();

    CTvGuideModel& m_model;
    QDateTime m_origin;  // the moment scroll position 0 shows at the left edge
    int m_currentRow = 0;
    QDateTime m_cursor;  // the moment the current cell was chosen at
    std::optional<GuideProgramme> m_current;
    QTimer m_clock;                       // moves the line of the present moment on
    QHash<qint64, QString> m_clockTexts;  // "HH:mm" in local time, by seconds since 1970
};
